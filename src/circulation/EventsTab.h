#pragma once

#include "circulation/CirculationSession.h"
#include "db/RowSet.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QSpinBox;
class QTableWidget;

namespace zentar::platform {
class AppContext;
class DataForm;
} // namespace zentar::platform

namespace zentar::circulation {

// "Rendezvények": the library's sessions and events, one row each, listed by month.
class EventsTab : public QWidget {
    Q_OBJECT
public:
    EventsTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent = nullptr);

    void newEvent();
    // False when nothing was saved (refused, or a failure shown).
    bool save();
    // Asks about typed, unsaved changes (save / discard / cancel); false: stay with them.
    bool keepChanges();
    void remove();
    void list();

    platform::DataForm* form() const { return form_; }
    db::RowSet& rows() { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the chosen month's events again (typed changes are dropped).
    void reload();
    void fillList();
    void showType();
    QString chosenType() const;

    platform::AppContext& context_;
    const CirculationSession& session_;
    db::RowSet rows_;
    platform::DataForm* form_ = nullptr;
    QButtonGroup* type_ = nullptr;
    QSpinBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QTableWidget* list_ = nullptr;
    bool filling_ = false;
};

} // namespace zentar::circulation

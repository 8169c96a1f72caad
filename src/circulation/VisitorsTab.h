#pragma once

#include "circulation/CirculationSession.h"
#include "db/RowSet.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace zentar::platform {
class AppContext;
class DataForm;
} // namespace zentar::platform

namespace zentar::circulation {

// "Látogatók": the visit form (groups by hand; the lending desk writes the readers' visits), the
// month list with its report, and the summary by kind of group.
class VisitorsTab : public QWidget {
    Q_OBJECT
public:
    VisitorsTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent = nullptr);

    void newVisit();
    // False when nothing was saved (refused, or a failure shown).
    bool save();
    // Asks about typed, unsaved changes (save / discard / cancel); false: stay with them.
    bool keepChanges();
    void remove();
    void deleteOldVisits();
    void list();
    void print();
    void summarise();
    // Loads the visit of a row of the list into the form.
    void showListed(int row);
    // Fills the group and librarian lists again (the kinds may have changed on "Karbantartás").
    void reloadChoices();

    platform::DataForm* form() const { return form_; }
    const QList<QVariantMap>& listed() const { return listed_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadVisit(const QVariant& id);

    platform::AppContext& context_;
    const CirculationSession& session_;
    db::RowSet rows_;
    platform::DataForm* form_ = nullptr;
    QPushButton* delete_ = nullptr;
    QComboBox* listDepartment_ = nullptr;
    QSpinBox* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QLabel* count_ = nullptr;
    QTableWidget* list_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QList<QVariantMap> listed_;
    int listedYear_ = 0;
    int listedMonth_ = 0;
};

} // namespace zentar::circulation

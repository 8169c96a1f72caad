#pragma once

#include "periodicals/Shared.h"
#include "periodicals/Subscriptions.h"
#include "platform/DataForm.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

// "&Előfiz. adatok": the subscriptions of the current title, one row per copy the library gets.
class SubscriptionsTab : public QWidget {
    Q_OBJECT
public:
    SubscriptionsTab(Shared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* newButton() const { return new_; }
    bool isNewRow() const { return newRow_; }

    // Entering the tab: the current title's header and subscriptions.
    void activate();
    // The subscription rows closed (entering "Bibliográfia").
    void close();
    // The unsaved-changes question before typed changes would be thrown away: true when the
    // operation may go on (nothing changed, saved, or the librarian discarded the changes).
    bool settleChanges();
    void newRow();
    bool save();
    void remove();
    // Fills the location list from its table.
    void fillLists();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rowClicked();

    Shared& shared_;
    Subscriptions subscriptions_;
    db::RowSet rows_;
    platform::DataForm form_;
    platform::RowSetGrid* grid_;
    QLineEdit* title_;
    QLineEdit* registration_;
    QPushButton* new_;
    QPushButton* save_;
    QPushButton* delete_;
    bool newRow_ = false;
};

} // namespace zentar::periodicals

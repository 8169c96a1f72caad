#pragma once

#include "periodicals/Cardex.h"
#include "periodicals/Shared.h"

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

// "&Cardexlap": the issues received of one subscription of the title in one year, edited in
// place; "  Új &lap" registers the next issue.
class CardexSheetTab : public QWidget {
    Q_OBJECT
public:
    CardexSheetTab(Shared& shared, QWidget* parent = nullptr);

    db::RowSet& issues() { return issues_; }
    db::RowSet& subscriptions() { return subscriptions_; }
    platform::RowSetGrid* issueGrid() const { return issueGrid_; }
    platform::RowSetGrid* subscriptionGrid() const { return subscriptionGrid_; }
    QSpinBox* yearField() const { return year_; }
    QFrame* discardPanel() const { return discardPanel_; }
    QFrame* inventoryPanel() const { return inventoryPanel_; }
    // The subscription whose issues are shown (0 for none).
    int subscriptionId() const;

    // Entering the tab: the title's subscriptions, the first (or the one chosen before) current,
    // and its issues of the year.
    void activate();
    // Leaving the tab: the issue rows closed.
    void close();
    // The unsaved-changes question before a typed issue row would be thrown away.
    bool settleChanges();
    bool isModified() const;

    void nextIssue();
    bool save();
    void remove();
    // " Lista": the issues by volume and number.
    void listByVolume();
    // Insert in the grid: an empty row for an issue to fill in (an older one, say).
    void insertRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void subscriptionChosen(int index);
    void yearChanged();
    bool openIssues(Cardex::Order order);
    void closeIssues();
    QFrame* buildDiscardPanel();
    QFrame* buildInventoryPanel();

    Shared& shared_;
    Cardex cardex_;
    db::RowSet subscriptions_;
    db::RowSet issues_;
    platform::RowSetGrid* subscriptionGrid_;
    platform::RowSetGrid* issueGrid_;
    QLineEdit* title_;
    QLineEdit* registration_;
    QSpinBox* year_;
    QFrame* discardPanel_;
    QFrame* inventoryPanel_;
    int shownSubscription_ = -1; // the subscription row whose issues are shown
    int shownYear_ = 0;
    bool choosing_ = false;
};

} // namespace zentar::periodicals

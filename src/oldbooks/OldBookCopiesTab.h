#pragma once

#include "oldbooks/OldBookShared.h"
#include "platform/DataForm.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace zentar::platform {
class RecordNavigator;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::oldbooks {

class OldBookPicturesPanel;
class OldBookStatisticsPanel;

// "Példányadatok": the record's header, its copies (rkvpld) with their entry into the inventory
// book, the titles it is found by (rcim), its pictures and the statistics lists.
class OldBookCopiesTab : public QWidget {
    Q_OBJECT
public:
    OldBookCopiesTab(OldBookShared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    db::RowSet& copies() { return copies_; }
    db::RowSet& titles() { return titles_; }
    platform::RowSetGrid* titleGrid() const { return titleGrid_; }
    OldBookPicturesPanel* picturesPanel() const { return pictures_; }
    OldBookStatisticsPanel* statisticsPanel() const { return statistics_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* inventoryButton() const { return inventory_; }

    // The tab becomes active: the record's titles, copies and pictures are loaded.
    void activate();
    // Asks about the copy's typed changes before they would be dropped; false to stay.
    bool mayLeaveCopy();
    // Before the tab closes: the typed copy and picture asked about, a typed title row saved.
    bool mayClose();
    // Typed into the copy, picture or title rows and not saved.
    bool hasUnsavedChanges() const;
    // Back on "Bibliográfia": the three close.
    void close();

    void newCopy();
    // Saves the copy shown; false when nothing was written.
    bool saveCopy();
    void deleteCopy();
    // "Mentés a leltárkönyvbe" for the copy shown (saved first when it has unsaved changes).
    void enterIntoInventory();

private:
    void showCount();
    void showHeader(const QVariantMap& record);
    void copyMoved();

    OldBookShared& shared_;
    db::RowSet copies_;
    db::RowSet titles_;
    platform::DataForm form_;
    QList<QLabel*> header_;
    platform::RecordNavigator* navigator_;
    QLabel* count_;
    QPushButton* save_;
    QPushButton* inventory_;
    QList<QWidget*> recordOnly_; // disabled while no stored record is shown
    platform::RowSetGrid* titleGrid_;
    OldBookPicturesPanel* pictures_;
    OldBookStatisticsPanel* statistics_;
};

} // namespace zentar::oldbooks

#pragma once

#include "catalogue/CopiesTabBase.h"
#include "platform/RowSetGrid.h"

class QSpinBox;

namespace zentar::catalogue::book {

// "Pédányadatok": the copies of the record (kpld) with their inventory numbers and barcodes,
// and the hand-edited title and author index rows of the record.
class BookCopiesTab : public CopiesTabBase {
    Q_OBJECT
public:
    BookCopiesTab(BookShared& shared, QWidget* parent = nullptr);

    db::RowSet& titles() { return titles_; }
    db::RowSet& authors() { return authors_; }
    platform::RowSetGrid* titleGrid() const { return titleGrid_; }
    platform::RowSetGrid* authorGrid() const { return authorGrid_; }
    QSpinBox* multiplyCount() const { return multiplyCount_; }

    // The tab becomes active: the record's copies and index rows are loaded.
    void activate() override;
    // The copy set and the index rows close (the first tab shown again, a new record started).
    void close() override;

    // Saves the copy shown with its inventory-book line in one transaction; a copy without loan
    // status or with another copy's barcode is refused. False when nothing was written.
    bool saveCopy() override;
    // Deletes the copy shown after the shared confirmation; a copy on loan is refused.
    void deleteCopy();
    void multiply();

private:
    db::RowSet titles_;
    db::RowSet authors_;
    RecordPanel* panel_;
    QSpinBox* multiplyCount_;
    QList<QWidget*> recordOnly_; // disabled while no stored record is shown
    platform::RowSetGrid* titleGrid_;
    platform::RowSetGrid* authorGrid_;
};

} // namespace zentar::catalogue::book

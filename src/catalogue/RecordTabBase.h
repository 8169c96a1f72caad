#pragma once

#include "catalogue/BookRecords.h"
#include "catalogue/BookSearch.h"
#include "catalogue/BookShared.h"
#include "platform/DataForm.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentar::catalogue::book {

// What the record tabs of the cataloguing windows share: the record fields bound to konyv, the
// search bar with its criteria and stepping, the count label, the record save with its index and
// the unsaved-changes question before anything that would throw typed changes away.
class RecordTabBase : public QWidget {
    Q_OBJECT
public:
    RecordTabBase(BookShared& shared, SearchStyle style, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    QComboBox* criterion() const { return criterion_; }
    QLineEdit* searchText() const { return searchText_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* saveButton() const { return save_; }

    // Each asks first when the typed record has unsaved changes (platform::keepChanges).
    void search();
    void step(bool forward);
    void newRecord();
    // Saves or discards the typed changes after asking; false when the librarian stays.
    bool mayLeaveRecord();
    // Saves the record; false when nothing was written.
    virtual bool save() = 0;
    // An empty form for a new record, without asking: the copy set closes, the count shows
    // "0 db", the language is "magyar" and the cursor goes to "Szakjelzet:".
    void startNewRecord();
    // The tab shown again after another: the search field cleared and given the cursor.
    virtual void reenter();

signals:
    // A new record was started (the copy set closes).
    void recordStarted();
    // Asks the window to scroll to its top.
    void scrollTop();

protected:
    // Lays the tab out (the search bar, the fields, the buttons, then `below`), enables the save on
    // every typed change and shows each record the record set moves to.
    void assemble(QHBoxLayout* bar, QGridLayout* grid, QHBoxLayout* buttons, QWidget* below = nullptr);
    // What a window shows beside the fields of a stored record, and sets in a new one.
    virtual void recordShown() { }
    virtual void newRecordStarted() { }
    // The search bar: criterion, text (Enter searches), the search and step buttons, the count.
    QHBoxLayout* buildSearchBar(
        const QString& searchCaption, const QString& previousCaption, const QString& nextCaption);
    // Writes the form back and saves the record of `kind` with its index; messages on failure.
    bool saveRecord(const RecordKind& kind);
    // The count label after a search or a step.
    void showCount();
    // The record as it stands on the screen (what a card prints).
    QVariantMap shownRecord() const;
    // The Cutter mark put into the shelf-mark field; with none and no title, the cursor goes there.
    void takeShelfMark(const std::optional<QString>& mark);

    BookShared& shared_;
    BookSearch search_;
    platform::DataForm form_;
    QComboBox* criterion_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* save_ = nullptr;

private:
    void showRecord();
};

} // namespace zentar::catalogue::book

#pragma once

#include "oldbooks/OldBookShared.h"
#include "platform/DataForm.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentar::oldbooks {

// "Bibliográfia": the search panel, every field of an old book bound to rkonyv, and the record
// operations (save with the title index, new book, copy into a new record).
class OldBookRecordTab : public QWidget {
    Q_OBJECT
public:
    OldBookRecordTab(OldBookShared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    QComboBox* criterion() const { return criterion_; }
    QLineEdit* searchText() const { return searchText_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* saveButton() const { return save_; }

    void search();
    void step(bool forward);
    void newRecord();
    // Saves the record with its title index; false when nothing was written.
    bool save();
    // "Másolás": a new record holding the shown record's carried-over fields.
    void duplicate();
    // Fills the language list from table nyelv.
    void fillLanguages();
    // Asks about typed changes of the record before they would be dropped; false to stay.
    bool mayLeaveRecord();
    // With no record shown, starts a new one (what is typed is saved as a new book).
    void readyForNewIfEmpty();
    // The tab shown again after "Példányadatok".
    void reenter();

signals:
    // Asks the window to scroll to its top.
    void scrollTop();

private:
    void buildFields(QGridLayout* leftGrid, QGridLayout* rightGrid);
    void showRecord();
    void showCount();

    OldBookShared& shared_;
    platform::DataForm form_;
    QComboBox* criterion_;
    QLineEdit* searchText_;
    QLabel* count_;
    QPushButton* save_;
    QPushButton* duplicate_;
};

} // namespace zentar::oldbooks

#pragma once

#include "periodicals/Shared.h"
#include "periodicals/Titles.h"
#include "platform/DataForm.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentar::periodicals {

// "&Bibliográfia": the search bar, the fields of a periodical title bound to periodika, and its
// save with the name and title index.
class TitleTab : public QWidget {
    Q_OBJECT
public:
    TitleTab(Shared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    QComboBox* criterion() const { return criterion_; }
    QLineEdit* searchText() const { return searchText_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* saveButton() const { return save_; }
    bool isNewTitle() const { return newTitle_; }

    void search();
    void step(bool forward);
    void newTitle();
    // Saves the title; false when nothing was written.
    bool save();
    // No title loaded any more (the lists tab works without one).
    void closeTitle();
    // The unsaved-changes question before typed changes would be thrown away: true when the
    // operation may go on (nothing changed, saved, or the librarian discarded the changes).
    bool settleChanges();
    // Fills the language and supplier lists from their tables.
    void fillLists();
    // With no title loaded the form stands ready for a new one (typed text is never lost).
    void ensureTitle();

signals:
    // Asks the window to scroll to its top.
    void scrollTop();
    // Asks the window to close.
    void exitRequested();

private:
    void buildFields(QGridLayout* grid);
    // Ends a search or a step: the result in edit mode, save enabled, the counter.
    void showResult(const Outcome& outcome);
    void startTitle();

    Shared& shared_;
    Titles titles_;
    platform::DataForm form_;
    QComboBox* criterion_;
    QLineEdit* searchText_;
    QLabel* count_;
    QPushButton* save_;
    bool newTitle_ = false;
    bool starting_ = false;
};

} // namespace zentar::periodicals

#pragma once

#include "periodicals/Articles.h"
#include "periodicals/Shared.h"
#include "platform/DataForm.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentar::periodicals {

// "&Cikkek": articles of periodicals, each with its name and title index.
class ArticlesTab : public QWidget {
    Q_OBJECT
public:
    ArticlesTab(Shared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    db::RowSet& rows() { return rows_; }
    QComboBox* criterion() const { return criterion_; }
    QLineEdit* searchText() const { return searchText_; }
    QLineEdit* keyField() const { return key_; }
    QPushButton* saveButton() const { return save_; }
    bool isNewArticle() const { return newArticle_; }

    // Entering the tab: the articles of the last search read again, the lists filled.
    void activate();
    // Leaving the tab: the articles closed.
    void deactivate();

    // The unsaved-changes question before typed changes would be thrown away: true when the
    // operation may go on (nothing changed, saved, or the librarian discarded the changes).
    bool settleChanges();
    void search();
    void step(bool forward);
    void newArticle();
    bool save();
    void remove();

private:
    void buildFields(QGridLayout* grid);
    void showResult(const Outcome& outcome);
    void ensureArticle();
    void startArticle();
    void showKey();
    void fillLists();

    Shared& shared_;
    Articles articles_;
    db::RowSet rows_;
    platform::DataForm form_;
    QComboBox* criterion_;
    QLineEdit* searchText_;
    QLineEdit* key_;
    QLabel* count_;
    QPushButton* save_;
    bool newArticle_ = false;
    bool starting_ = false;
    bool opened_ = false;
};

} // namespace zentar::periodicals

#pragma once

#include "periodicals/Holdings.h"
#include "periodicals/Shared.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

// "&Lista": lists of titles, the issues held of a title in a year and the possible gaps; the
// title list printed or saved to a text file.
class ListsTab : public QWidget {
    Q_OBJECT
public:
    ListsTab(Shared& shared, QWidget* parent = nullptr);

    QLineEdit* yearField() const { return year_; }
    QCheckBox* currentOnly() const { return current_; }
    QLabel* countLabel() const { return count_; }
    QSpinBox* issueYear() const { return issueYear_; }
    QListWidget* gapList() const { return gaps_; }
    platform::RowSetGrid* titleGrid() const { return titleGrid_; }
    db::RowSet& titles() { return titles_; }
    db::RowSet& issues() { return issues_; }

    void list();
    void print();
    void saveList();
    // The issues held and the gaps of the title chosen in the list.
    void showIssues();

private:
    Shared& shared_;
    Holdings holdings_;
    db::RowSet titles_;
    db::RowSet issues_;
    QLineEdit* year_;
    QCheckBox* current_;
    QLabel* count_;
    QSpinBox* issueYear_;
    platform::RowSetGrid* titleGrid_;
    platform::RowSetGrid* issueGrid_;
    QListWidget* gaps_;
};

} // namespace zentar::periodicals

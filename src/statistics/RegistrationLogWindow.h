#pragma once

#include "statistics/RegistrationLog.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::statistics {

// "Beiratkozási napló": the month's register of the readers who registered in a department, its
// summary and printed log; "Összesítés": the year's registrations by month.
class RegistrationLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit RegistrationLogWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    QComboBox* department() const { return department_; }
    QSpinBox* year() const { return year_; }
    QComboBox* month() const { return month_; }
    QTableWidget* list() const { return list_; }
    QTableWidget* summary() const { return summary_; }
    QSpinBox* summaryYear() const { return summaryYear_; }
    QTableWidget* yearGrid() const { return yearGrid_; }
    QLabel* yearTotal() const { return yearTotal_; }

    void listMonth(); // " &Lista"
    void summarize(); // "Összesítés"
    void printLog(); // " &Nyomtatás"
    void listYear(); // " Lista" of "Összesítés"

private:
    QWidget* buildLogTab();
    QWidget* buildYearTab();

    platform::AppContext& ctx_;
    QTabWidget* tabs_;
    QComboBox* department_;
    QSpinBox* year_;
    QComboBox* month_;
    QTableWidget* list_;
    QTableWidget* summary_;
    QSpinBox* summaryYear_;
    QTableWidget* yearGrid_;
    QLabel* yearTotal_;
    QLabel* status_;
    // What the work table holds.
    QString listedDepartment_;
    int listedYear_ = 0;
    int listedMonth_ = 0;
};

} // namespace zentar::statistics

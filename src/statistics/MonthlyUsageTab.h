#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::statistics {

// "  Havi": the usage sheet of one department and month, listed into `olvstat`, shown day by
// day, printed as the landscape sheet and saved as CSV.
class MonthlyUsageTab : public QWidget {
    Q_OBJECT
public:
    MonthlyUsageTab(platform::AppContext& context, QWidget* parent = nullptr);

    QComboBox* department() const { return department_; }
    QSpinBox* year() const { return year_; }
    QComboBox* month() const { return month_; }
    QTableWidget* grid() const { return grid_; }
    QLabel* status() const { return status_; }

    void list();
    void print();
    void saveCsv();

private:
    void showRows();
    QString sheetName() const;

    platform::AppContext& ctx_;
    QComboBox* department_;
    QSpinBox* year_;
    QComboBox* month_;
    QTableWidget* grid_;
    QLabel* status_;
    // What the work table holds: the month and department of the last list.
    int listedYear_ = 0;
    int listedMonth_ = 0;
    QString listedDepartment_;
    bool listedFromList_ = false;
};

} // namespace zentar::statistics

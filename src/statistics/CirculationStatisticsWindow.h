#pragma once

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

class MonthlyUsageTab;

// "Év összesen": the figures of the usage sheet for every month of a year, with quarters and
// the year, for the whole library or one department.
class YearUsageTab : public QWidget {
    Q_OBJECT
public:
    YearUsageTab(platform::AppContext& context, QWidget* parent = nullptr);
    QComboBox* department() const { return department_; }
    QSpinBox* year() const { return year_; }
    QTableWidget* grid() const { return grid_; }
    void list();

private:
    void setCells(const QList<QStringList>& cells);
    platform::AppContext& ctx_;
    QComboBox* department_;
    QSpinBox* year_;
    QTableWidget* grid_;
};

// "Legtöbbször kölcsönzők" and "Legnépszerűbb könyvek": a year's most active readers (two blocks
// of up to 85 ranks) or most borrowed titles (the first 100).
class TopListTab : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Readers, Titles };
    TopListTab(platform::AppContext& context, Kind kind, QWidget* parent = nullptr);
    QSpinBox* year() const { return year_; }
    QTableWidget* grid() const { return grid_; }
    void list();

private:
    platform::AppContext& ctx_;
    Kind kind_;
    QSpinBox* year_;
    QTableWidget* grid_;
};

// "Forgalom": the monthly usage sheet, the yearly figures and the year's most active readers and
// most borrowed titles.
class CirculationStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit CirculationStatisticsWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    MonthlyUsageTab* monthly() const { return monthly_; }
    YearUsageTab* yearly() const { return yearly_; }
    TopListTab* readers() const { return readers_; }
    TopListTab* titles() const { return titles_; }

private:
    QTabWidget* tabs_;
    MonthlyUsageTab* monthly_;
    YearUsageTab* yearly_;
    TopListTab* readers_;
    TopListTab* titles_;
};

} // namespace zentar::statistics

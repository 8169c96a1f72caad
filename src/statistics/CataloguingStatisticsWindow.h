#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::statistics {

// "Katalogizálási kimutatás": the cataloguing work of up to five ticked librarians, day by day for
// a month or month by month for a year ("Könyv", "Régi könyv"), and one day's counts ("Napi lista").
// Only reads the database.
class CataloguingStatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit CataloguingStatisticsWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QSpinBox* year() const { return year_; }
    QComboBox* month() const { return month_; }
    QListWidget* librarians() const { return librarians_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* bookGrid() const { return bookGrid_; }
    QTableWidget* oldBookGrid() const { return oldBookGrid_; }
    QTableWidget* dayGrid() const { return dayGrid_; }
    QComboBox* day() const { return day_; }
    QLabel* total() const { return total_; }

    void list(); // " Lista": the "Könyv" grid and the stock total
    void listOldBooks(); // "Lista" of "Régi könyv"
    void listDay(); // "Napi lista"
    void preview();
    void print();
    void saveCsv();

private:
    QStringList ticked() const;
    QTableWidget* currentGrid() const;
    QString title() const;

    platform::AppContext& ctx_;
    QSpinBox* year_;
    QComboBox* month_;
    QListWidget* librarians_;
    QTabWidget* tabs_;
    QTableWidget* bookGrid_;
    QTableWidget* oldBookGrid_;
    QTableWidget* dayGrid_;
    QComboBox* day_;
    QLabel* total_;
};

} // namespace zentar::statistics

#pragma once

#include "db/RowSet.h"
#include "ill/InterLibrary.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::ill {

// "Statisztika a könyvtárközi kölcsönzésről" (child window, read-only): the inter-library
// transactions of one month side by side — our documents sent to other libraries (kvkozi1) and
// the requests to other libraries for our readers (kvkozi2).
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWindow(platform::AppContext& context, QWidget* parent = nullptr);
    // The size the window opens at inside the main window.
    QSize sizeHint() const override { return QSize(960, 560); }

    int year() const;
    int month() const; // 1..12
    void setYear(int year);
    void setMonth(int month);
    Period period() const;
    // Shows the period and lists both registers' entries of the month.
    void list();
    // Prints both month lists with the count of each document type and the sums.
    void print();

    db::RowSet& lent() { return lent_; }
    db::RowSet& requested() { return requested_; }

private:
    platform::AppContext& context_;
    db::RowSet lent_;
    db::RowSet requested_;
    QSpinBox* year_;
    QComboBox* month_;
    platform::RowSetGrid* lentGrid_;
    platform::RowSetGrid* requestedGrid_;
};

} // namespace zentar::ill

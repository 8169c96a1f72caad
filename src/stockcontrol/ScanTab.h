#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::stockcontrol {

class StockListTab;

// Tab "Állományellenőrzés": the stocktake by scanning. Each barcode (Enter or "Mentés") is
// stored and marks its copy as seen in the check year of the first tab; what cannot be marked
// (unknown barcode, scanned twice, another owner's or a written-off copy) goes into the list
// beside the field, with no box to close, so scanning goes on.
class ScanTab : public QWidget {
    Q_OBJECT
public:
    ScanTab(platform::AppContext& context, StockListTab& stock, QWidget* parent = nullptr);

    void save(); // "Mentés"
    QListWidget* problems() const { return problems_; }
    int seen() const { return seen_; }

private:
    platform::AppContext& ctx_;
    StockListTab& stock_;
    QLineEdit* barcode_;
    QLabel* counter_;
    QListWidget* problems_;
    int seen_ = 0;
};

} // namespace zentar::stockcontrol

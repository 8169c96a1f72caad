#pragma once

#include <QWidget>

class QTabWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::stockcontrol {

class ScanTab;
class StockListTab;

// "Állomány és hiánylista" (child window): the stock and shortage lists of a stock check and
// the scanning of barcodes.
class StockCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockCheckWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    StockListTab* stockTab() const { return stock_; }
    ScanTab* scanTab() const { return scan_; }

private:
    QTabWidget* tabs_;
    StockListTab* stock_;
    ScanTab* scan_;
};

} // namespace zentar::stockcontrol

/*
 * Assembles the stock-check child window from two tabs. The stock-list tab must exist first
 * because the scanning tab takes it by reference; the scanning tab shares the stock-list tab's
 * year and owner. The stock-list tab's exit signal closes the window through
 * platform::closeWindow.
 */
#include "stockcontrol/StockCheckWindow.h"

#include "platform/CloseWindow.h"
#include "stockcontrol/ScanTab.h"
#include "stockcontrol/StockListTab.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::stockcontrol {

StockCheckWindow::StockCheckWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stockCheckWindow"));
    setWindowTitle(QStringLiteral("Állomány és hiánylista"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    stock_ = new StockListTab(context, tabs_);
    scan_ = new ScanTab(context, *stock_, tabs_);
    tabs_->addTab(stock_, QStringLiteral("Állománylista"));
    tabs_->addTab(scan_, QStringLiteral("Állományellenőrzés"));
    connect(stock_, &StockListTab::exitRequested, this, [this] { platform::closeWindow(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(1100, 700);
}

} // namespace zentar::stockcontrol

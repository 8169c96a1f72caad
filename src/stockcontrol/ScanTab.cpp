/*
 * Builds the scanning tab and records each scanned barcode through stockcheck::scan. The check
 * year and owner are read from the stock list tab at every scan, so changes there take effect on
 * the next barcode. Copies marked as seen raise a counter that lasts for the tab's life. Any other
 * result with a message goes to the top of the problem list.
 */
#include "stockcontrol/ScanTab.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "stockcontrol/StockCheck.h"
#include "stockcontrol/StockListTab.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zentar::stockcontrol {

ScanTab::ScanTab(platform::AppContext& context, StockListTab& stock, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , stock_(stock)
{
    setObjectName(QStringLiteral("tabScan"));
    barcode_ = new QLineEdit(this);
    barcode_->setObjectName(QStringLiteral("vonalkod"));
    barcode_->setMaxLength(40);
    connect(barcode_, &QLineEdit::returnPressed, this, &ScanTab::save);
    auto* save = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSave"), this);
    connect(save, &QPushButton::clicked, this, &ScanTab::save);
    counter_ = new QLabel(this);
    counter_->setObjectName(QStringLiteral("beolvasva"));
    problems_ = new QListWidget(this);
    problems_->setObjectName(QStringLiteral("problems"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Vonalkód:"), this), 0, 0);
    layout->addWidget(barcode_, 0, 1);
    layout->addWidget(save, 0, 2);
    layout->addWidget(counter_, 1, 0, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("Nem jelölt vonalkódok:"), this), 0, 3);
    layout->addWidget(problems_, 1, 3, 3, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 2);
    layout->setRowStretch(3, 1);
}

// Returns silently, leaving the text in the field, when the barcode is blank or the stock tab has
// no check year. After a database error the barcode also stays, so it can be sent again.
void ScanTab::save()
{
    const QString barcode = barcode_->text().trimmed();
    if (barcode.isEmpty())
        return;
    const QString year = stock_.checkedYear();
    if (year.isEmpty())
        return;
    stockcheck::ScanResult result;
    try {
        result = stockcheck::scan(ctx_.db, barcode, year, stock_.owner());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    if (result.kind == stockcheck::ScanResult::Kind::Seen)
        ++seen_;
    else if (!result.message.isEmpty())
        problems_->insertItem(0, result.message);
    counter_->setText(QStringLiteral("Ellenőrizve (%1): %2 db").arg(year).arg(seen_));
    // The field is cleared and refocused after every handled scan, so a scanner can go straight on
    // to the next barcode.
    barcode_->clear();
    barcode_->setFocus();
}

} // namespace zentar::stockcontrol

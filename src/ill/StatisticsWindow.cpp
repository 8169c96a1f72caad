/*
 * Shows one month of inter-library traffic. The year spin box and the month combo give a Period,
 * and its start and end texts are bound into the lending and request month statements. "Lista"
 * opens two row sets behind two read-only grids placed side by side. "Nyomtatás" runs the same
 * statements again straight against the database, so it works without listing first, and previews
 * a report stamped with today's date.
 */
#include "ill/StatisticsWindow.h"

#include "db/DateText.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RowSetGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zentar::ill {

using platform::GridColumn;

StatisticsWindow::StatisticsWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , lent_(context.db, this)
    , requested_(context.db, this)
{
    setObjectName(QStringLiteral("illStatisticsWindow"));
    setWindowTitle(QStringLiteral("Statisztika a könyvtárközi kölcsönzésről"));

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("year"));
    year_->setRange(2000, 9999);
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("month"));
    month_->addItems(monthNames());
    // The window starts on previousMonth of today, with the year and the month set separately.
    const YearMonth start = previousMonth(context_.today());
    setYear(start.year);
    setMonth(start.month);

    auto* listButton = platform::makeButton(QStringLiteral("  &Lista"), QStringLiteral("btnList"), this);
    auto* printButton = platform::makeButton(QStringLiteral("  &Nyomtatás"), QStringLiteral("btnPrint"), this);
    auto* exitButton = platform::makeButton(QStringLiteral("  &Kilépés"), QStringLiteral("btnExit"), this);

    // The lending grid shows the stored "forma" value. The request grid binds "formanev", so the
    // request statement has to return that column.
    lentGrid_ = new platform::RowSetGrid(context_, lent_,
        { GridColumn(QStringLiteral("doktipus"), QStringLiteral("Dok. típus"), 90),
            GridColumn(QStringLiteral("kerdatum"), QStringLiteral("Dátum"), 85),
            GridColumn(QStringLiteral("forma"), QStringLiteral("Forma"), 120),
            GridColumn(QStringLiteral("fizetve"), QStringLiteral("Összeg"), 70) },
        this);
    lentGrid_->setObjectName(QStringLiteral("lentGrid"));
    lentGrid_->setReadOnly(true);
    requestedGrid_ = new platform::RowSetGrid(context_, requested_,
        { GridColumn(QStringLiteral("doktipus"), QStringLiteral("Dok. típus"), 90),
            GridColumn(QStringLiteral("kerdatum"), QStringLiteral("Dátum"), 85),
            GridColumn(QStringLiteral("formanev"), QStringLiteral("Forma"), 120),
            GridColumn(QStringLiteral("fizetve"), QStringLiteral("Összeg"), 70) },
        this);
    requestedGrid_->setObjectName(QStringLiteral("requestedGrid"));
    requestedGrid_->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Év:"), this));
    top->addWidget(year_);
    top->addWidget(new QLabel(QStringLiteral("Hónap:"), this));
    top->addWidget(month_);
    top->addWidget(listButton);
    top->addStretch(1);
    top->addWidget(printButton);
    top->addWidget(exitButton);
    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel(QStringLiteral("Küldés más könyvtáraknak"), this), 0, 0);
    grids->addWidget(new QLabel(QStringLiteral("Kérés más könytárakhoz olvasónak"), this), 0, 1);
    grids->addWidget(lentGrid_, 1, 0);
    grids->addWidget(requestedGrid_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);

    connect(listButton, &QPushButton::clicked, this, &StatisticsWindow::list);
    connect(printButton, &QPushButton::clicked, this, &StatisticsWindow::print);
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
}

int StatisticsWindow::year() const
{
    return year_->value();
}

int StatisticsWindow::month() const
{
    // The combo holds the months in order, so index 0 is month 1 and setMonth(12) selects index
    // 11.
    return month_->currentIndex() + 1;
}

void StatisticsWindow::setYear(int year)
{
    year_->setValue(year);
}

void StatisticsWindow::setMonth(int month)
{
    month_->setCurrentIndex(month - 1);
}

Period StatisticsWindow::period() const
{
    // Both the lists and the printout use this period. Its from and until texts are the two bind
    // values of each statement.
    return monthPeriod(year(), month());
}

void StatisticsWindow::list()
{
    const Period p = period();
    context_.dialogs.information(p.from + QLatin1Char('\n') + p.until);
    lent_.setSelect(lendingMonthStatement(), { p.from, p.until });
    requested_.setSelect(requestMonthStatement(), { p.from, p.until });
    try {
        // The row sets are opened one after the other. If the lending query fails, the request
        // list is not opened and the error is shown.
        lent_.open();
        requested_.open();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void StatisticsWindow::print()
{
    const Period p = period();
    try {
        // Reads plain rows instead of the row sets, so the printout follows the chosen period even
        // when the grids show another one.
        const auto lent = context_.db.rows(lendingMonthStatement(), { p.from, p.until });
        const auto requested = context_.db.rows(requestMonthStatement(), { p.from, p.until });
        // The caption is the year, then a period and a space, then the chosen month's name in
        // lower case.
        const QString caption = QStringLiteral("%1. %2").arg(year()).arg(month_->currentText().toLower());
        context_.printer().preview(statisticsReport(caption, lent, requested, db::datetext::display(context_.today())));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

} // namespace zentar::ill

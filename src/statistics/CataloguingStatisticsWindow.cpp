/*
 * Builds the cataloguing statistics window. It has a year and month choice, a checkable list of
 * cataloguers and three tabs whose grids show different views of one cataloguing::count result.
 * Each listing action reads the ticked names through ticked(), counts the chosen period and fills
 * only its own tab's grid, so the tabs can show different periods at once. Preview, print and CSV
 * act on the grid of the current tab. They rely on the tab order set in the constructor.
 */
#include "statistics/CataloguingStatisticsWindow.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "statistics/CataloguingStatistics.h"
#include "statistics/StatisticsGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::statistics {

using platform::makeButton;

CataloguingStatisticsWindow::CataloguingStatisticsWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("CataloguingStatisticsWindow"));
    setWindowTitle(QStringLiteral("Katalogizálási kimutatás"));
    // proposedPeriod gives a 1-based month, so the combo index is set to month - 1; every listing
    // undoes this with currentIndex() + 1.
    const auto [year, month] = cataloguing::proposedPeriod(ctx_.today());
    year_ = grid::yearField(2000, 9999, year, QStringLiteral("year"), this);
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("month"));
    // listDay treats any choice whose index + 1 exceeds 12 as not a single month, so entries past
    // the twelfth are accepted here but refused for the day list.
    month_->addItems(cataloguing::monthChoices());
    month_->setCurrentIndex(month - 1);

    librarians_ = new QListWidget(this);
    librarians_->setObjectName(QStringLiteral("librarians"));
    // The names are fetched once, before the loop. If that query throws, the window still opens
    // with an empty list, and every listing then stops at the "tick at least one" warning.
    try {
        for (const QString& name : cataloguing::cataloguers(ctx_.db)) {
            auto* item = new QListWidgetItem(name, librarians_);
            // Items are checkable and start unchecked; ticked() reads this check state, not the
            // selection.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
    librarians_->setMaximumHeight(110);

    auto* listButton = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnList"), this);
    auto* previewButton = makeButton(QStringLiteral("Nyomtatási kép"), QStringLiteral("btnPreview"), this);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrint"), this);
    auto* csvButton = makeButton(QStringLiteral("CSV mentés"), QStringLiteral("btnCsv"), this,
        QStringLiteral("A táblázat mentése CSV fájlba (LibreOffice Calc, Excel)"));
    auto* closeButton = makeButton(QStringLiteral("Bezár"), QStringLiteral("btnClose"), this);
    connect(listButton, &QPushButton::clicked, this, &CataloguingStatisticsWindow::list);
    connect(previewButton, &QPushButton::clicked, this, &CataloguingStatisticsWindow::preview);
    connect(printButton, &QPushButton::clicked, this, &CataloguingStatisticsWindow::print);
    connect(csvButton, &QPushButton::clicked, this, &CataloguingStatisticsWindow::saveCsv);
    connect(closeButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    total_ = new QLabel(QStringLiteral("Állomány összesen:"), this);
    total_->setObjectName(QStringLiteral("total"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    bookGrid_ = grid::make(QStringLiteral("bookGrid"), this);
    // Each grid starts with no headings or rows until its own listing button is pressed.
    grid::fill(*bookGrid_, {}, {});
    tabs_->addTab(bookGrid_, QStringLiteral("Könyv"));

    auto* oldTab = new QWidget(this);
    oldBookGrid_ = grid::make(QStringLiteral("oldBookGrid"), oldTab);
    grid::fill(*oldBookGrid_, {}, {});
    auto* oldList = makeButton(QStringLiteral("Lista"), QStringLiteral("btnOldBookList"), oldTab);
    connect(oldList, &QPushButton::clicked, this, &CataloguingStatisticsWindow::listOldBooks);
    auto* oldLayout = new QVBoxLayout(oldTab);
    oldLayout->addWidget(oldList, 0, Qt::AlignLeft);
    oldLayout->addWidget(oldBookGrid_, 1);
    tabs_->addTab(oldTab, QStringLiteral("Régi könyv"));

    auto* dayTab = new QWidget(this);
    day_ = new QComboBox(dayTab);
    day_->setObjectName(QStringLiteral("day"));
    for (int d = 1; d <= 31; ++d)
        day_->addItem(QString::number(d));
    auto* dayList = makeButton(QStringLiteral("Napi lista"), QStringLiteral("btnDayList"), dayTab);
    connect(dayList, &QPushButton::clicked, this, &CataloguingStatisticsWindow::listDay);
    dayGrid_ = grid::make(QStringLiteral("dayGrid"), dayTab);
    // Unlike the other two tabs, the day grid shows its headings from the start, and listDay
    // refills it with the same headings.
    grid::fill(*dayGrid_, cataloguing::dayHeadings(), {});
    auto* dayBar = new QHBoxLayout;
    dayBar->addWidget(day_);
    dayBar->addWidget(dayList);
    dayBar->addStretch(1);
    auto* dayLayout = new QVBoxLayout(dayTab);
    dayLayout->addLayout(dayBar);
    dayLayout->addWidget(dayGrid_, 1);
    // The tab order Könyv, Régi könyv, Napi lista gives indices 0, 1 and 2, which currentGrid(),
    // title() and list() depend on.
    tabs_->addTab(dayTab, QStringLiteral("Napi lista"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Időszak:"), this), 0, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(year_);
    period->addWidget(month_);
    period->addStretch(1);
    top->addLayout(period, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Könyvtáros(ok) (max 5):"), this), 1, 0, Qt::AlignTop);
    top->addWidget(librarians_, 1, 1);
    auto* legend = new QVBoxLayout;
    for (const QString& line : { QStringLiteral("Jelmagyarázat:"), QStringLiteral("KK: katalogizált könyvek száma"),
             QStringLiteral("MK: könyv bibl. leírás módosítása"), QStringLiteral("PK: példányadatok katalogizálása") })
        legend->addWidget(new QLabel(line, this));
    legend->addStretch(1);
    top->addLayout(legend, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(listButton);
    buttons->addWidget(previewButton);
    buttons->addWidget(printButton);
    buttons->addWidget(csvButton);
    buttons->addStretch(1);
    buttons->addWidget(total_);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(tabs_, 1);
    resize(980, 720);
}

// Keeps the first cataloguing::maxLibrarians checked names in list order, so extra ticks are
// dropped by position in the list, not by when they were ticked; mid returns the whole list when
// it is shorter.
QStringList CataloguingStatisticsWindow::ticked() const
{
    QStringList names;
    for (int i = 0; i < librarians_->count(); ++i)
        if (librarians_->item(i)->checkState() == Qt::Checked)
            names << librarians_->item(i)->text();
    return names.mid(0, cataloguing::maxLibrarians);
}

void CataloguingStatisticsWindow::list()
{
    const QStringList names = ticked();
    if (names.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Jelöljön ki legalább egy könyvtárost!"));
        return;
    }
    // The wait message and a single "Nap" cell are painted before the query, which can block.
    // processEvents excludes user input, so no click can start a second listing meanwhile.
    total_->setText(QStringLiteral("A listázás elindult, kérem várjon!"));
    grid::fill(*bookGrid_, {}, { { QStringLiteral("Nap") } });
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        const auto table = cataloguing::count(ctx_.db, year_->value(), month_->currentIndex() + 1, names);
        grid::fill(*bookGrid_, {}, cataloguing::bookGrid(table));
        // stockTotal is a second query run after the grid is filled. If only it fails, the new
        // counts stay visible while the label returns to its bare caption.
        total_->setText(QStringLiteral("Állomány összesen: %1 db").arg(cataloguing::stockTotal(ctx_.db)));
    } catch (const db::DbError& e) {
        total_->setText(QStringLiteral("Állomány összesen:"));
        ctx_.dialogs.showDbError(e);
    }
    // Reached after success or after a database error, so the Könyv tab comes to the front either
    // way; the no-librarian warning returns before it.
    tabs_->setCurrentIndex(0);
}

// Runs the same count as list() but renders it through oldBookGrid into the second tab, with no
// wait message, no stock total and no tab switch.
void CataloguingStatisticsWindow::listOldBooks()
{
    const QStringList names = ticked();
    if (names.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Jelöljön ki legalább egy könyvtárost!"));
        return;
    }
    try {
        const auto table = cataloguing::count(ctx_.db, year_->value(), month_->currentIndex() + 1, names);
        grid::fill(*oldBookGrid_, {}, cataloguing::oldBookGrid(table));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void CataloguingStatisticsWindow::listDay()
{
    const QStringList names = ticked();
    if (names.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Jelöljön ki legalább egy könyvtárost!"));
        return;
    }
    const int month = month_->currentIndex() + 1;
    // An index + 1 above 12 is a choice that is not a single month, so no day can be picked in it.
    if (month > 12) {
        ctx_.dialogs.warning(QStringLiteral("A napi listához válasszon hónapot!"));
        return;
    }
    // QDate rejects impossible days: year 2023, month 2 and day 30 give an invalid date and the
    // warning "A választott hónapban nincs 30. nap."
    const QDate day(year_->value(), month, day_->currentIndex() + 1);
    if (!day.isValid()) {
        ctx_.dialogs.warning(QStringLiteral("A választott hónapban nincs %1. nap.").arg(day_->currentIndex() + 1));
        return;
    }
    try {
        // The whole month is counted and only the chosen day's row is kept, at index day - 1, so
        // day 5 reads rows[4]. QList::value gives an empty row when the table has fewer rows.
        const auto table = cataloguing::count(ctx_.db, day.year(), day.month(), names);
        grid::fill(*dayGrid_, cataloguing::dayHeadings(),
            cataloguing::dayGrid(table.librarians, table.codes, table.rows.value(day.day() - 1)));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

QTableWidget* CataloguingStatisticsWindow::currentGrid() const
{
    // Indices follow the constructor's tab order; index 0 and any other value fall back to the
    // Könyv grid.
    switch (tabs_->currentIndex()) {
    case 1:
        return oldBookGrid_;
    case 2:
        return dayGrid_;
    default:
        return bookGrid_;
    }
}

QString CataloguingStatisticsWindow::title() const
{
    // With year 2024 and the month combo showing M this gives "2024. M". On the day tab with day 5
    // it gives "2024. M 5.", so the title reads "Katalogizálási kimutatás (Napi lista) 2024. M 5."
    QString period = QStringLiteral("%1. %2").arg(year_->value()).arg(month_->currentText());
    if (tabs_->currentIndex() == 2)
        period += QStringLiteral(" %1.").arg(day_->currentText());
    return QStringLiteral("Katalogizálási kimutatás (%1) %2").arg(tabs_->tabText(tabs_->currentIndex()), period);
}

void CataloguingStatisticsWindow::preview()
{
    // Outputs the current tab's grid as it stands, without listing first; the title is built from
    // the controls at this moment.
    grid::preview(ctx_, *currentGrid(), title(), false);
}

void CataloguingStatisticsWindow::print()
{
    // Takes the same grid and title as preview and passes the same false fourth argument.
    grid::print(ctx_, *currentGrid(), title(), false);
}

void CataloguingStatisticsWindow::saveCsv()
{
    // The CSV export gets the same title string as preview and print.
    grid::saveCsv(ctx_, *currentGrid(), title());
}

} // namespace zentar::statistics

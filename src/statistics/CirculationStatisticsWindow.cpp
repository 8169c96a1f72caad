/*
 * Builds the circulation statistics window: a heading with the library's name over four tabs,
 * namely the monthly usage tab, a yearly tab and two ranking tabs. Each tab keeps its own year
 * control and grid and refills the grid through its own list(). A database error goes to the error
 * dialog and leaves the yearly and ranking grids as they were. Print and CSV buttons come from one
 * shared helper that takes a title callback, so titles are built from the controls at the moment
 * of the click.
 */
#include "statistics/CirculationStatisticsWindow.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "statistics/MonthlyUsageTab.h"
#include "statistics/StatisticsGrid.h"
#include "statistics/UsageSheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::statistics {

using platform::makeButton;

namespace {

// Serves both as the first department item and as the marker that YearUsageTab::list turns into
// "no department", so the two uses must match.
const QString wholeLibrary = QStringLiteral("Könyvtár összesen");

// A tab's bar of buttons that print the grid and save it as CSV.
void addOutputButtons(QHBoxLayout* bar, QWidget* tab, platform::AppContext& ctx, QTableWidget* grid,
    const QString& printCaption, std::function<QString()> title, bool landscape)
{
    auto* print = makeButton(printCaption, QStringLiteral("btnPrint"), tab);
    auto* csv = makeButton(QStringLiteral("CSV mentés"), QStringLiteral("btnCsv"), tab,
        QStringLiteral("A táblázat mentése CSV fájlba (LibreOffice Calc, Excel)"));
    // ctx is captured by reference and must outlive the tab, while grid and the title callback are
    // copied in. title() runs at click time, so it reflects the current year and department. The
    // tab is the connection context, so the connections end with the tab.
    QObject::connect(print, &QPushButton::clicked, tab,
        [&ctx, grid, title, landscape] { grid::print(ctx, *grid, title(), landscape); });
    QObject::connect(csv, &QPushButton::clicked, tab, [&ctx, grid, title] { grid::saveCsv(ctx, *grid, title()); });
    bar->addWidget(print);
    bar->addWidget(csv);
}

} // namespace

YearUsageTab::YearUsageTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("yearTab"));
    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("department"));
    department_->addItems({ wholeLibrary, QStringLiteral("Gyerek"), QStringLiteral("Felnőtt") });
    year_ = grid::yearField(2000, 9999, ctx_.today().year(), QStringLiteral("year"), this);
    auto* listButton = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnList"), this);
    connect(listButton, &QPushButton::clicked, this, &YearUsageTab::list);
    grid_ = grid::make(QStringLiteral("grid"), this);
    // Shows the row captions with no figures before the first listing.
    setCells({});

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Részleg: "), this));
    bar->addWidget(department_);
    bar->addWidget(new QLabel(QStringLiteral("Év: "), this));
    bar->addWidget(year_);
    bar->addWidget(listButton);
    // The yearly sheet prints landscape, and its title comes from this tab's year and department
    // when the button is pressed.
    addOutputButtons(
        bar, this, ctx_, grid_, QStringLiteral("Nyomtatás"),
        [this] { return QStringLiteral("Forgalom %1 %2").arg(year_->value()).arg(department_->currentText()); }, true);
    bar->addStretch(1);
    auto* warning
        = new QLabel(QStringLiteral("Figyelem! Az éves statisztikai összesítő elkészítése több percig tart!"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(warning);
    layout->addWidget(grid_, 1);
}

void YearUsageTab::setCells(const QList<QStringList>& cells)
{
    QList<QStringList> shown = cells;
    // An empty result also falls back to the captions, so the grid keeps its row labels.
    if (shown.isEmpty()) {
        for (const QString& caption : usage::yearRowCaptions())
            shown << QStringList { caption };
    }
    // The first column, "Hónap", holds the captions, followed by usage::yearHeadings.
    grid::fill(*grid_, QStringList { QStringLiteral("Hónap") } + usage::yearHeadings(), shown);
}

void YearUsageTab::list()
{
    const QString chosen = department_->currentText();
    // "Gyerek" becomes optional("Gyerek"), while "Könyvtár összesen" becomes nullopt, meaning the
    // whole library.
    const std::optional<QString> department = chosen == wholeLibrary ? std::nullopt : std::optional<QString>(chosen);
    try {
        setCells(usage::yearCells(ctx_.db, year_->value(), department));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

TopListTab::TopListTab(platform::AppContext& context, Kind kind, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , kind_(kind)
{
    setObjectName(kind == Kind::Readers ? QStringLiteral("readersTab") : QStringLiteral("titlesTab"));
    // The ranking tabs accept years 2010 to 2100, narrower than the 2000 to 9999 of the yearly
    // tab.
    year_ = grid::yearField(2010, 2100, ctx_.today().year(), QStringLiteral("year"), this);
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnList"), this);
    connect(listButton, &QPushButton::clicked, this, &TopListTab::list);
    grid_ = grid::make(QStringLiteral("grid"), this);
    if (kind_ == Kind::Readers) {
        // The reader layout has two blocks of rank, name and count, separated by an empty fourth
        // column. list() refills it with the same headings and widths, so the two width arrays
        // must stay in step.
        grid::fill(*grid_, { "Sorsz.", "Név", "db", "", "Sorsz.", "Név", "db" }, {});
        const int widths[] = { 38, 204, 64, 64, 64, 180, 64 };
        for (int c = 0; c < 7; ++c)
            grid_->setColumnWidth(c, widths[c]);
    } else {
        grid::fill(*grid_, { "Sorsz.", "Cím", "db" }, {});
        grid_->setColumnWidth(0, 48);
        grid_->setColumnWidth(1, 520);
    }
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Év:"), this));
    bar->addWidget(year_);
    bar->addWidget(listButton);
    addOutputButtons(
        bar, this, ctx_, grid_, QStringLiteral("Nyomtatás"),
        [this] {
            return (kind_ == Kind::Readers ? QStringLiteral("Legtöbbször kölcsönzők %1")
                                           : QStringLiteral("Legnépszerűbb könyvek %1"))
                .arg(year_->value());
        },
        false);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);
}

void TopListTab::list()
{
    const int widths[] = { 38, 204, 64, 64, 64, 180, 64 };
    try {
        if (kind_ == Kind::Readers) {
            // Ranks 1 to 85 in the left block, 86 to 170 in the right one.
            const auto readers = usage::mostActiveReaders(ctx_.db, year_->value(), 170);
            QList<QStringList> cells;
            // Ranks are 0-based here. Ranks 0 to 84 each append a left-block row plus four empty
            // cells, and a later rank replaces the last four cells of row rank % 85. The 91st
            // reader (rank 90) lands in the right block of row 5, shown as number 91. With 85
            // readers or fewer the right block stays empty.
            for (int rank = 0; rank < readers.size(); ++rank) {
                const QStringList entry { QString::number(rank + 1), readers.at(rank).first,
                    QString::number(readers.at(rank).second) };
                const int row = rank % 85;
                if (rank < 85)
                    cells << (entry + QStringList { QString(), QString(), QString(), QString() });
                else
                    cells[row] = cells.at(row).mid(0, 4) + entry;
            }
            grid::fill(*grid_, { "Sorsz.", "Név", "db", "", "Sorsz.", "Név", "db" }, cells);
            for (int c = 0; c < 7; ++c)
                grid_->setColumnWidth(c, widths[c]);
        } else {
            // No count limit is passed for titles; numbering in the first column starts at 1.
            const auto titles = usage::mostBorrowedTitles(ctx_.db, year_->value());
            QList<QStringList> cells;
            for (int i = 0; i < titles.size(); ++i)
                cells << QStringList { QString::number(i + 1), titles.at(i).first,
                    QString::number(titles.at(i).second) };
            grid::fill(*grid_, { "Sorsz.", "Cím", "db" }, cells);
            grid_->setColumnWidth(0, 48);
            grid_->setColumnWidth(1, 520);
        }
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

CirculationStatisticsWindow::CirculationStatisticsWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CirculationStatisticsWindow"));
    setWindowTitle(QStringLiteral("Forgalom"));
    // The library name read here only labels the window; it is not passed to the tabs.
    QString library;
    try {
        library = context.db.scalar(QStringLiteral("select first 1 kvtnev from konyvtar")).toString();
    } catch (const db::DbError&) {
        // the heading stays empty
    }
    auto* heading = new QLabel(library, this);
    heading->setObjectName(QStringLiteral("libraryName"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    // Each tab gets the same context, and the window keeps none itself; the addTab order below
    // gives tab indices 0 to 3.
    monthly_ = new MonthlyUsageTab(context, tabs_);
    yearly_ = new YearUsageTab(context, tabs_);
    readers_ = new TopListTab(context, TopListTab::Kind::Readers, tabs_);
    titles_ = new TopListTab(context, TopListTab::Kind::Titles, tabs_);
    tabs_->addTab(monthly_, QStringLiteral("  Havi"));
    tabs_->addTab(yearly_, QStringLiteral("Év összesen"));
    tabs_->addTab(readers_, QStringLiteral("Legtöbbször kölcsönzők"));
    tabs_->addTab(titles_, QStringLiteral("Legnépszerűbb könyvek"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tabs_, 1);
    resize(1100, 720);
}

} // namespace zentar::statistics

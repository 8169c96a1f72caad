/*
 * Provides a window with two tabs. On the first tab, listMonth writes the chosen department and
 * month into the work table through registration::listMonth, shows the rows in `list_` and records
 * what it listed in the listed* fields. summarize and printLog then read `beirnaplo` back together
 * with those fields, not the current selectors, and run a listing first if nothing has been listed
 * yet. The second tab fills the yearly grid and the total label for the whole library. Database
 * errors from any action are caught and shown through ctx_.dialogs.
 */
#include "statistics/RegistrationLogWindow.h"

#include "db/Connection.h"
#include "db/DateText.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/Report.h"
#include "statistics/StatisticsGrid.h"
#include "statistics/UsageSheet.h"

#include <QApplication>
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

QPushButton* csvButton(QWidget* parent, const QString& objectName)
{
    // The CSV buttons on both tabs share this text and tooltip and differ only in their object
    // name.
    return makeButton(QStringLiteral("CSV mentés"), objectName, parent,
        QStringLiteral("A táblázat mentése CSV fájlba (LibreOffice Calc, Excel)"));
}

} // namespace

RegistrationLogWindow::RegistrationLogWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("RegistrationLogWindow"));
    setWindowTitle(QStringLiteral("Beiratkozási napló"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(buildLogTab(), QStringLiteral("Beiratkozási napló"));
    tabs_->addTab(buildYearTab(), QStringLiteral("Összesítés"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(status_);
    resize(1000, 700);
}

QWidget* RegistrationLogWindow::buildLogTab()
{
    auto* page = new QWidget(this);
    department_ = new QComboBox(page);
    department_->setObjectName(QStringLiteral("department"));
    // "Felnőtt" and "Gyerek" always come first, even if the `reszleg` table lacks them or cannot
    // be read. Names from the table follow alphabetically, with blanks and duplicates skipped.
    // After a database error the tab is still built, with just the two fixed names.
    QStringList departments { QStringLiteral("Felnőtt"), QStringLiteral("Gyerek") };
    try {
        for (const QVariantMap& r : ctx_.db.rows(QStringLiteral("select reszleg from reszleg order by reszleg"))) {
            const QString name = r.value("reszleg").toString();
            if (!name.trimmed().isEmpty() && !departments.contains(name))
                departments << name;
        }
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
    department_->addItems(departments);
    // yearField clamps today's year into 2000–9999. The month index is today's month minus 1
    // because monthNames starts with January.
    year_ = grid::yearField(2000, 9999, ctx_.today().year(), QStringLiteral("year"), page);
    month_ = new QComboBox(page);
    month_->setObjectName(QStringLiteral("month"));
    month_->addItems(usage::monthNames());
    month_->setCurrentIndex(ctx_.today().month() - 1);
    auto* listButton = makeButton(QStringLiteral(" &Lista"), QStringLiteral("btnList"), page);
    auto* printButton = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("btnPrint"), page);
    auto* summaryButton = makeButton(QStringLiteral("Összesítés"), QStringLiteral("btnSummary"), page);
    auto* csv = csvButton(page, QStringLiteral("btnCsv"));
    auto* closeButton = makeButton(QStringLiteral(" &Kilép"), QStringLiteral("btnClose"), page);
    // The slots take no argument, so the clicked signal's bool is dropped.
    connect(listButton, &QPushButton::clicked, this, &RegistrationLogWindow::listMonth);
    connect(printButton, &QPushButton::clicked, this, &RegistrationLogWindow::printLog);
    connect(summaryButton, &QPushButton::clicked, this, &RegistrationLogWindow::summarize);
    // The file name carries the selected year and the 1-based month, for example
    // beiratkozasi_naplo_<year>_3 for March.
    connect(csv, &QPushButton::clicked, this, [this] {
        grid::saveCsv(ctx_, *list_,
            QStringLiteral("beiratkozasi_naplo_%1_%2").arg(year_->value()).arg(month_->currentIndex() + 1));
    });
    connect(closeButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    list_ = grid::make(QStringLiteral("list"), page);
    // Filling with no rows shows only the headings until the first listing. listMonth refills the
    // grid with the same headings and widths.
    grid::fill(*list_,
        { "Sorszám", "Nyilv.szám", "Kelt", "Az olvasó neve", "Az olvasó lakhelye", "Neme", "Kora", "Foglalkozása" },
        {});
    list_->setColumnWidth(3, 200);
    list_->setColumnWidth(4, 220);
    // The summary strip holds headings in row 0 and counts in row 1, so its own header is hidden.
    // Its 22 columns equal the most headings summarize can produce: 2 sex, 6 age and 14 occupation
    // headings.
    summary_ = grid::make(QStringLiteral("summary"), page);
    summary_->horizontalHeader()->hide();
    summary_->setColumnCount(22);
    summary_->setRowCount(2);
    summary_->horizontalHeader()->setDefaultSectionSize(48);
    summary_->setMaximumHeight(70);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Részleg:"), page));
    bar->addWidget(department_);
    bar->addWidget(new QLabel(QStringLiteral("Év:"), page));
    bar->addWidget(year_);
    bar->addWidget(new QLabel(QStringLiteral("Hó:"), page));
    bar->addWidget(month_);
    bar->addWidget(listButton);
    bar->addWidget(printButton);
    bar->addWidget(summaryButton);
    bar->addWidget(csv);
    bar->addStretch(1);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(list_, 1);
    layout->addWidget(summary_);
    return page;
}

QWidget* RegistrationLogWindow::buildYearTab()
{
    auto* page = new QWidget(this);
    auto* department = new QComboBox(page);
    department->setObjectName(QStringLiteral("summaryDepartment"));
    // The combo is editable so that "Egész könyvtár" can show even though it is not an item. No
    // action reads this combo, and the yearly figures always cover the whole library.
    department->setEditable(true);
    department->addItems({ QStringLiteral("Felnőtt"), QStringLiteral("Gyerek"), QStringLiteral("Mind") });
    department->setCurrentText(QStringLiteral("Egész könyvtár"));
    department->setToolTip(QStringLiteral("Az összesítés az egész könyvtár beiratkozásait számolja."));
    summaryYear_ = grid::yearField(2000, 9999, ctx_.today().year(), QStringLiteral("summaryYear"), page);
    auto* listButton = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnYearList"), page);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnYearPrint"), page);
    auto* csv = csvButton(page, QStringLiteral("btnYearCsv"));
    auto* closeButton = makeButton(QStringLiteral("Kilépés"), QStringLiteral("btnYearClose"), page);
    connect(listButton, &QPushButton::clicked, this, &RegistrationLogWindow::listYear);
    connect(printButton, &QPushButton::clicked, this, [this] {
        // false selects portrait orientation for the printed year table.
        grid::print(ctx_, *yearGrid_, QStringLiteral("Beiratkozások %1").arg(summaryYear_->value()), false);
    });
    connect(csv, &QPushButton::clicked, this,
        [this] { grid::saveCsv(ctx_, *yearGrid_, QStringLiteral("beiratkozasok_%1").arg(summaryYear_->value())); });
    connect(closeButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    yearTotal_ = new QLabel(QStringLiteral("A könyvtárba összesen beiratkozott olvasók száma:"), page);
    yearTotal_->setObjectName(QStringLiteral("yearTotal"));
    yearGrid_ = grid::make(QStringLiteral("yearGrid"), page);
    // Fills the grid in advance with the twelve month captions and the total row, so its shape is
    // visible before the first listing.
    QList<QStringList> empty;
    for (const QString& m : usage::monthNames())
        empty << QStringList { m };
    empty << QStringList { QStringLiteral("Év összesen") };
    grid::fill(*yearGrid_, registration::yearHeadings(), empty);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Részleg:"), page));
    bar->addWidget(department);
    bar->addWidget(new QLabel(QStringLiteral("Év:"), page));
    bar->addWidget(summaryYear_);
    bar->addWidget(listButton);
    bar->addWidget(printButton);
    bar->addWidget(csv);
    bar->addStretch(1);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(yearTotal_);
    layout->addWidget(yearGrid_, 1);
    return page;
}

void RegistrationLogWindow::listMonth()
{
    // The listed* fields are set only after registration::listMonth returns, so a failed listing
    // keeps the previous values.
    const QString department = department_->currentText();
    try {
        const auto rows
            = registration::listMonth(ctx_.db, year_->value(), month_->currentIndex() + 1, department, ctx_.today());
        listedDepartment_ = department;
        listedYear_ = year_->value();
        listedMonth_ = month_->currentIndex() + 1;
        QList<QStringList> cells;
        for (const QVariantMap& r : rows)
            cells << QStringList { r.value("id").toString(),
                r.value("nyilvszam").isNull() ? QString() : r.value("nyilvszam").toString(),
                db::datetext::display(r.value("kelt").toDate()), r.value("nev").toString(),
                r.value("lakhely").toString(), r.value("neme").toString(), r.value("kor").toString(),
                r.value("fogl").toString() };
        grid::fill(*list_,
            { "Sorszám", "Nyilv.szám", "Kelt", "Az olvasó neve", "Az olvasó lakhelye", "Neme", "Kora", "Foglalkozása" },
            cells);
        list_->setColumnWidth(3, 200);
        list_->setColumnWidth(4, 220);
        status_->setText(QStringLiteral("%1 olvasó").arg(rows.size()));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

// listedYear_ stays 0 until a listing succeeds. The first check lists the current selection, and
// the second stops when that listing failed too. The rows come from `beirnaplo` and the department
// from listedDepartment_, so the summary matches the last listing even if the selectors have
// changed since.
void RegistrationLogWindow::summarize()
{
    if (listedYear_ == 0)
        listMonth();
    if (listedYear_ == 0)
        return;
    try {
        const auto s = registration::summarize(
            registration::logRows(ctx_.db), listedDepartment_, registration::occupations(ctx_.db, listedDepartment_));
        QStringList counts;
        for (int c : s.counts)
            counts << QString::number(c);
        // The strip is filled with no headings, which keeps its header hidden. fill resizes it to
        // the number of headings, for example 13 columns when there are five occupations.
        summary_->clear();
        grid::fill(*summary_, {}, { s.headings, counts });
        summary_->setRowCount(2);
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

// Uses the same guard as summarize. The same rows feed both the summary and the layout, so the
// counts in the printed summary band match the printed lines.
void RegistrationLogWindow::printLog()
{
    if (listedYear_ == 0)
        listMonth();
    if (listedYear_ == 0)
        return;
    try {
        const auto rows = registration::logRows(ctx_.db);
        const auto s
            = registration::summarize(rows, listedDepartment_, registration::occupations(ctx_.db, listedDepartment_));
        ctx_.printer().preview(
            platform::report::layout(registration::logReport(listedDepartment_, listedYear_, listedMonth_, s), rows));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void RegistrationLogWindow::listYear()
{
    // processEvents, excluding user input, lets the waiting message paint before the slow queries
    // start. The message is cleared afterwards even after an error, because the catch returns
    // normally.
    status_->setText(QStringLiteral("Kérem várjon!"));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        grid::fill(*yearGrid_, registration::yearHeadings(),
            registration::yearCells(ctx_.db, summaryYear_->value(), ctx_.today()));
        // The total comes from its own count query; it is not a sum of the grid's cells.
        yearTotal_->setText(QStringLiteral("A könyvtárba összesen beiratkozott olvasók száma: %1 db")
                                .arg(registration::registeredInYear(ctx_.db, summaryYear_->value())));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
    status_->clear();
}

} // namespace zentar::statistics

/*
 * Builds the monthly usage tab: department, year and month choices, a grid of daily figures, a
 * legend panel and a status line. list() runs usage::listMonth with a progress callback, records
 * the listed period and department, then reads the rows back through usage::sheetRows into the
 * grid. print() and saveCsv() work from that recorded period rather than the current controls.
 * They list first only when nothing has been listed yet.
 */
#include "statistics/MonthlyUsageTab.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "statistics/StatisticsGrid.h"
#include "statistics/UsageSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::statistics {

using platform::makeButton;

namespace {

QWidget* legend(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("legend"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(1);
    auto* title = new QLabel(QStringLiteral("JELMAGYARÁZAT"), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    // Each string is one label, and a caption too long for the narrow panel continues in the next
    // string; "olvasók száma", for example, finishes "beiratk: Beiratkozott".
    const QStringList lines { "beiratk: Beiratkozott", "olvasók száma", "kolcsgy: 14 éven aluli ", "kölcsönzők száma",
        "kolcsf: 14 éven felüli", "kölcsönzők száma", "kd: kölcsönzött doku-", "mentumok száma", "lgy: Látogató gyerek",
        "lf: látogató felnőtt", "inet: internet használók", "ker: a zentarban keresők", "gy: gyerek / f: felnőtt",
        "hh: helyben használt", "rk: referensz kérdések", "tavh: távhasználat száma" };
    for (const QString& line : lines)
        layout->addWidget(new QLabel(line, frame));
    layout->addSpacing(8);
    for (const QString& line : { QStringLiteral("A látogatók száma NEM"), QStringLiteral("tartalmazza az Internet-"),
             QStringLiteral("használók számát!") }) {
        auto* label = new QLabel(line, frame);
        label->setFont(bold);
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return frame;
}

} // namespace

MonthlyUsageTab::MonthlyUsageTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("monthlyTab"));
    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("department"));
    // The empty third item lets the sheet be listed without a department, and editing allows any
    // other text; list() records whether the text came from the list.
    department_->addItems({ QStringLiteral("Gyerek"), QStringLiteral("Felnőtt"), QString() });
    department_->setEditable(true);
    const QString loginDepartment = ctx_.login.department();
    // An empty login department defaults to "Felnőtt". Because the combo is editable, a login
    // department not in the list still appears as typed text.
    department_->setCurrentText(loginDepartment.isEmpty() ? QStringLiteral("Felnőtt") : loginDepartment);
    year_ = grid::yearField(2000, 9999, ctx_.today().year(), QStringLiteral("year"), this);
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("month"));
    month_->addItems(usage::monthNames());
    month_->setCurrentIndex(ctx_.today().month() - 1);

    // The & makes L the button's keyboard mnemonic.
    auto* listButton = makeButton(QStringLiteral(" &Lista"), QStringLiteral("btnList"), this);
    auto* printButton
        = makeButton(QStringLiteral("Nyomtat"), QStringLiteral("btnPrint"), this, QStringLiteral("Nyomtatás"));
    auto* csvButton = makeButton(QStringLiteral("CSV mentés"), QStringLiteral("btnCsv"), this,
        QStringLiteral("A táblázat mentése CSV fájlba (LibreOffice Calc, Excel)"));
    auto* closeButton = makeButton(QStringLiteral(" Kilép"), QStringLiteral("btnClose"), this);
    connect(listButton, &QPushButton::clicked, this, &MonthlyUsageTab::list);
    connect(printButton, &QPushButton::clicked, this, &MonthlyUsageTab::print);
    connect(csvButton, &QPushButton::clicked, this, &MonthlyUsageTab::saveCsv);
    connect(closeButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    grid_ = grid::make(QStringLiteral("grid"), this);
    // These headings equal the uppercased field names that showRows() uses, so the grid looks the
    // same before and after listing.
    grid::fill(*grid_,
        { "NAP", "KOLCSGY", "KOLCSF", "KDGY", "KDF", "BEIRATK", "LGY", "LF", "INETGY", "INETF", "KEROLV", "KERKV" },
        {});
    grid_->horizontalHeader()->setDefaultSectionSize(64);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Részleg: "), this));
    bar->addWidget(department_);
    bar->addWidget(new QLabel(QStringLiteral("Év: "), this));
    bar->addWidget(year_);
    bar->addWidget(new QLabel(QStringLiteral("Hó:"), this));
    bar->addWidget(month_);
    bar->addWidget(listButton);
    bar->addWidget(printButton);
    bar->addWidget(csvButton);
    bar->addStretch(1);
    bar->addWidget(closeButton);
    auto* body = new QHBoxLayout;
    body->addWidget(grid_, 1);
    body->addWidget(legend(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    layout->addWidget(status_);
}

void MonthlyUsageTab::list()
{
    // The choices are read once up front, so the period recorded after the query is the one
    // actually listed.
    const QString department = department_->currentText();
    const int year = year_->value();
    const int month = month_->currentIndex() + 1;
    status_->setText(QStringLiteral(" Kérem várjon. A statisztika elkészítése hosszabb időt is igénybe vehet!"));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        // listMonth reports progress text through the callback, and each message is painted at
        // once. User input stays excluded, so no click can start a second listing.
        usage::listMonth(ctx_.db, year, month, department, [this](const QString& text) {
            status_->setText(text);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const db::DbError& e) {
        status_->clear();
        ctx_.dialogs.showDbError(e);
        // On failure the recorded period is left unchanged, so print and CSV keep using the
        // previous listing, or none.
        return;
    }
    listedYear_ = year;
    listedMonth_ = month;
    listedDepartment_ = department;
    // "Gyerek" gives true and a typed "Zene" gives false. An empty department also gives false,
    // even though the list has an empty item.
    listedFromList_ = !department.isEmpty() && department_->findText(department) >= 0;
    // listMonth returns nothing used here; showRows() reads the results back from the database.
    showRows();
    status_->setText(
        QStringLiteral("%1. %2  Részleg: %3").arg(year).arg(usage::monthNames().at(month - 1), department));
}

void MonthlyUsageTab::showRows()
{
    // The grid's columns in its own order; a day without a figure shows an empty cell, as printed.
    const QStringList fields { "nap", "kolcsgy", "kolcsf", "kdgy", "kdf", "beiratk", "lgy", "lf", "inetgy", "inetf",
        "kerolv", "kerkv" };
    QList<QStringList> cells;
    for (const QVariantMap& row : usage::sheetRows(ctx_.db)) {
        QStringList line;
        for (const QString& f : fields)
            line << (row.value(f).isNull() ? QString() : row.value(f).toString());
        cells << line;
    }
    QStringList headings;
    // "kolcsgy", for example, becomes the heading "KOLCSGY", matching the constructor's headings.
    for (const QString& f : fields)
        headings << f.toUpper();
    grid::fill(*grid_, headings, cells);
}

void MonthlyUsageTab::print()
{
    try {
        if (listedYear_ == 0) // nothing listed in this window yet: list the chosen month first
            list();
        // A value still zero means the listing just attempted failed, so there is nothing to
        // print.
        if (listedYear_ == 0)
            return;
        // The library name is read again at print time for the report heading; a failure here is
        // reported like any other database error.
        const QString library = ctx_.db.scalar(QStringLiteral("select first 1 kvtnev from konyvtar")).toString();
        ctx_.printer().preview(platform::report::layout(
            usage::sheetReport(library, listedYear_, listedMonth_, listedDepartment_, listedFromList_),
            usage::sheetRows(ctx_.db)));
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

QString MonthlyUsageTab::sheetName() const
{
    // Year 2024, month 3 and department "Gyerek" give "forgalom_2024_03_Gyerek". The month is
    // zero-padded to two digits, and an empty department becomes "ures".
    return QStringLiteral("forgalom_%1_%2_%3")
        .arg(listedYear_)
        .arg(listedMonth_, 2, 10, QLatin1Char('0'))
        .arg(listedDepartment_.isEmpty() ? QStringLiteral("ures") : listedDepartment_);
}

void MonthlyUsageTab::saveCsv()
{
    if (listedYear_ == 0)
        list();
    if (listedYear_ == 0)
        return;
    // As with print, a period already listed is saved as is, even if the controls have changed
    // since.
    grid::saveCsv(ctx_, *grid_, sheetName());
}

} // namespace zentar::statistics

/*
 * Lays out the filter fields and action buttons above a read-only grid over rows_, and forwards
 * each button to a stockcheck function. stockList and shortageList reopen rows_ with a Statement,
 * refresh the counters and set printTitle_. Discard lists, written-off marks and printing read
 * currentRows(), so they act on whichever list was opened last. Database errors are caught and
 * shown through the context's dialogs instead of being passed on.
 */
#include "stockcontrol/StockListTab.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/RowSetGrid.h"
#include "reports/StockControlReports.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zentar::stockcontrol {

using platform::GridColumn;
using platform::makeButton;
namespace sc = stockcheck;

namespace {

QList<GridColumn> gridColumns()
{
    return {
        GridColumn("pldsorszam", "Sorszám", 60),
        GridColumn("lbetu", "Lelt. betű", 60),
        GridColumn("lszam", "Lelt.szám", 70),
        GridColumn("szakj", "Szakj", 60),
        GridColumn("raktj", "Rakt.", 60),
        GridColumn("szerzo", "Szerző", 160),
        GridColumn("fc", "Főcím", 240),
        GridColumn("ar", "Ár", 60),
        GridColumn("statusz", "Státusz", 80),
        GridColumn("lhely", "Lelőhely", 90),
        GridColumn("kotszam", "Kötet", 50),
    };
}

} // namespace

StockListTab::StockListTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("tabStockList"));
    location_ = new QComboBox(this);
    location_->setObjectName(QStringLiteral("lhely"));
    location_->addItem(sc::wholeLibrary());
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("doktipus"));
    type_->addItems(sc::documentTypes());
    // Preset to the current year of the context; Enter in this field runs the stock list, not the
    // shortage list.
    year_ = new QLineEdit(QString::number(ctx_.today().year()), this);
    year_->setObjectName(QStringLiteral("ev"));
    year_->setMaxLength(4);
    connect(year_, &QLineEdit::returnPressed, this, &StockListTab::stockList);
    owner_ = new QLineEdit(this);
    owner_->setObjectName(QStringLiteral("tulaj"));
    owner_->setMaxLength(20);
    // On a database error the window is still built, with only the whole-library location and an
    // empty owner; otherwise the owner comes from the first konyvtar row's kvtkod.
    try {
        location_->addItems(sc::locations(ctx_.db));
        owner_->setText(ctx_.db.scalar(QStringLiteral("select first 1 kvtkod from konyvtar")).toString());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
    order_ = new QComboBox(this);
    order_->setObjectName(QStringLiteral("sorrend"));
    order_->addItems({ QStringLiteral("Leltári szám"), QStringLiteral("Raktári jelzet") });
    listName_ = new QLineEdit(sc::defaultListName(ctx_.today().year()), this);
    listName_->setObjectName(QStringLiteral("jegyzek"));
    listName_->setMaxLength(14);
    inHouse_ = new QCheckBox(QStringLiteral("Helyben"), this);
    inHouse_->setObjectName(QStringLiteral("helyben"));
    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("tol"));
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("ig"));

    auto* stock = makeButton(QStringLiteral("Állománylista"), QStringLiteral("btnStockList"), this);
    auto* shortage = makeButton(QStringLiteral("Hiánylista"), QStringLiteral("btnShortage"), this);
    auto* found = makeButton(QStringLiteral("Ellenőrizve"), QStringLiteral("btnFound"), this);
    auto* mark = makeButton(QStringLiteral("Ellenőrzés"), QStringLiteral("btnMark"), this);
    auto* make = makeButton(QStringLiteral("Selejtjegyzék elkészítése"), QStringLiteral("btnMakeList"), this);
    auto* cont = makeButton(QStringLiteral("Selejtjegyzék folytatása"), QStringLiteral("btnContinueList"), this);
    auto* print = makeButton(QStringLiteral("Nyomtat"), QStringLiteral("btnPrint"), this);
    auto* exit = makeButton(QStringLiteral(" Kilép"), QStringLiteral("btnExit"), this);
    connect(stock, &QPushButton::clicked, this, &StockListTab::stockList);
    connect(shortage, &QPushButton::clicked, this, &StockListTab::shortageList);
    connect(found, &QPushButton::clicked, this, &StockListTab::countFound);
    connect(mark, &QPushButton::clicked, this, &StockListTab::markWrittenOff);
    connect(make, &QPushButton::clicked, this, [this] { makeDiscardList(sc::Mode::Make); });
    connect(cont, &QPushButton::clicked, this, [this] { makeDiscardList(sc::Mode::Continue); });
    connect(print, &QPushButton::clicked, this, &StockListTab::print);
    connect(exit, &QPushButton::clicked, this, &StockListTab::exitRequested);

    shortage_ = new QLabel(QStringLiteral("0 db"), this);
    shortage_->setObjectName(QStringLiteral("hiany"));
    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("osszeg"));
    found_ = new QLabel(this);
    found_->setObjectName(QStringLiteral("ellenorizve"));

    auto* fields = new QGridLayout;
    int r = 0;
    // r is captured by reference, so pairs share a row until an explicit ++r. A col of 2 puts the
    // label in column 2 and the widget in column 3.
    auto addRow = [&](const QString& caption, QWidget* w, int col = 0) {
        fields->addWidget(new QLabel(caption, this), r, col);
        fields->addWidget(w, r, col + 1);
    };
    addRow(QStringLiteral("Lelőhely:"), location_);
    addRow(QStringLiteral("Selejtjegyzék megnevezése:"), listName_, 2);
    ++r;
    addRow(QStringLiteral("Dokumentum típus:"), type_);
    fields->addWidget(inHouse_, r, 3);
    ++r;
    addRow(QStringLiteral("Állományellenőrzés éve:"), year_);
    addRow(QStringLiteral("Leltári szám tól:"), from_, 2);
    ++r;
    addRow(QStringLiteral("Tulajdonos:"), owner_);
    addRow(QStringLiteral("- ig:"), to_, 2);
    ++r;
    addRow(QStringLiteral("Sorrend:"), order_);

    auto* buttons = new QGridLayout;
    buttons->addWidget(stock, 0, 0);
    buttons->addWidget(shortage, 1, 0);
    buttons->addWidget(found, 2, 0);
    buttons->addWidget(found_, 2, 1);
    buttons->addWidget(mark, 3, 0);
    buttons->addWidget(make, 0, 2);
    buttons->addWidget(cont, 1, 2);
    buttons->addWidget(print, 2, 2);
    buttons->addWidget(exit, 3, 2);
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Hiány:"), this));
    counters->addWidget(shortage_);
    counters->addSpacing(20);
    counters->addWidget(value_);
    counters->addStretch();
    buttons->addLayout(counters, 4, 0, 1, 3);

    auto* top = new QHBoxLayout;
    top->addLayout(fields);
    top->addSpacing(20);
    top->addLayout(buttons);
    top->addStretch();

    // The grid shows rows_ with the column set from gridColumns; it is read-only because every
    // change goes through the buttons.
    grid_ = new platform::RowSetGrid(ctx_, rows_, gridColumns(), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
}

QString StockListTab::year() const
{
    return year_->text().trimmed();
}

QString StockListTab::owner() const
{
    return owner_->text().trimmed();
}

QString StockListTab::checkedYear()
{
    // Requires exactly four digits after trimming: "2024" passes, "24" and "2024x" fail. On
    // failure it warns with this year as the example, focuses the field and returns empty, which
    // callers test.
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    if (!fourDigits.match(year()).hasMatch()) {
        ctx_.dialogs.warning(
            QStringLiteral("Az állományellenőrzés évét négy számjeggyel adja meg (pl. %1)!").arg(ctx_.today().year()));
        year_->setFocus();
        return {};
    }
    return year();
}

sc::Request StockListTab::request() const
{
    // Does not check the year itself; the callers run checkedYear first.
    sc::Request r;
    r.type = type_->currentText();
    r.year = year();
    r.owner = owner();
    r.location = location_->currentText();
    // An empty combo gives index -1, which is clamped to 0 (InventoryNumber); indices 0 and 1
    // match the enum values.
    r.order = sc::Order(qMax(0, order_->currentIndex()));
    return r;
}

QList<QVariantMap> StockListTab::currentRows() const
{
    // Copies the rows of rows_ in grid order, so the lists written or printed follow the on-screen
    // sort.
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.count(); ++i)
        rows << rows_.rowAt(i);
    return rows;
}

bool StockListTab::open(const sc::Statement& statement)
{
    // On a DbError the error is shown and false returned before showCounters, so the counters keep
    // the previous list's figures.
    try {
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return false;
    }
    showCounters();
    return true;
}

void StockListTab::showCounters()
{
    // "Hiány" shows the count of whatever list is open, the stock list included.
    const QList<QVariantMap> rows = currentRows();
    shortage_->setText(sc::countText(sc::listCount(rows)));
    value_->setText(sc::valueText(sc::listValue(rows)));
}

bool StockListTab::stockList()
{
    // The stock list needs no valid year, only the location.
    if (!open(sc::stockListStatement(location_->currentText())))
        return false;
    printTitle_ = QStringLiteral("Állománylista");
    return true;
}

bool StockListTab::shortageList()
{
    if (checkedYear().isEmpty())
        return false;
    if (!open(sc::shortageStatement(request())))
        return false;
    QString library;
    try {
        // A failed name lookup is ignored, so the title becomes "Hiánylista " with nothing after
        // it.
        library = ctx_.db.scalar(QStringLiteral("select first 1 kvtnev from konyvtar")).toString();
    } catch (const db::DbError&) {
    }
    printTitle_ = QStringLiteral("Hiánylista ") + library;
    return true;
}

void StockListTab::countFound()
{
    if (checkedYear().isEmpty())
        return;
    try {
        // found_ changes only when the query succeeds.
        found_->setText(sc::found(ctx_.db, request()).text());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
}

void StockListTab::makeDiscardList(sc::Mode mode)
{
    // A blank name is refused before anything is written. The type comes from the combo, not from
    // the rows' own doktipus.
    const QString name = listName_->text().trimmed();
    if (name.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Adja meg a Selejtjegyzék számát!"));
        listName_->setFocus();
        return;
    }
    try {
        // The information message is shown only after the write succeeded; the returned line count
        // is not displayed.
        sc::makeDiscardList(ctx_.db, name, type_->currentText(), currentRows(), mode);
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    ctx_.dialogs.information(QStringLiteral("A selejtjegyzék elkészült!"));
}

void StockListTab::markWrittenOff()
{
    // The refresh sits in the same try as the marks, so a failure in either shows the error and
    // leaves the counters unchanged.
    try {
        sc::markWrittenOff(ctx_.db, currentRows());
        rows_.refresh();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    showCounters();
}

void StockListTab::print()
{
    const QString location = location_->currentText();
    // Built from the current field values, which may differ from those used when the list was
    // opened.
    const QString subtitle = year() + QStringLiteral("Lelőhely: ") + location + QStringLiteral("   Dokumentum típus: ")
        + type_->currentText();
    // A title defaults to "Állománylista" when no list has been opened yet.
    ctx_.printer().preview(reports::stockcontrol::shortageList(
        printTitle_.isEmpty() ? QStringLiteral("Állománylista") : printTitle_, subtitle, currentRows()));
}

} // namespace zentar::stockcontrol

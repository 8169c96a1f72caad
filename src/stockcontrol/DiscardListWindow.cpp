/*
 * Builds the "Selejtjegyzék" window and wires each button to a method that calls the discard::
 * functions and shows the result in the grid, the found-item fields, the totals labels or the
 * status line. A list is opened by listLines, which loads its lines into rows_ and only then
 * records its number in list_. findItem, addToList, writeOff and showTotals warn or return while
 * list_ is empty, and the list buttons stay disabled until a list is opened. findItem keeps its
 * lookup in found_, which addToList reuses only while the number is unchanged. Database errors are
 * caught in each method and shown in a dialog.
 */
#include "stockcontrol/DiscardListWindow.h"

#include "db/DateText.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"
#include "reports/Formats.h"
#include "reports/StockControlReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::stockcontrol {

using platform::GridColumn;
using platform::makeButton;

namespace {

// The grid's twelve columns, each a field name, caption and width. The maxLength and numeric
// settings limit what can be typed when a line is edited in the grid.
QList<GridColumn> gridColumns()
{
    return {
        GridColumn("lbetu", "Lelt. betű", 60).maxLength(10),
        GridColumn("lszam", "Lelt. szám", 70).numeric(),
        GridColumn("lszam2", "lszám2", 55).numeric(),
        GridColumn("szerzo", "Szerző", 150).maxLength(200),
        GridColumn("cim", "Cím", 220).maxLength(500),
        GridColumn("db", "db", 40).numeric(),
        GridColumn("ar", "Ár", 60),
        GridColumn("pnem", "P.nem", 45).maxLength(10),
        GridColumn("szakj", "Szakj.", 60).maxLength(100),
        GridColumn("raktj", "Rakt.", 60).maxLength(60),
        GridColumn("torles", "Törlés oka", 100).maxLength(30),
        GridColumn("doktipus", "Dok. típus", 80).maxLength(20),
    };
}

// A found-item field the user cannot type into; findItem fills it through showFound, and the
// object name lets it be looked up by name.
QLineEdit* readOnlyField(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace

// The row set gets discard's insert, update and delete statements before the grid is built on it,
// so edits made in the grid are written with them. No select is set here; the grid stays empty
// until listLines or searchDiscarded opens one.
DiscardListWindow::DiscardListWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("discardListWindow"));
    setWindowTitle(QStringLiteral("Selejtjegyzék"));
    rows_.setInsertSql(discard::insertSql());
    rows_.setUpdateSql(discard::updateSql());
    rows_.setDeleteSql(discard::deleteSql());

    grid_ = new platform::RowSetGrid(ctx_, rows_, gridColumns(), this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setTitle(QStringLiteral("Selejtjegyzék"));

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildUpperPanel());
    layout->addWidget(buildItemPanel());
    layout->addWidget(grid_, 1);
    layout->addWidget(buildLowerPanel());
    layout->addWidget(status_);
    resize(1150, 760);
    // Focus starts on the list number, since finding and adding items refuse to work until a list
    // is opened.
    listNumber_->setFocus();
}

QWidget* DiscardListWindow::buildUpperPanel()
{
    auto* panel = new QWidget(this);
    listNumber_ = new QLineEdit(panel);
    listNumber_->setObjectName(QStringLiteral("jegyzek"));
    listNumber_->setMaxLength(14);
    listNumber_->setToolTip(QStringLiteral("Pl. 2001/01, vagy 01/2001/Könyv formátumban"));
    // Enter in the list number field and the " Lista" button both run listLines.
    connect(listNumber_, &QLineEdit::returnPressed, this, &DiscardListWindow::listLines);
    order_ = new QComboBox(panel);
    order_->setObjectName(QStringLiteral("sorrend"));
    // The entries must stay in the order of discard::Order (0, 1, 2), because listLines casts the
    // current index straight to Order.
    order_->addItems({ QStringLiteral("Leltári szám"), QStringLiteral("Szerző"), QStringLiteral("Főcím") });
    auto* list = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnList"), panel,
        QStringLiteral("Ha nem ad meg sorszámot, a program a teljes jegyzéket listázza."));
    auto* print = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrint"), panel);
    auto* help = makeButton(QStringLiteral("Súgó"), QStringLiteral("btnHelp"), panel);
    auto* exit = makeButton(QStringLiteral("Kilép"), QStringLiteral("btnExit"), panel);
    connect(list, &QPushButton::clicked, this, &DiscardListWindow::listLines);
    connect(print, &QPushButton::clicked, this, &DiscardListWindow::print);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.dialogs.information(discard::helpText()); });
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Jegyzékszám:"), panel));
    row->addWidget(listNumber_);
    row->addWidget(new QLabel(QStringLiteral("Listázás sorrendje:"), panel));
    row->addWidget(order_);
    row->addWidget(list);
    row->addStretch();
    row->addWidget(print);
    row->addWidget(help);
    row->addWidget(exit);
    return panel;
}

// The type, letter and number fields identify an item for findItem and addToList. The read-only
// fields show the last lookup, and the right-hand group drives the search over discarded stock.
QWidget* DiscardListWindow::buildItemPanel()
{
    auto* panel = new QWidget(this);
    type_ = new QComboBox(panel);
    type_->setObjectName(QStringLiteral("doktipus"));
    type_->addItems(discard::documentTypes());
    letter_ = new QLineEdit(panel);
    letter_->setObjectName(QStringLiteral("lbetu"));
    letter_->setMaxLength(10);
    number_ = new QLineEdit(panel);
    number_->setObjectName(QStringLiteral("lszam"));
    number_->setMaxLength(10);
    // Enter in the number field runs the same lookup as the "Keresés" button.
    connect(number_, &QLineEdit::returnPressed, this, &DiscardListWindow::findItem);
    auto* find = makeButton(QStringLiteral("Keresés"), QStringLiteral("btnFind"), panel);
    connect(find, &QPushButton::clicked, this, &DiscardListWindow::findItem);
    reason_ = new QComboBox(panel);
    reason_->setObjectName(QStringLiteral("torles"));
    // Only the five selectable reasons are offered; the stock check's shortage reason is not among
    // them.
    reason_->addItems(discard::reasons());
    shortage_ = new QCheckBox(QStringLiteral("Hiánylista"), panel);
    shortage_->setObjectName(QStringLiteral("hianylista"));
    add_ = makeButton(QStringLiteral("Selejtjegyzékre tesz"), QStringLiteral("btnAdd"), panel);
    writeOff_ = makeButton(QStringLiteral("Selejtezés"), QStringLiteral("btnWriteOff"), panel,
        QStringLiteral("Selejtezéskor a példányadat státusza 'Selejtezve' feliratra változik"));
    close_ = makeButton(QStringLiteral("Lezárás"), QStringLiteral("btnClose"), panel);
    // These three start disabled; listLines enables them once a list is open. findItem and
    // addToList then switch add_ on and off.
    add_->setEnabled(false);
    writeOff_->setEnabled(false);
    close_->setEnabled(false);
    connect(add_, &QPushButton::clicked, this, &DiscardListWindow::addToList);
    connect(writeOff_, &QPushButton::clicked, this, &DiscardListWindow::writeOff);

    author_ = readOnlyField(QStringLiteral("foundSzerzo"), panel);
    title_ = readOnlyField(QStringLiteral("foundCim"), panel);
    shelfMark_ = readOnlyField(QStringLiteral("foundRaktj"), panel);
    price_ = readOnlyField(QStringLiteral("foundAr"), panel);
    count_ = readOnlyField(QStringLiteral("darab"), panel);
    location_ = readOnlyField(QStringLiteral("foundLhely"), panel);
    volume_ = readOnlyField(QStringLiteral("foundKotet"), panel);

    searchBy_ = new QComboBox(panel);
    searchBy_->setObjectName(QStringLiteral("searchBy"));
    searchBy_->addItems({ QStringLiteral("Szerző"), QStringLiteral("Cím"), QStringLiteral("Leltári szám") });
    // The search starts on inventory number, which the "only numbers" tooltip refers to.
    // discardedSearch returns an empty statement for text that is not a whole number, and
    // searchDiscarded turns that into a warning.
    searchBy_->setCurrentIndex(int(discard::SearchBy::InventoryNumber));
    searchText_ = new QLineEdit(panel);
    searchText_->setObjectName(QStringLiteral("searchText"));
    searchText_->setMaxLength(29);
    searchText_->setToolTip(QStringLiteral("Csak számot írjon!"));
    connect(searchText_, &QLineEdit::returnPressed, this, &DiscardListWindow::searchDiscarded);
    auto* search = makeButton(QStringLiteral("Keresés"), QStringLiteral("btnSearch"), panel);
    auto* saveFile = makeButton(QStringLiteral("Mentés fájlba"), QStringLiteral("btnSaveFile"), panel);
    connect(search, &QPushButton::clicked, this, &DiscardListWindow::searchDiscarded);
    connect(saveFile, &QPushButton::clicked, this, &DiscardListWindow::saveSearchFile);

    auto* item = new QGroupBox(panel);
    auto* grid = new QGridLayout(item);
    grid->addWidget(new QLabel(QStringLiteral("Dokumentum típus:"), item), 0, 0);
    grid->addWidget(type_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Leltári betű:"), item), 0, 2);
    grid->addWidget(letter_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("szám:"), item), 0, 4);
    grid->addWidget(number_, 0, 5);
    grid->addWidget(find, 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("Selejtezés oka:"), item), 1, 0);
    grid->addWidget(reason_, 1, 1);
    grid->addWidget(shortage_, 1, 2);
    grid->addWidget(add_, 1, 3, 1, 2);
    grid->addWidget(writeOff_, 1, 5);
    grid->addWidget(close_, 1, 6);

    auto* shown = new QFormLayout;
    shown->addRow(QStringLiteral("Szerző:"), author_);
    shown->addRow(QStringLiteral("Főcím:"), title_);
    shown->addRow(QStringLiteral("Raktári jelzet:"), shelfMark_);
    auto* small = new QHBoxLayout;
    // Each caption is a UTF-8 char literal, read with fromUtf8 because "Lelőhely" and "Kötet"
    // contain non-ASCII letters.
    for (auto [caption, edit] : { std::pair { "Ár:", price_ }, std::pair { "Darab:", count_ },
             std::pair { "Lelőhely:", location_ }, std::pair { "Kötet:", volume_ } }) {
        small->addWidget(new QLabel(QString::fromUtf8(caption), item));
        small->addWidget(edit);
    }
    shown->addRow(small);
    grid->addLayout(shown, 2, 0, 1, 7);
    auto* note = new QLabel(QStringLiteral("Negyedévente dokumentum típusonként 1 jegyzéket készítsen."), item);
    note->setObjectName(QStringLiteral("note"));
    grid->addWidget(note, 3, 0, 1, 7);

    auto* discarded = new QGroupBox(QStringLiteral("Keresés a selejtezett állományban:"), panel);
    auto* searchColumn = new QVBoxLayout(discarded);
    searchColumn->addWidget(searchBy_);
    searchColumn->addWidget(searchText_);
    searchColumn->addWidget(search);
    searchColumn->addWidget(saveFile);
    searchColumn->addStretch();

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(item, 1);
    row->addWidget(discarded);
    return panel;
}

// Holds the grid's save and remove buttons, the whole-list delete, the totals and the list file
// export.
QWidget* DiscardListWindow::buildLowerPanel()
{
    auto* panel = new QWidget(this);
    auto* saveEdit = makeButton(QStringLiteral("Javítás mentése"), QStringLiteral("btnSaveEdit"), panel);
    auto* remove = makeButton(QStringLiteral("Törlés a jegyzékről"), QStringLiteral("btnRemove"), panel,
        QStringLiteral("Egy tétel törlése a selejtjegyzékről"));
    deleteList_ = makeButton(QStringLiteral("A jegyzék törlése"), QStringLiteral("btnDeleteList"), panel);
    // Disabled until listLines opens a list.
    deleteList_->setEnabled(false);
    auto* saveList = makeButton(QStringLiteral("Jegyzék mentése fájlba"), QStringLiteral("btnSaveList"), panel,
        QStringLiteral("Mentés szövegfájlba"));
    // The totals are refreshed only when the grid's save succeeds; a failed save leaves the old
    // figures.
    connect(saveEdit, &QPushButton::clicked, this, [this] {
        if (grid_->save())
            showTotals();
    });
    connect(remove, &QPushButton::clicked, this, &DiscardListWindow::removeLine);
    connect(deleteList_, &QPushButton::clicked, this, &DiscardListWindow::deleteList);
    connect(saveList, &QPushButton::clicked, this, &DiscardListWindow::saveListFile);
    // The starting texts match what Totals gives for an empty list: "0" and "0 db".
    total_ = new QLabel(QStringLiteral("0"), panel);
    total_->setObjectName(QStringLiteral("osszeg"));
    lines_ = new QLabel(QStringLiteral("0 db"), panel);
    lines_->setObjectName(QStringLiteral("tetelszam"));

    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(saveEdit);
    row->addWidget(remove);
    row->addWidget(deleteList_);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Jegyzék összege összesen:"), panel));
    row->addWidget(total_);
    row->addSpacing(12);
    row->addWidget(lines_);
    row->addSpacing(12);
    row->addWidget(saveList);
    return panel;
}

bool DiscardListWindow::keepChanges()
{
    return grid_->keepChanges();
}

// The window closes only when keepChanges lets it, so an edited grid line can keep the window
// open.
void DiscardListWindow::closeEvent(QCloseEvent* event)
{
    event->setAccepted(keepChanges());
}

QString DiscardListWindow::status() const
{
    return status_->text();
}

void DiscardListWindow::setStatus(const QString& text)
{
    status_->setText(text);
}

QString DiscardListWindow::currentType() const
{
    return type_->currentText();
}

// Copies every row of the row set in grid order, whether these are the open list's lines or the
// results of a discarded-stock search. Both text files and the printout are built from this copy.
QList<QVariantMap> DiscardListWindow::currentRows() const
{
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.count(); ++i)
        rows << rows_.rowAt(i);
    return rows;
}

// Reads the sum and line count of list_ from the database, not from the grid, so unsaved grid
// edits are not counted. With no list open, the labels keep their texts; on a database error they
// keep their old values.
void DiscardListWindow::showTotals()
{
    if (list_.isEmpty())
        return;
    try {
        const discard::Totals totals = discard::totals(ctx_.db, list_);
        total_->setText(totals.sumText());
        lines_->setText(totals.linesText());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
}

// Opens the typed list number in the chosen order, for example "2001/01" sorted by author. The
// list number is checked first. keepChanges runs next, because reopening the row set would throw
// away an edited line.
bool DiscardListWindow::listLines()
{
    const QString list = listNumber_->text().trimmed();
    if (list.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Adja meg a jegyzékszámot!"));
        listNumber_->setFocus();
        return false;
    }
    if (!keepChanges())
        return false;
    // qMax turns a current index of -1 (nothing selected) into 0, so the cast always gives a valid
    // Order.
    const discard::Statement statement = discard::listStatement(list, discard::Order(qMax(0, order_->currentIndex())));
    try {
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return false;
    }
    // list_ is set only after the open succeeds, so a failed select leaves the previous list in
    // force.
    list_ = list;
    showTotals();
    for (QPushButton* b : { add_, close_, writeOff_, deleteList_ })
        b->setEnabled(true);
    number_->setFocus();
    return true;
}

// Fills the read-only fields from an inventory line. The shelf mark joins szakj and raktj with a
// space and trims the result, so a missing part leaves no stray space: "" and "A 12" give "A 12".
// The price field shows priceText followed by pnem, and stays empty when priceText is empty.
void DiscardListWindow::showFound(const QVariantMap& line, int count)
{
    author_->setText(line.value(QStringLiteral("szerzo")).toString());
    title_->setText(line.value(QStringLiteral("cim")).toString());
    shelfMark_->setText((line.value(QStringLiteral("szakj")).toString() + QLatin1Char(' ')
        + line.value(QStringLiteral("raktj")).toString())
                            .trimmed());
    const QString price = reports::priceText(line.value(QStringLiteral("ar")));
    price_->setText(
        price.isEmpty() ? QString() : price + QLatin1Char(' ') + line.value(QStringLiteral("pnem")).toString());
    count_->setText(QString::number(count));
    location_->setText(line.value(QStringLiteral("lhely")).toString());
    volume_->setText(line.value(QStringLiteral("kotet")).toString());
}

// Looks up the typed item and shows it. The number must parse as a whole number above zero, so
// "0", "-3" and "12a" are refused before any query. found_ is replaced only when the lookup
// succeeds.
void DiscardListWindow::findItem()
{
    setStatus(QString());
    if (list_.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Adja meg a jegyzékszámot!"));
        listNumber_->setFocus();
        return;
    }
    bool ok = false;
    const qint64 number = number_->text().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        ctx_.dialogs.warning(QStringLiteral("A leltári szám csak pozitív egész szám lehet!"));
        number_->setFocus();
        return;
    }
    try {
        found_ = discard::findItem(ctx_.db, currentType(), letter_->text().trimmed(), number);
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    // The found fields are filled for every result, including an already discarded item, so the
    // user sees what was matched.
    showFound(found_.line, found_.count);
    if (found_.result == discard::Lookup::Result::AlreadyDiscarded) {
        ctx_.dialogs.information(found_.message);
        // An item already discarded cannot be added; add_ stays off until a later lookup succeeds.
        add_->setEnabled(false);
        return;
    }
    // Every other result, including not registered and copy only, allows adding; its message, when
    // there is one, is shown first.
    if (!found_.message.isEmpty())
        ctx_.dialogs.information(found_.message);
    add_->setEnabled(true);
}

// Appends a line for the typed item to the open list, then reloads the grid with the new line
// selected. The reason, type and letter are taken from the fields at click time.
void DiscardListWindow::addToList()
{
    if (list_.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Adja meg a Selejtjegyzék számát!"));
        return;
    }
    bool ok = false;
    const qint64 number = number_->text().trimmed().toLongLong(&ok);
    if (!ok || number <= 0) {
        ctx_.dialogs.warning(QStringLiteral("A leltári szám csak pozitív egész szám lehet!"));
        number_->setFocus();
        return;
    }
    discard::NewLine line;
    line.list = list_;
    line.type = currentType();
    line.letter = letter_->text().trimmed();
    line.number = number;
    line.reason = reason_->currentText();
    // The found line belongs to the number searched for; a number typed since has none.
    const bool sameItem = found_.line.value(QStringLiteral("lszam")).toLongLong() == number;
    if (sameItem) {
        line.found = found_.line;
        line.count = found_.count;
    } else {
        // When found_ belongs to another number, no inventory line goes with the new line, and the
        // count is read from the "Darab:" field. An empty field gives 0 through toInt. If
        // found_.line is empty, its lszam reads as 0, which never equals a number that passed the
        // check above.
        line.count = count_->text().toInt();
    }
    try {
        // An earlier list holding the same item only raises a warning; the line is still added.
        const QString earlier = discard::earlierList(ctx_.db, line.type, line.letter, number);
        if (!earlier.isEmpty())
            ctx_.dialogs.warning(discard::earlierWarning(earlier));
        const int id = discard::addLine(ctx_.db, line);
        // The grid is reloaded so the new line appears, then the row whose id matches the one
        // addLine returned becomes current.
        rows_.refresh();
        for (int i = 0; i < rows_.count(); ++i) {
            if (rows_.valueAt(i, QStringLiteral("id")).toInt() == id)
                rows_.setCurrentIndex(i);
        }
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    showTotals();
    // add_ is switched off so the same lookup cannot be added twice; a new findItem enables it
    // again. selectAll lets the next number overwrite the old one.
    add_->setEnabled(false);
    number_->setFocus();
    number_->selectAll();
}

// Removes the current grid line through the grid, which returns false when nothing was removed.
// The totals are refreshed only on success.
void DiscardListWindow::removeLine()
{
    if (list_.isEmpty() || rows_.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Válassza ki a jegyzéket!"));
        return;
    }
    if (grid_->remove())
        showTotals();
}

// After confirmation, deletes every line of the open list in one transaction. The item fields are
// then cleared, and if a list number is still typed, listLines reopens it; for a deleted list this
// shows an empty grid and recomputed totals.
void DiscardListWindow::deleteList()
{
    if (!list_.isEmpty() && ctx_.dialogs.confirmDelete()) {
        try {
            db::Transaction transaction(ctx_.db);
            ctx_.db.exec(QStringLiteral("delete from selejtj where jegyzek = ?"), { list_ });
            transaction.commit();
        } catch (const db::DbError& error) {
            ctx_.dialogs.showDbError(error);
        }
        total_->setText(QStringLiteral("0"));
    }
    letter_->clear();
    count_->clear();
    listNumber_->setFocus();
    if (!listNumber_->text().trimmed().isEmpty())
        listLines();
}

// Writes off the open list. discard::writeOff reads the lines from the database, so an edited grid
// line is saved first; if that save fails, nothing is written off.
void DiscardListWindow::writeOff()
{
    setStatus(QString());
    if (list_.isEmpty())
        return;
    if (rows_.isEditing() && !grid_->save())
        return;
    discard::WriteOffResult result;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The status is updated every 20 lines and after the last one. For 45 lines it shows 20,
        // 40 and 45. processEvents leaves out user input, so the label repaints while clicks
        // cannot start other actions mid-run.
        result = discard::writeOff(ctx_.db, list_, [this](int done, int total) {
            if (done % 20 == 0 || done == total) {
                setStatus(QStringLiteral("Selejtezés: %1 / %2").arg(done).arg(total));
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    } catch (const db::DbError& error) {
        // The wait cursor is restored on the error path as well as after success.
        QApplication::restoreOverrideCursor();
        ctx_.dialogs.showDbError(error);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The button stays disabled until listLines enables it again; the status line shows writeOff's
    // summary.
    writeOff_->setEnabled(false);
    setStatus(result.status);
}

// Replaces the grid's rows with a search over the discarded stock. list_ keeps the open list's
// number, so the totals and the list actions still refer to that list.
void DiscardListWindow::searchDiscarded()
{
    // qMax turns an index of -1 into 0, the author search.
    const auto by = discard::SearchBy(qMax(0, searchBy_->currentIndex()));
    const discard::Statement statement = discard::discardedSearch(by, searchText_->text().trimmed());
    if (statement.sql.isEmpty()) {
        ctx_.dialogs.warning(QStringLiteral("Csak számot írjon!"));
        searchText_->setFocus();
        return;
    }
    // keepChanges runs only after the input is accepted, so rejected search text never prompts
    // about an edited line.
    if (!keepChanges())
        return;
    try {
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
}

// Writes whatever the grid holds, either list lines or search results, to the fixed file name in
// the export folder. The error text from writeTextFile is shown as it is.
void DiscardListWindow::saveSearchFile()
{
    const QString path = ctx_.folders.exportFile(discard::savedFileName());
    QString error;
    if (!platform::writeTextFile(path, discard::savedLines(currentRows()), &error))
        ctx_.dialogs.error(error);
    else
        ctx_.dialogs.information(discard::fileMessage(path));
}

void DiscardListWindow::saveListFile()
{
    const QString path = ctx_.folders.exportFile(discard::listFileName());
    QString error;
    // The document type passed is the combo box's current value, not a value read from the rows.
    if (!platform::writeTextFile(path, discard::listFileLines(list_, currentType(), currentRows()), &error))
        ctx_.dialogs.error(error);
    else
        ctx_.dialogs.information(discard::fileMessage(path));
}

// Builds the printout from the grid's rows. The header takes the library name and settlement from
// the first row of konyvtar, cut to 90 and 40 characters, and adds today's date after a comma.
void DiscardListWindow::print()
{
    const QList<QVariantMap> rows = currentRows();
    reports::stockcontrol::DiscardPrint sheet;
    try {
        const QList<QVariantMap> library = ctx_.db.rows(QStringLiteral("select kvtnev, telepules from konyvtar"));
        if (!library.isEmpty()) {
            sheet.library = library.first().value(QStringLiteral("kvtnev")).toString().left(90);
            sheet.placeAndDate = library.first().value(QStringLiteral("telepules")).toString().left(40);
        }
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    sheet.placeAndDate += QStringLiteral(", ") + db::datetext::display(ctx_.today());
    // The title is "HIÁNYLISTA" when the checkbox is ticked and "SELEJTJEGYZÉK" otherwise,
    // followed by the list number. When there are rows, the last row's document type is added in
    // parentheses, for example "SELEJTJEGYZÉK  2001/01 (Könyv)".
    sheet.title = (shortage_->isChecked() ? QStringLiteral("HIÁNYLISTA  ") : QStringLiteral("SELEJTJEGYZÉK  ")) + list_;
    if (!rows.isEmpty())
        sheet.title
            += QStringLiteral(" (") + rows.last().value(QStringLiteral("doktipus")).toString() + QLatin1Char(')');
    const discard::Counters counters = discard::count(rows);
    const QStringList subjects { QStringLiteral("0"), QStringLiteral("1,2,3 / 908, 92/99"), QStringLiteral("4,8"),
        QStringLiteral("5,91"), QStringLiteral("6"), QStringLiteral("7") };
    // The six subject classes, 0 to 5, are followed by their total and then fiction,
    // counters.subject[6], which the total does not precede.
    for (int i = 0; i < 6; ++i)
        sheet.subjects << qMakePair(subjects.at(i), counters.subject[i]);
    sheet.subjects << qMakePair(QStringLiteral("Szak összesen"), counters.subjectTotal())
                   << qMakePair(QStringLiteral("Szépirodalom"), counters.subject[6]);
    const QStringList reasons = discard::allReasons();
    // The reason labels come from allReasons, in the order that count() uses to fill
    // counters.reason.
    for (int i = 0; i < reasons.size(); ++i)
        sheet.reasons << qMakePair(reasons.at(i) + QLatin1Char(':'), counters.reason[i]);
    ctx_.printer().preview(reports::stockcontrol::discardList(sheet, rows));
}

} // namespace zentar::stockcontrol

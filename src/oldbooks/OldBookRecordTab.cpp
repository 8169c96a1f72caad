/*
 * Builds the "Bibliográfia" tab: a search bar, two grids of fields bound through DataForm to the
 * shared records row set, and the record buttons. Search, stepping, new book and copy all pass
 * mayLeaveRecord first, which can save the typed changes or cancel the move. Search and stepping
 * move shared_.records; its currentChanged and stateChanged signals keep the copy button in step
 * with the record shown. Saving writes the form back into the row set, then hands the row set to
 * OldBookRecords, which stamps it, gives it a key and writes its title index. The save button is
 * enabled by typing or by showing a record, and disabled after a successful save.
 */
#include "oldbooks/OldBookRecordTab.h"

#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/Pickers.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::oldbooks {

namespace {

using platform::Field;
using platform::makeButton;

const QString kSemicolonHint = QStringLiteral("Az adatok elválasztása pontosvesszővel történik!");
const QString kSubjectHint = QStringLiteral("Több tárgyszó elválasztása: # jellel!");

} // namespace

OldBookRecordTab::OldBookRecordTab(OldBookShared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , form_(shared.records, this)
{
    setObjectName(QStringLiteral("recordTab"));

    // Search panel.
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    criterion_ = new QComboBox(this);
    criterion_->setObjectName(QStringLiteral("searchCriterion"));
    criterion_->addItems(OldBookSearch::captions());
    auto* searchButton = makeButton(QStringLiteral(" Keresé&s"), QStringLiteral("btnSearch"), this);
    auto* previous = makeButton(QStringLiteral("&<<"), QStringLiteral("btnPrevious"), this, QStringLiteral("Előző"));
    auto* next = makeButton(QStringLiteral("&>>"), QStringLiteral("btnNext"), this, QStringLiteral("Következő"));
    // Nothing is open yet, so the count starts at 0 until the first search or step calls
    // showCount.
    count_ = new QLabel(countText(0), this);
    count_->setObjectName(QStringLiteral("recordCount"));
    connect(searchButton, &QPushButton::clicked, this, &OldBookRecordTab::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &OldBookRecordTab::search);
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Keresés"), this));
    bar->addWidget(searchText_, 1);
    bar->addWidget(new QLabel(QStringLiteral("szerint:"), this));
    for (QWidget* w : std::initializer_list<QWidget*> { criterion_, searchButton, previous, next, count_ })
        bar->addWidget(w);

    // Record buttons.
    save_ = makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSave"), this);
    auto* add = makeButton(QStringLiteral(" Új könyv"), QStringLiteral("btnNew"), this);
    duplicate_ = makeButton(QStringLiteral("Másolás"), QStringLiteral("btnDuplicate"), this,
        QStringLiteral("Rekord másolása új rekordba!"));
    // The printed description of an old book is not part of this window yet.
    auto* print = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("btnPrint"), this);
    print->setEnabled(false);
    auto* exit = makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("btnExit"), this);
    connect(save_, &QPushButton::clicked, this, &OldBookRecordTab::save);
    connect(add, &QPushButton::clicked, this, &OldBookRecordTab::newRecord);
    connect(duplicate_, &QPushButton::clicked, this, &OldBookRecordTab::duplicate);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(shared_.window); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { save_, add, duplicate_, print })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);

    // Two columns of fields, each its own grid, so a tall memo on one side does not stretch the
    // rows of the other.
    auto* leftGrid = new QGridLayout;
    auto* rightGrid = new QGridLayout;
    buildFields(leftGrid, rightGrid);
    auto* columns = new QHBoxLayout;
    columns->addLayout(leftGrid, 1);
    columns->addSpacing(12);
    columns->addLayout(rightGrid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->addStretch();

    // This only switches the button on. It is switched off by a successful save(), and by a search
    // that leaves no current row.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
    // Both signals go to showRecord so the copy button follows moving between rows and entering or
    // leaving insert state. recordId() is 0 in insert state.
    connect(&shared_.records, &db::RowSet::currentChanged, this, &OldBookRecordTab::showRecord);
    connect(&shared_.records, &db::RowSet::stateChanged, this, &OldBookRecordTab::showRecord);
    fillLanguages();
    // Nothing is shown yet, so there is nothing to save or copy.
    save_->setEnabled(false);
    duplicate_->setEnabled(false);
}

void OldBookRecordTab::buildFields(QGridLayout* leftGrid, QGridLayout* rightGrid)
{
    int row = 0;
    QGridLayout* grid = leftGrid;
    // The lambda captures row and grid by reference, so resetting them further down sends the same
    // calls to the right-hand grid, starting again from row 0.
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("nyilvszam", "Nyilv. szám:").max(30));
    left(Field::text("jelzet", "Jelzet:").max(60));
    left(Field::text("szerzo", "Szerző:").max(200));
    left(Field::text("fc", "Főcím:").max(500));
    left(Field::text("ac", "Alcím:").max(500));
    left(Field::text("pc", "Párhuz. cím:").max(300));
    left(Field::text("pac", "Párhuz. alcím:").max(300));
    left(Field::text("ecim", "Egys. var. cím:").max(300));
    left(Field::text("szerad", "Szerz. adatok:").max(500));
    left(Field::text("kiadjel", "Kiadás jelzés:").max(100));
    left(Field::text("kiadas", "Kiadás helye:").max(200));
    left(Field::text("kiado", "Kiadó:").max(200));
    left(Field::text("nyomda", "Nyomda:").max(200));
    left(Field::text("nyomdasz", "Nyomdász:").max(200));
    {
        // The year as printed in the book, then the year the cataloguer supplies in brackets.
        QWidget* printed = form_.add(Field::text("kiadev1", "Kiad. év:").max(40));
        // The bracketed year has no caption of its own. Its label is hidden, and both editors
        // share one grid row under the "Kiad. év:" label.
        QWidget* supplied = form_.add(Field::text("kiadev2", QString()).max(20));
        form_.label(QStringLiteral("kiadev2"))->hide();
        auto* yearRow = new QHBoxLayout;
        yearRow->addWidget(printed, 2);
        yearRow->addWidget(new QLabel(QStringLiteral("["), this));
        yearRow->addWidget(supplied, 1);
        yearRow->addWidget(new QLabel(QStringLiteral("]"), this));
        grid->addWidget(form_.label(QStringLiteral("kiadev1")), row, 0);
        grid->addLayout(yearRow, row++, 1);
    }
    left(Field::text("ter", "Terjedelem:").max(100));
    left(Field::text("kotet", "Kötet:").max(800));
    left(Field::text("coll", "Coll.:").max(300));
    left(Field::text("sorozat", "Sorozat címe:").max(300));
    left(Field::text("sorszam", "Sorozat szám:").max(60));
    left(Field::combo("nyelv", "Nyelv:").max(40));

    // Column 1 takes the spare width. The stretch on the empty row after the last field takes the
    // spare height, so the fields stay packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    row = 0;
    grid = rightGrid;
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    right(Field::memo("tartalom", "Tartalom:").max(1500).hint(kSemicolonHint));
    right(Field::text("posesor", "Possessor:").max(500).hint(kSemicolonHint));
    right(Field::text("exlibris", "Ex libris:").max(300).hint(kSemicolonHint));
    right(Field::text("pecset", "Pecsét:").max(300).hint(kSemicolonHint));
    right(Field::text("kotes", "Kötés:").max(300));
    right(Field::text("targy", "Tárgy:").max(1000).hint(kSubjectHint));
    // The uniform (authority) headings.
    right(Field::text("eszerz", "Egys. szerz.:").max(200));
    right(Field::text("ekiadas", "Egys. kiadás:").max(200));
    right(Field::text("ekiado", "Egys. kiadó:").max(200));
    right(Field::text("enyomda", "Egys. nyomda:").max(200));
    right(Field::text("enyomdasz", "E. nyomdász:").max(200));
    right(Field::text("epos", "Egys. poss:").max(300).hint(kSemicolonHint));
    right(Field::text("elib", "Egys. ex libr:").max(300).hint(kSemicolonHint));
    right(Field::text("epecs", "Egys. pecsét:").max(300).hint(kSemicolonHint));
    right(Field::memo("megj", "Megjegyzés:").max(1200));
    right(Field::text("hiv", "Bibl. hiv.:").max(1000).hint(kSemicolonHint));
    // Each pair (librarian column, date column, caption) makes one read-only stamp row. These
    // values are written by OldBookRecords::save, not typed in.
    for (auto [name, date, caption] :
        { std::tuple { "kvtaros1", "rdatum", "Katalogizálta:" }, { "kvtaros2", "mdatum", "Módosította:" } }) {
        QWidget* who = form_.add(Field::text(QLatin1String(name), QString::fromUtf8(caption)).readonly());
        QWidget* when = form_.add(Field::date(QLatin1String(date), QString()).readonly());
        when->setMaximumWidth(110);
        form_.label(QLatin1String(date))->hide();
        auto* stampRow = new QHBoxLayout;
        stampRow->addWidget(who, 1);
        stampRow->addWidget(when);
        grid->addWidget(form_.label(QLatin1String(name)), row, 0);
        grid->addLayout(stampRow, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    // findChildren searches every descendant of the tab, so each memo editor gets this height,
    // whichever grid it sits in.
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setFixedHeight(64);
}

void OldBookRecordTab::fillLanguages()
{
    auto* language = form_.editor<QComboBox>(QStringLiteral("nyelv"));
    try {
        QStringList names;
        // Empty and repeated names are dropped, so the combo gets each language once, in the
        // query's order.
        for (const QVariantMap& row : shared_.ctx.db.rows(QStringLiteral("select nyelv from nyelv order by nyelv"))) {
            const QString name = row.value(QStringLiteral("nyelv")).toString();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        platform::refill(language, names);
    } catch (const db::DbError& e) {
        // The exception leaves before refill, so on a database error the combo keeps its previous
        // items.
        shared_.ctx.dialogs.showDbError(e);
    }
}

void OldBookRecordTab::showCount()
{
    count_->setText(countText(shared_.records.count()));
}

void OldBookRecordTab::showRecord()
{
    // Only a stored record can be copied. A new, unsaved row gives recordId() 0, and so does no
    // row at all.
    duplicate_->setEnabled(shared_.recordId() > 0);
}

void OldBookRecordTab::readyForNewIfEmpty()
{
    // Nothing loaded or nothing found: the form stands ready for a new book, so what is typed
    // into it is saved as one.
    db::RowSet& records = shared_.records;
    // The row set must be open and idle with no current row. Appending then puts it in insert
    // state, so save() later inserts what was typed.
    if (records.isOpen() && !records.isEditing() && records.currentIndex() < 0)
        records.append();
}

bool OldBookRecordTab::mayLeaveRecord()
{
    // The lambda is save() itself, so when the user chooses to save and the save fails, the result
    // is false and the caller stays put.
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

void OldBookRecordTab::search()
{
    if (!mayLeaveRecord())
        return;
    try {
        // An unrecognised caption searches by registration number. On a database error the typed
        // text stays in the box for another try.
        OldBookSearch::run(OldBookSearch::fromCaption(criterion_->currentText()), searchText_->text(), shared_.records);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    searchText_->clear();
    showCount();
    // Saving is offered only when the search put a row on screen.
    save_->setEnabled(shared_.records.currentIndex() >= 0);
    if (shared_.records.isEmpty()) {
        // With no hits the form becomes a new book, and the focus goes back to the search text.
        readyForNewIfEmpty();
        searchText_->setFocus();
    }
}

void OldBookRecordTab::step(bool forward)
{
    const int at = shared_.records.currentIndex();
    // The bounds are checked before asking about changes, so pressing at an end never prompts.
    // With 3 rows and at = 2, forward gives 3 < 3, which is false, so nothing happens.
    const bool canMove = forward ? at + 1 < shared_.records.count() : at > 0;
    if (!canMove || !mayLeaveRecord())
        return;
    if (forward ? shared_.records.next() : shared_.records.previous()) {
        searchText_->clear();
        showCount();
        save_->setEnabled(true);
    }
}

void OldBookRecordTab::newRecord()
{
    if (!mayLeaveRecord())
        return;
    searchText_->clear();
    // append() enters insert state, so recordId() becomes 0 and, through stateChanged, the copy
    // button is disabled.
    shared_.records.append();
    save_->setEnabled(true);
    form_.focus(QStringLiteral("jelzet"));
}

bool OldBookRecordTab::save()
{
    db::RowSet& records = shared_.records;
    // There is no current row and no insert in progress, so there is nothing to write.
    if (!records.isEditing() && records.currentIndex() < 0)
        return false; // nothing shown: no search result and no new book
    QString error;
    try {
        // writeBack validates the fields and puts them into the row set. A failing field leaves
        // its message in error, and nothing reaches the database.
        if (!form_.writeBack(&error)) {
            shared_.ctx.dialogs.warning(error);
            return false;
        }
        // session() is read at this moment, so the stamps carry the current login and date.
        OldBookRecords(shared_.session()).save(records);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return false;
    }
    // A row with no positive key after saving counts as a failed save. edit() puts it back into
    // editing so the user can save again.
    if (records.value(QStringLiteral("id")).toInt() <= 0) {
        shared_.ctx.dialogs.warning(OldBookRecords::saveFailedMessage());
        records.edit();
        return false;
    }
    // The count is refreshed because an insert may have added a row to the row set.
    showCount();
    save_->setEnabled(false);
    emit scrollTop();
    return true;
}

void OldBookRecordTab::duplicate()
{
    // Only a stored record can be copied.
    if (shared_.recordId() <= 0)
        return;
    // The copy takes what the screen shows; the original keeps its own changes only if saved.
    if (!mayLeaveRecord())
        return;
    QVariantMap shown;
    // The values come from the editors, not the row set, so unsaved typing is carried into the
    // copy even if the user declined to save.
    for (const QString& column : form_.columns())
        shown.insert(column, form_.value(column));
    // Only the filled carried-over columns survive. Key and stamps are not among them, so the save
    // gives the copy a new key and the creator's stamp.
    const QVariantMap values = OldBookRecords::copyValues(shown);
    searchText_->clear();
    // A new row: the copy is saved as a new record with its own key and creator.
    shared_.records.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        shared_.records.setValue(it.key(), it.value());
    save_->setEnabled(true);
    form_.focus(QStringLiteral("jelzet"));
}

void OldBookRecordTab::reenter()
{
    // Re-reads table nyelv so the combo matches the table's rows when the tab is shown again.
    fillLanguages();
}

} // namespace zentar::oldbooks

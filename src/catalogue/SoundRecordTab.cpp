/*
 * The record tab of the sound-recording window. On RecordTabBase's search bar, record set and
 * save, it builds the bibliographic fields in two columns and a title index (table kcim) that can
 * be corrected by hand below them. It also adds buttons for a new record, save, card printing,
 * duplication and the Cutter mark. recordShown and newRecordStarted both reload the title index
 * for the current record id, and save reloads it after writing the record. The language and genre
 * pickers are filled at construction and again on reenter.
 */
#include "catalogue/SoundRecordTab.h"

#include "catalogue/CardEditor.h"
#include "catalogue/CodeLists.h"
#include "catalogue/Cutter.h"
#include "catalogue/IndexGrid.h"
#include "catalogue/PickerLists.h"
#include "platform/CloseWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

namespace {

using platform::Field;

// The hint shown on the multi-item fields eto, tft and mt.
const QString kItemsHint = QStringLiteral("Több tétel elválasztása:# jellel!");

} // namespace

SoundRecordTab::SoundRecordTab(BookShared& shared, QWidget* parent)
    : RecordTabBase(shared, SearchStyle::soundRecording(), parent)
    , titles_(shared.ctx.db, this)
{
    // The title rows get their index statements before loadTitles first opens them.
    setIndexStatements(titles_, false);
    auto* bar = buildSearchBar(QStringLiteral(" Keresé&s"), QStringLiteral("&<<"), QStringLiteral("&>>"));
    // Searches start by main title.
    criterion_->setCurrentText(QStringLiteral("Főcím"));

    auto* add = makeButton(QStringLiteral("&Új Hangzó"), QStringLiteral("btnNew"), this,
        QStringLiteral("Új adat felvitele előtt megnyomandó"));
    save_ = makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSave"), this);
    auto* print = makeButton(QStringLiteral("&Nyomtatás"), QStringLiteral("btnPrint"), this);
    auto* copy = makeButton(QStringLiteral(" Másolás"), QStringLiteral("btnDuplicate"), this);
    auto* cutter = makeButton(QStringLiteral("Cutter"), QStringLiteral("btnCutter"), this);
    auto* exit = makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("btnExit"), this);
    connect(add, &QPushButton::clicked, this, &SoundRecordTab::newRecord);
    // Connected to the virtual save, so the button runs this class's version.
    connect(save_, &QPushButton::clicked, this, &SoundRecordTab::save);
    connect(print, &QPushButton::clicked, this, &SoundRecordTab::printCard);
    connect(copy, &QPushButton::clicked, this, &SoundRecordTab::duplicate);
    connect(cutter, &QPushButton::clicked, this, &SoundRecordTab::runCutter);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { add, save_, print, copy, cutter })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* grid = new QGridLayout;
    // The fields are built into the grid before assemble places it.
    buildFields(grid);

    // The title index of the record, corrected by hand.
    auto* panel = new QGroupBox(QStringLiteral("Itt javíthat a kereshető címek között. A 'Tart.' mezőbe írt "
                                               "címadatok automatikusan kereshetők lesznek!"),
        this);
    panel->setObjectName(QStringLiteral("titlePanel"));
    // The grid edits column cim of the kcim rows; this loop adds only the "<" and ">" step
    // buttons.
    titleGrid_ = makeIndexGrid(shared_, titles_, QStringLiteral("cim"), QStringLiteral("Kereshető cím"),
        QStringLiteral("Kereshető cím"), QStringLiteral("titleGrid"), panel);
    for (auto action : { platform::RowSetGrid::Action::Previous, platform::RowSetGrid::Action::Next })
        titleGrid_->addButton(
            action, action == platform::RowSetGrid::Action::Previous ? QStringLiteral("<") : QStringLiteral(">"));
    titleGrid_->setMinimumHeight(160);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(titleGrid_);

    // The title panel goes below the buttons. The onLeave handler and the event filter are set up
    // after assemble.
    assemble(bar, grid, buttons, panel);
    form_.onLeave(QStringLiteral("kiadas"), [this] {
        const QString text = form_.text(QStringLiteral("kiadas"));
        // Leaving "Kiadás:" adds a missing final full stop: "Budapest : Hungaroton, 1998" becomes
        // "Budapest : Hungaroton, 1998.". Empty text, or text already ending in ".", stays as it
        // is.
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
            form_.setValue(QStringLiteral("kiadas"), text + QLatin1Char('.'));
    });
    // The filter watches only "Tart. még:"; see eventFilter.
    form_.editor(QStringLiteral("tartmeg"))->installEventFilter(this);
    // The pickers are filled once their combos exist.
    fillPickers();
}

void SoundRecordTab::buildFields(QGridLayout* grid)
{
    int row = 0;
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("szakj", "Szakjelzet:").max(100));
    left(Field::text("raktj", "Raktári jelzet:").max(60).upper());
    left(Field::text("fc", "Főcím:").max(500));
    left(Field::text("ac", "Alcím:").max(500));
    left(Field::text("pc", "Párhuzamos cím:").max(300));
    left(Field::text("szerzo", "Fő besor. adat:").max(200));
    left(Field::text("szerad", "Szerz. adatcsop.").max(500));
    left(Field::text("kiadas", "Kiadás:")
             .max(200)
             .hint(QStringLiteral("Kiadás jelzés . - kiadási hely : kiadó ; ... , kiadási év")));
    left(Field::text("kiadjel", "Kiadás jelzés:").max(100));
    left(Field::text("kiadev", "Kiadási év:").max(20));
    left(Field::text("ter", "Terjedelem:").max(100));
    left(Field::text("sc1", "Sorozat cím:").max(400));
    left(Field::text("issn", "ISSN:").max(100));
    left(Field::text("sorszam", "Sor. szám:").max(60));
    left(Field::text("kotes", "Kötés:").max(100));

    // The row resets to 0, so the right column starts at the top beside the left one; each column
    // counts its rows on its own.
    row = 0;
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    right(Field::memo("megj", "Megjegyzés:").max(1200));
    right(Field::text("eto", "ETO:").max(300).hint(kItemsHint));
    right(Field::text("tft", "Tft:").max(1000).hint(kItemsHint));
    right(Field::text("mt", "Mt.:").max(1000).hint(kItemsHint));
    {
        // Price and currency share one row under the "Ár:" label. The currency label is hidden,
        // the combo is capped at 90 pixels, and the price editor takes the stretch.
        QWidget* price = form_.add(Field::decimal("ar", "Ár:"));
        QWidget* currency = form_.add(Field::combo("pnem", QString(), codes::soundRecordingCurrencies()).max(10));
        currency->setMaximumWidth(90);
        form_.label(QStringLiteral("pnem"))->hide();
        auto* priceRow = new QHBoxLayout;
        priceRow->addWidget(price, 1);
        priceRow->addWidget(currency);
        grid->addWidget(form_.label(QStringLiteral("ar")), row, 2);
        grid->addLayout(priceRow, row++, 3);
    }
    right(Field::combo("tszo", "Műfaj:").max(1000));
    right(Field::text("isbn", "Azonosító szám:").max(200));
    right(Field::memo("tartmeg", "Tart. még:")
              .max(2500)
              .hint(QStringLiteral("Az ide írt címek kereshetővé válnak! #-el Elválasztójel: #")));
    {
        // The arrow button appends the author to "Utaló:" through appendReference.
        QWidget* references = form_.add(Field::text("utalo", "Utaló:").max(1000));
        auto* arrow = makeButton(QStringLiteral("--->"), QStringLiteral("btnReference"), this);
        connect(arrow, &QPushButton::clicked, this, &SoundRecordTab::appendReference);
        auto* referenceRow = new QHBoxLayout;
        referenceRow->addWidget(references, 1);
        referenceRow->addWidget(arrow);
        grid->addWidget(form_.label(QStringLiteral("utalo")), row, 2);
        grid->addLayout(referenceRow, row++, 3);
    }
    right(Field::combo("nyelv", "Nyelv:").max(40));
    // The stamp rows continue the right column from the row after "Nyelv:".
    addStampRows(form_, grid, row);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Every QPlainTextEdit under the tab at this point, megj and tartmeg included, gets a fixed
    // height of 52 pixels.
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setFixedHeight(52);
}

void SoundRecordTab::fillPickers()
{
    try {
        db::Connection& db = shared_.ctx.db;
        // Language and genre lists are reread from the database. An error is shown, and the refill
        // stops at the combo that failed.
        pickers::refill(form_.editor<QComboBox>(QStringLiteral("nyelv")), pickers::languages(db));
        pickers::refill(form_.editor<QComboBox>(QStringLiteral("tszo")), pickers::listOf(db, QStringLiteral("mufaj")));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

bool SoundRecordTab::eventFilter(QObject* watched, QEvent* event)
{
    // "Tart. még:" holds "#"-separated titles on one line: a line break would end up in the index.
    if (event->type() == QEvent::KeyPress && watched == form_.editor(QStringLiteral("tartmeg"))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // After the warning the key press is swallowed, so no line break is typed; other keys and
        // other editors go to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            shared_.ctx.dialogs.warning(messageForEnter());
            return true;
        }
    }
    return RecordTabBase::eventFilter(watched, event);
}

void SoundRecordTab::loadTitles()
{
    // A record that is not yet saved has an id of 0 or less. The grid is then disabled, so no
    // title can be entered before there is a record for it to belong to.
    const int id = shared_.recordId();
    titleGrid_->setEnabled(id > 0);
    try {
        // The rows of this record's id, in sorszam order.
        titles_.setSelect(QStringLiteral("select * from kcim where id = ? order by sorszam"), { id });
        titles_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void SoundRecordTab::recordShown()
{
    loadTitles();
}

void SoundRecordTab::newRecordStarted()
{
    loadTitles();
}

bool SoundRecordTab::save()
{
    // Read before saveRecord, so it tells whether the record had an id before this save.
    const bool isNew = shared_.recordId() <= 0;
    if (!saveRecord(RecordKind::soundRecording()))
        return false;
    // A record saved for the first time is shown as one hit; a record already stored keeps its
    // count.
    if (isNew)
        count_->setText(countText(1));
    // The titles are read again, so index rows written with the record show in the grid.
    loadTitles();
    emit scrollTop();
    return true;
}

void SoundRecordTab::duplicate()
{
    // Unsaved changes are dealt with first; when the librarian stays, nothing is copied.
    if (!mayLeaveRecord())
        return;
    QVariantMap values;
    // The values are taken before startNewRecord empties the form, then written over it, so they
    // win over the defaults it sets for any column they share.
    for (const QString& column : BookRecords::soundDuplicatedColumns())
        values.insert(column, form_.value(column));
    startNewRecord();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        form_.setValue(it.key(), it.value());
}

void SoundRecordTab::runCutter()
{
    try {
        // Looked up from the author and main-title text as typed. takeShelfMark puts a found mark
        // into the shelf-mark field.
        takeShelfMark(cutter::plainLookup(
            shared_.ctx.db, form_.text(QStringLiteral("szerzo")), form_.text(QStringLiteral("fc"))));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void SoundRecordTab::printCard()
{
    // The card is printed from the screen values, so unsaved edits appear on it.
    openSoundRecordingCard(shared_.ctx, shownRecord());
}

void SoundRecordTab::appendReference()
{
    // The author text is appended to the references already typed.
    form_.setValue(QStringLiteral("utalo"),
        BookRecords::appendReference(form_.text(QStringLiteral("utalo")), form_.text(QStringLiteral("szerzo"))));
}

void SoundRecordTab::reenter()
{
    // The pickers are refilled before the base clears the search field, so languages or genres
    // edited in another window show up.
    fillPickers();
    RecordTabBase::reenter();
}

} // namespace zentar::catalogue::book

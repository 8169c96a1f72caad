/*
 * Builds the book window's record tab from three parts: a search bar with ISBN import, network
 * search and exit; a two-column form of the konyv record's fields; and a row of record buttons
 * with the export progress bar. RecordTabBase supplies the search bar, the layout and the record
 * saving. This file adds the book fields, the publisher and subject pickers filled from the kiadok
 * and targyszo tables, the Cutter shelf mark, duplication and the card print. recordShown and
 * newRecordStarted adjust the pickers when a record appears or a new one begins. reenter refills
 * the pickers before the base class's own reentry.
 */
#include "catalogue/BookRecordTab.h"

#include "catalogue/CardEditor.h"

#include "catalogue/BookRecords.h"
#include "catalogue/CodeLists.h"
#include "catalogue/Cutter.h"
#include "catalogue/PickerLists.h"
#include "platform/CloseWindow.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

namespace {

using platform::Field;

// Shared by the Tft and Mt fields, which take several names separated by #.
const QString kAuthorsHint = QStringLiteral("Több szerző esetén #-el válassza el az adatokat egymástól!");

} // namespace

BookRecordTab::BookRecordTab(BookShared& shared, QWidget* parent)
    : RecordTabBase(shared, SearchStyle::book(shared.mode.docType), parent)
{
    auto* bar = buildSearchBar(QStringLiteral("Keresés"), QStringLiteral("<<"), QStringLiteral(">>"));
    auto* isbnImport = makeButton(QStringLiteral("ISBN Import"), QStringLiteral("btnIsbnImport"), this);
    connect(isbnImport, &QPushButton::clicked, this, &BookRecordTab::importIsbn);
    auto* exit = makeButton(QStringLiteral("Kilépés"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    auto* network = makeButton(QStringLiteral("Hálózati keresés"), QStringLiteral("btnNetworkSearch"), this,
        QStringLiteral("Másolt katalogizálás: keresés Z39.50 / SRU katalógusokban ISBN, szerző vagy cím szerint"));
    connect(network, &QPushButton::clicked, this, &BookRecordTab::searchNetworkDialog);
    bar->addWidget(isbnImport);
    bar->addWidget(network);
    bar->addWidget(exit);

    // Record buttons.
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSave"), this);
    auto* add = makeButton(QStringLiteral(" Új"), QStringLiteral("btnNew"), this);
    auto* copy = makeButton(QStringLiteral("Másol"), QStringLiteral("btnDuplicate"), this);
    auto* cutter = makeButton(QStringLiteral("Cutter"), QStringLiteral("btnCutter"), this);
    auto* import = makeButton(
        QStringLiteral("Import"), QStringLiteral("btnImport"), this, QStringLiteral("Hunmarc import MOKKA-ból"));
    auto* print = makeButton(QStringLiteral("Nyomtat"), QStringLiteral("btnPrint"), this);
    auto* exportButton = makeButton(QStringLiteral("Export"), QStringLiteral("btnExport"), this);
    // The bar shows a percentage from 0 to 100, which exportCatalogue sets while it runs.
    exportProgress_ = new QProgressBar(this);
    exportProgress_->setObjectName(QStringLiteral("exportProgress"));
    exportProgress_->setRange(0, 100);
    exportProgress_->setValue(0);
    connect(exportButton, &QPushButton::clicked, this, &BookRecordTab::exportCatalogue);
    connect(save_, &QPushButton::clicked, this, &BookRecordTab::save);
    connect(add, &QPushButton::clicked, this, &BookRecordTab::newRecord);
    connect(copy, &QPushButton::clicked, this, &BookRecordTab::duplicate);
    connect(cutter, &QPushButton::clicked, this, &BookRecordTab::runCutter);
    connect(import, &QPushButton::clicked, this, &BookRecordTab::importHunmarc);
    connect(print, &QPushButton::clicked, this, &BookRecordTab::printCard);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { save_, add, copy, cutter, import, print, exportButton })
        buttons->addWidget(b);
    exportProgress_->setMaximumWidth(320);
    buttons->addWidget(exportProgress_);
    buttons->addStretch();

    auto* grid = new QGridLayout;
    // The fields must exist before assemble lays out the grid, and before onLeave and fillPickers
    // look up editors by column name.
    buildFields(grid);

    assemble(bar, grid, buttons);
    // Leaving the author field runs the Cutter lookup only while the shelf mark (raktj) is empty
    // and an author is typed, so a shelf mark already there is not looked up again.
    form_.onLeave(QStringLiteral("szerzo"), [this] {
        if (form_.text(QStringLiteral("raktj")).isEmpty() && !form_.text(QStringLiteral("szerzo")).isEmpty())
            runCutter();
    });
    fillPickers();
}

// The catalogue card of the record as it stands on the screen, in a new card editor.
void BookRecordTab::printCard()
{
    openBookCard(shared_.ctx, shownRecord());
}

void BookRecordTab::buildFields(QGridLayout* grid)
{
    // Left column.
    int row = 0;
    // Each call takes the next grid row, starting in column 0. The publisher row below goes in
    // column 1, the editor column, with no label.
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("szakj", "Szakjelzet:").max(100));
    left(Field::text("raktj", "Raktári jelzet:").max(60).upper());
    left(Field::text("szerzo", "Szerző:").max(200));
    left(Field::text("kiegadat", "Kieg. adat:").max(200));
    left(Field::text("fc", "Főcím:").max(500));
    left(Field::text("ac", "Alcím:").max(500));
    left(Field::text("pc", "Párh. cím:").max(300));
    left(Field::text("pac", "Párh. alcím:").max(300));
    left(Field::text("szerad", "Szerz. adcsop.:").max(500));
    left(Field::text("kiadjel", "Kiadás jelzés:").max(100));
    left(Field::text("kiadas", "Kiadás:").max(200));

    // The picker row sits under Kiadás. recordShown hides it while a publication statement is
    // filled in.
    publisherRow_ = new QWidget(this);
    auto* publisherLayout = new QHBoxLayout(publisherRow_);
    publisherLayout->setContentsMargins(0, 0, 0, 0);
    publisherPicker_ = new QComboBox(publisherRow_);
    publisherPicker_->setObjectName(QStringLiteral("kiadoPicker"));
    publisherPicker_->setEditable(true);
    auto* listPublisher
        = makeButton(QStringLiteral("Listára ment"), QStringLiteral("btnPublisherToList"), publisherRow_);
    publisherLayout->addWidget(publisherPicker_, 1);
    publisherLayout->addWidget(listPublisher);
    grid->addWidget(publisherRow_, row++, 1);
    // Finishing an edit of the picker's text and choosing one of its items both copy the text into
    // kiadas.
    connect(publisherPicker_->lineEdit(), &QLineEdit::editingFinished, this, &BookRecordTab::takePublisher);
    connect(publisherPicker_, &QComboBox::activated, this, &BookRecordTab::takePublisher);
    connect(listPublisher, &QPushButton::clicked, this, &BookRecordTab::addPublisherToList);

    left(Field::text("kiadev", "Kiadási év:").max(20));
    left(Field::text("nyomda", "Nyomda:").max(200));
    left(Field::text("ter", "Terjedelem:").max(100));
    left(Field::text("sc1", "Sorozat cím:").max(400));
    left(Field::text("issn", "ISSN:").max(100));
    left(Field::text("sc2", "2. sor cím:").max(300));
    left(Field::text("sorszam", "Sorozat szám:").max(60));
    const int leftRows = row;

    // Right column.
    row = 0;
    // The right-hand fields use columns 2 and 3, with the row count starting again from 0.
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    right(Field::memo("megj", "Megjegyzés:").max(1200));
    right(Field::memo("tartmeg", "Tart. még:").max(2500).hint(QStringLiteral("Ide írja a kereshető címeket!")));
    right(Field::text("isbn", "ISBN:").max(200));
    right(Field::text("kotes", "Kötés:").max(100));
    {
        // Price and currency share one row: the Ár label goes in column 2, the price editor
        // stretches, and the currency editor is at most 70 pixels wide. The currency has no
        // caption, and its label is hidden.
        QWidget* price = form_.add(Field::decimal("ar", "Ár:"));
        QWidget* currency = form_.add(Field::text("pnem", QString()).max(10));
        currency->setMaximumWidth(70);
        auto* priceRow = new QHBoxLayout;
        priceRow->addWidget(price, 1);
        priceRow->addWidget(currency);
        grid->addWidget(form_.label(QStringLiteral("ar")), row, 2);
        grid->addLayout(priceRow, row++, 3);
        form_.label(QStringLiteral("pnem"))->hide();
    }
    right(Field::text("tmt", "TMT:").max(800));
    right(Field::text("kotet", "Kötet adatok:").max(800));
    right(Field::text("eto", "ETO:").max(300));
    right(Field::text("tft", "Tft:").max(1000).hint(kAuthorsHint));
    right(Field::text("mt", "Mt.:").max(1000).hint(kAuthorsHint));
    right(Field::text("tszo", "Tárgyszó:").max(1000));

    // The subject row has no label and sits in column 3 under Tárgyszó. The two pick buttons
    // append the chosen subject with "#" or " - " as the separator.
    auto* subjectRow = new QHBoxLayout;
    subjectPicker_ = new QComboBox(this);
    subjectPicker_->setObjectName(QStringLiteral("targyszoPicker"));
    subjectPicker_->setEditable(true);
    auto* pickHash = makeButton(QStringLiteral("Kiválaszt #"), QStringLiteral("btnPickSubjectHash"), this);
    auto* pickDash = makeButton(QStringLiteral("Kiválaszt -"), QStringLiteral("btnPickSubjectDash"), this);
    auto* listSubject = makeButton(QStringLiteral("Tárgyszólistára tesz"), QStringLiteral("btnSubjectToList"), this);
    subjectRow->addWidget(subjectPicker_, 1);
    for (QPushButton* b : { pickHash, pickDash, listSubject })
        subjectRow->addWidget(b);
    grid->addLayout(subjectRow, row++, 3);
    connect(pickHash, &QPushButton::clicked, this, [this] { pickSubject(QStringLiteral("#")); });
    connect(pickDash, &QPushButton::clicked, this, [this] { pickSubject(QStringLiteral(" - ")); });
    connect(listSubject, &QPushButton::clicked, this, &BookRecordTab::addSubjectToList);

    // The fixed list is the starting content; fillPickers refills the language combo from the
    // database.
    QStringList languages = codes::fixedLanguages();
    right(Field::combo("nyelv", "Nyelv:", languages).max(40));
    {
        QWidget* references = form_.add(Field::text("utalo", "Utaló:").max(1000));
        auto* arrow = makeButton(QStringLiteral("-->"), QStringLiteral("btnReference"), this);
        // The arrow appends the author typed to the Utaló field through
        // BookRecords::appendReference.
        connect(arrow, &QPushButton::clicked, this, &BookRecordTab::appendReference);
        auto* referenceRow = new QHBoxLayout;
        referenceRow->addWidget(references, 1);
        referenceRow->addWidget(arrow);
        grid->addWidget(form_.label(QStringLiteral("utalo")), row, 2);
        grid->addLayout(referenceRow, row++, 3);
    }
    right(Field::combo("irmufaj", "Irodalmi műfaj:", codes::literaryGenres()).max(60));
    // The stamp rows continue from the row the right-hand column reached.
    addStampRows(form_, grid, row);
    // Only the editor columns, 1 and 3, stretch, so the label columns stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Every memo editor among the tab's children at this point, megj and tartmeg included, is 52
    // pixels high.
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setFixedHeight(52);
    Q_UNUSED(leftRows);

    // The mode's disabled columns are switched off only after every field exists. The ISBN caption
    // also comes from the mode.
    for (const QString& column : shared_.mode.disabledColumns)
        form_.setFieldEnabled(column, false);
    form_.label(QStringLiteral("isbn"))->setText(shared_.mode.isbnCaption);
}

void BookRecordTab::fillPickers()
{
    // All three refills share one try, so a failing query shows its error and leaves the pickers
    // after it unfilled.
    try {
        db::Connection& db = shared_.ctx.db;
        using pickers::nonEmpty;
        using pickers::refill;
        refill(form_.editor<QComboBox>(QStringLiteral("nyelv")), pickers::languages(db));
        refill(publisherPicker_,
            nonEmpty(db, QStringLiteral("select kiado from kiadok order by kiado"), QStringLiteral("kiado")));
        refill(subjectPicker_,
            nonEmpty(
                db, QStringLiteral("select targyszo from targyszo order by targyszo"), QStringLiteral("targyszo")));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void BookRecordTab::recordShown()
{
    // The publisher picker is offered only while Kiadás is empty.
    publisherRow_->setVisible(form_.text(QStringLiteral("kiadas")).isEmpty());
}

void BookRecordTab::newRecordStarted()
{
    // A new record hides the count, gets the default book currency in pnem, and starts with both
    // pickers cleared and the publisher row shown.
    count_->hide();
    shared_.records.setValue(QStringLiteral("pnem"), codes::DefaultBookCurrency);
    subjectPicker_->setCurrentIndex(-1);
    subjectPicker_->clearEditText();
    publisherPicker_->setCurrentIndex(-1);
    publisherPicker_->clearEditText();
    publisherRow_->show();
}

bool BookRecordTab::save()
{
    // A main title made only of spaces counts as missing. The focus goes to Főcím and nothing is
    // saved.
    if (form_.text(QStringLiteral("fc")).trimmed().isEmpty()) {
        shared_.ctx.dialogs.warning(BookRecords::titleRequiredMessage());
        form_.focus(QStringLiteral("fc"));
        return false;
    }
    if (!saveRecord(RecordKind::book()))
        return false;
    // scrollTop is emitted only after a successful save.
    emit scrollTop();
    return true;
}

void BookRecordTab::duplicate()
{
    QVariantMap values;
    // Only the columns BookRecords names are copied, taken from the screen with any unsaved edits.
    // The language goes to duplicate separately, as text.
    for (const QString& column : BookRecords::duplicatedColumns())
        values.insert(column, form_.value(column));
    try {
        const int id = BookRecords(shared_.session).duplicate(values, form_.text(QStringLiteral("nyelv")));
        // The search text is cleared and the set is reopened on the new id, so the duplicate
        // becomes the record shown.
        searchText_->clear();
        shared_.records.setSelect(QStringLiteral("select * from konyv where id = ?"), { id });
        shared_.records.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void BookRecordTab::runCutter()
{
    try {
        // The lookup uses the author and main title as typed, and takeShelfMark takes its result.
        takeShelfMark(cutter::codedLookup(
            shared_.ctx.db, form_.text(QStringLiteral("szerzo")), form_.text(QStringLiteral("fc"))));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void BookRecordTab::appendReference()
{
    form_.setValue(QStringLiteral("utalo"),
        BookRecords::appendReference(form_.text(QStringLiteral("utalo")), form_.text(QStringLiteral("szerzo"))));
}

void BookRecordTab::pickSubject(const QString& separator)
{
    const QString picked = subjectPicker_->currentText();
    // An empty picker text leaves Tárgyszó as it is.
    if (picked.isEmpty())
        return;
    form_.setValue(
        QStringLiteral("tszo"), BookRecords::appendSubject(form_.text(QStringLiteral("tszo")), picked, separator));
}

void BookRecordTab::addSubjectToList()
{
    try {
        const QString text = subjectPicker_->currentText();
        // The picker gets the item only when addSubject returns true; otherwise the list stays as
        // it is.
        if (BookRecords(shared_.session).addSubject(text))
            subjectPicker_->addItem(text);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void BookRecordTab::addPublisherToList()
{
    try {
        const QString text = publisherPicker_->currentText();
        // As with subjects, the item is added to the picker only when addPublisher returns true.
        if (BookRecords(shared_.session).addPublisher(text))
            publisherPicker_->addItem(text);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void BookRecordTab::takePublisher()
{
    // An empty picker leaves the publication statement as typed.
    const QString text = publisherPicker_->currentText();
    // Text equal to the current Kiadás is not written again.
    if (!text.isEmpty() && text != form_.text(QStringLiteral("kiadas")))
        form_.setValue(QStringLiteral("kiadas"), text);
}

void BookRecordTab::reenter()
{
    // Refilling first lets subjects and publishers added in other windows appear in the pickers.
    fillPickers();
    RecordTabBase::reenter();
}

} // namespace zentar::catalogue::book

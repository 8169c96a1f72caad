/*
 * Window of the lending register: an entry tab whose form edits the inherited row set's current
 * row, and a list tab over the same table. The constructor sets the row set's write statements,
 * builds both tabs, connects the list's signals and then calls reopen to load workingYear_. New
 * entries start in workingYear_. A barcode search fills read-only author and title fields for
 * books, and save writes through writeEntry while keeping those fields. The navigator and the list
 * tab both pass through keepChanges before leaving an unsaved entry.
 */
#include "ill/LendingWindow.h"

#include "db/DateText.h"
#include "db/Statements.h"
#include "ill/InterLibrary.h"
#include "ill/RegisterListTab.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RecordNavigator.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::ill {

using platform::Field;
using platform::GridColumn;

LendingWindow::LendingWindow(platform::AppContext& context, QWidget* parent)
    : EntryWindow(context, LendingTable, parent)
    , workingYear_(yearOf(context.today()))
{
    setObjectName(QStringLiteral("illLendingWindow"));
    setWindowTitle(QStringLiteral("Könyvtárközi kölcsönzés más könyvtár olvasójának"));
    rows_.setInsertSql(db::insertStatement(LendingTable, lendingColumns()));
    // The update matches the entry by its old ev, which updateStatement keys on, and by the old
    // sorszam added here, so both parts of the number locate the row.
    rows_.setUpdateSql(db::updateStatement(LendingTable, lendingColumns(), QStringLiteral("ev"))
        + QStringLiteral(" and sorszam=:old_sorszam"));
    // The delete uses the same old ev and sorszam pair as the update.
    rows_.setDeleteSql(QStringLiteral("delete from kvkozi1 where ev=:old_ev and sorszam=:old_sorszam"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(buildEntryTab(), QStringLiteral("Nyilvántartás"));
    list_ = new RegisterListTab(context_,
        { LendingTable,
            { GridColumn(QStringLiteral("vonalkod"), QStringLiteral("Vonalkód"), 100),
                GridColumn(QStringLiteral("doktipus"), QStringLiteral("Dok. típus"), 90),
                GridColumn(QStringLiteral("kvtar"), QStringLiteral("Könyvtár neve"), 110),
                GridColumn(QStringLiteral("kerdatum"), QStringLiteral("Kér. dátum"), 85),
                GridColumn(QStringLiteral("kolcsdatum"), QStringLiteral("Kölcsönzés"), 85),
                GridColumn(QStringLiteral("lejardatum"), QStringLiteral("Lejárat"), 85),
                GridColumn(QStringLiteral("megj"), QStringLiteral("Megjegyzés"), 160),
                GridColumn(QStringLiteral("fizetve"), QStringLiteral("Fizetve"), 70),
                GridColumn(QStringLiteral("kvtaros"), QStringLiteral("Könyvtáros"), 120) },
            QStringLiteral("3 évnél régebbi törlése"), QStringLiteral("Kilépés"),
            QStringLiteral("Könyvtárközi kölcsönzés más könyvtár olvasójának") },
        tabs_);
    tabs_->addTab(list_, QStringLiteral("Lista"));
    // The list tab runs keepChanges through this hook, so unsaved entry edits are dealt with
    // before it goes ahead.
    list_->canChange = [this] { return keepChanges(); };
    // After old entries are deleted the year is read again, so the row set holds no removed rows.
    connect(list_, &RegisterListTab::entriesDeleted, this, &LendingWindow::reopen);
    connect(list_, &RegisterListTab::exitRequested, this, [this] { platform::closeWindow(this); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    // reopen runs last, after buildEntryTab (called within addTab above) has created navigator_
    // and save_, because openYear updates the navigator.
    reopen();
}

QWidget* LendingWindow::buildEntryTab()
{
    auto* page = new QWidget(this);
    auto* fields = new QFormLayout;
    // The partner codes are read once, when the tab is built; codes added later show only in a new
    // window.
    form_.addRows(fields,
        { Field::text(QStringLiteral("ev"), QStringLiteral("Év:")).readonly(),
            Field::number(QStringLiteral("sorszam"), QStringLiteral("Sorszám:")).readonly(),
            Field::combo(QStringLiteral("kvtar"), QStringLiteral("Könyvtár:"), partnerLibraries(context_.db)).max(20),
            Field::combo(QStringLiteral("doktipus"), QStringLiteral("Dokumentum típus:"), lendingDocumentTypes())
                .max(20) });

    // The barcode with its search, and what the search found.
    auto* barcode = form_.add(Field::text(QStringLiteral("vonalkod"), QStringLiteral("Vonalkód:")).max(40));
    auto* find = platform::makeButton(QStringLiteral("Keresés"), QStringLiteral("btnFindDocument"), page,
        QStringLiteral("A dokumentum adatainak keresése"));
    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcode, 1);
    barcodeRow->addWidget(find);
    fields->addRow(form_.label(QStringLiteral("vonalkod")), barcodeRow);
    author_ = new QLineEdit(page);
    author_->setObjectName(QStringLiteral("foundSzerzo"));
    author_->setReadOnly(true);
    title_ = new QLineEdit(page);
    title_->setObjectName(QStringLiteral("foundCim"));
    title_->setReadOnly(true);
    fields->addRow(QStringLiteral("Szerző:"), author_);
    fields->addRow(QStringLiteral("Cím:"), title_);

    // The dates are kept as text; the month statistics compare kerdatum as text as well.
    form_.addRows(fields,
        { Field::date(QStringLiteral("kerdatum"), QStringLiteral("Kérés dátuma:")).asText(),
            Field::date(QStringLiteral("kolcsdatum"), QStringLiteral("Kölcsönzés dátuma:")).asText(),
            Field::date(QStringLiteral("lejardatum"), QStringLiteral("Lejárat dátuma:")).asText(),
            Field::check(QStringLiteral("teljesitve"), QStringLiteral("Teljesítve:")).checkValues(Yes, No),
            Field::check(QStringLiteral("vissza"), QStringLiteral("Visszaérkezett:")).checkValues(Yes, No),
            Field::combo(QStringLiteral("forma"), QStringLiteral("Forma:"), deliveryForms()).max(20),
            Field::text(QStringLiteral("megj"), QStringLiteral("Megjegyzés:")).max(200),
            Field::text(QStringLiteral("fizetve"), QStringLiteral("Fizetve:")).max(9) });

    navigator_ = new platform::RecordNavigator(rows_, QStringLiteral("entry"), page);
    navigator_->canLeave = [this] { return keepChanges(); };
    auto* newButton = platform::makeButton(QStringLiteral(" Új"), QStringLiteral("btnNew"), page);
    save_ = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSave"), page);
    auto* exit = platform::makeButton(QStringLiteral("Kilép"), QStringLiteral("btnExit"), page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(navigator_);
    buttons->addStretch(1);
    buttons->addWidget(newButton);
    buttons->addWidget(save_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(find, &QPushButton::clicked, this, &LendingWindow::findDocument);
    // Pressing Enter in the barcode field also searches; the cast relies on form_.add returning a
    // QLineEdit for a text field.
    connect(static_cast<QLineEdit*>(barcode), &QLineEdit::returnPressed, this, &LendingWindow::findDocument);
    connect(newButton, &QPushButton::clicked, this, &LendingWindow::newEntry);
    connect(save_, &QPushButton::clicked, this, &LendingWindow::save);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    // This only enables the button; it is disabled again by writeEntry and reset on every load.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
    // Another entry shown: the search result of the one before goes.
    connect(&form_, &platform::DataForm::loaded, this, [this] {
        clearDocument();
        // After a load, save is enabled exactly when there is an entry, the same condition
        // hasEntry uses.
        save_->setEnabled(rows_.isEditing() || rows_.currentIndex() >= 0);
    });
    return page;
}

void LendingWindow::reopen()
{
    openYear(workingYear_);
}

void LendingWindow::clearDocument()
{
    author_->clear();
    title_->clear();
}

void LendingWindow::findDocument()
{
    // Only an exact "Könyv" type searches; any other type returns without touching the author and
    // title fields.
    if (form_.text(QStringLiteral("doktipus")) != QStringLiteral("Könyv"))
        return;
    try {
        const auto book = bookByBarcode(context_.db, form_.text(QStringLiteral("vonalkod")));
        // A barcode that finds nothing clears both fields.
        author_->setText(book ? book->author : QString());
        title_->setText(book ? book->title : QString());
        // Putting the cursor at 0 shows the start of a long author or title.
        author_->setCursorPosition(0);
        title_->setCursorPosition(0);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void LendingWindow::newEntry()
{
    // When the question is cancelled, or the save fails, the current entry stays as it is.
    if (!keepChanges())
        return;
    tabs_->setCurrentIndex(0);
    rows_.append();
    // Defaults for a new entry: the working year, both flags No, and today as the loan date in
    // display form.
    rows_.setValue(QStringLiteral("ev"), workingYear_);
    rows_.setValue(QStringLiteral("teljesitve"), No);
    rows_.setValue(QStringLiteral("vissza"), No);
    rows_.setValue(QStringLiteral("kolcsdatum"), db::datetext::display(context_.today()));
    // Save is enabled before anything is typed, so an entry with only its defaults can still be
    // saved.
    save_->setEnabled(true);
    navigator_->update();
    form_.focus(QStringLiteral("kvtar"));
}

bool LendingWindow::save()
{
    // There is nothing to write when no row is current and none is being edited.
    if (!hasEntry())
        return false;
    // What the searches found for this entry stays in view after saving it.
    const QString author = author_->text();
    const QString title = title_->text();
    if (!writeEntry(workingYear_))
        return false;
    author_->setText(author);
    title_->setText(title);
    return true;
}

} // namespace zentar::ill

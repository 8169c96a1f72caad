/*
 * Runs the request register window. An entry tab edits kvkozi2 through the inherited row set and
 * form, and the shared list tab works on the same table. The entry tab walks the working year's
 * rows with a navigator and can search them by title. It looks up a reader by barcode into three
 * display-only fields, writes entries, and mails the reader an arrival notice. The navigator, new
 * entries, title searches made with other edits, and the list tab's deletions all ask keepChanges
 * first. After the list tab deletes entries, reopen reads this year's rows again.
 */
#include "ill/RequestWindow.h"

#include "db/DateText.h"
#include "db/Like.h"
#include "db/Statements.h"
#include "ill/ArrivalMail.h"
#include "ill/InterLibrary.h"
#include "ill/RegisterListTab.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RecordNavigator.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace zentar::ill {

using platform::Field;
using platform::GridColumn;

RequestWindow::RequestWindow(platform::AppContext& context, QWidget* parent)
    : EntryWindow(context, RequestTable, parent)
{
    setObjectName(QStringLiteral("illRequestWindow"));
    setWindowTitle(QStringLiteral("Könyvtárközi kérelem; kapott dokumentum kölcsönzése olvasónak"));
    rows_.setInsertSql(db::insertStatement(RequestTable, requestColumns()));
    // Updates match on the row's old year through the generated key clause and on its old sequence
    // number, which is appended here. The delete statement uses the same pair.
    rows_.setUpdateSql(db::updateStatement(RequestTable, requestColumns(), QStringLiteral("ev"))
        + QStringLiteral(" and sorszam=:old_sorszam"));
    rows_.setDeleteSql(QStringLiteral("delete from kvkozi2 where ev=:old_ev and sorszam=:old_sorszam"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(buildEntryTab(), QStringLiteral("Szerkesztés"));
    list_ = new RegisterListTab(context_,
        { RequestTable,
            { GridColumn(QStringLiteral("szerzo"), QStringLiteral("Szerző"), 140),
                GridColumn(QStringLiteral("cim"), QStringLiteral("Cím"), 200),
                GridColumn(QStringLiteral("olvkod"), QStringLiteral("Olvasó"), 90),
                GridColumn(QStringLiteral("kvtar"), QStringLiteral("Könyvtár"), 100),
                GridColumn(QStringLiteral("doktipus"), QStringLiteral("Dok. típus"), 90),
                GridColumn(QStringLiteral("kerdatum"), QStringLiteral("Kér. dátum"), 85),
                GridColumn(QStringLiteral("vissza1"), QStringLiteral("Vissza"), 85) },
            QStringLiteral("3 évnél régebbi adatok törlése"), QStringLiteral("Kilép"),
            QStringLiteral("Könyvtárközi kérelem; kapott dokumentum kölcsönzése olvasónak") },
        tabs_);
    tabs_->addTab(list_, QStringLiteral("Lista"));
    // A deletion on the list tab could remove the entry being edited, so unsaved edits are settled
    // first.
    list_->canChange = [this] { return keepChanges(); };
    connect(list_, &RegisterListTab::entriesDeleted, this, &RequestWindow::reopen);
    connect(list_, &RegisterListTab::exitRequested, this, [this] { platform::closeWindow(this); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);

    // Loads the current year's rows before the window is first shown.
    reopen();
}

QWidget* RequestWindow::buildEntryTab()
{
    auto* page = new QWidget(this);
    auto* fields = new QFormLayout;
    form_.addRows(fields,
        { Field::text(QStringLiteral("ev"), QStringLiteral("Év:")).readonly(),
            Field::number(QStringLiteral("sorszam"), QStringLiteral("Sorszám: ")).readonly(),
            Field::combo(QStringLiteral("doktipus"), QStringLiteral("Dokumentum típus:"), requestDocumentTypes())
                .max(20),
            Field::text(QStringLiteral("szerzo"), QStringLiteral("Szerző: ")).max(50) });
    auto* title = form_.add(Field::text(QStringLiteral("cim"), QStringLiteral("Cím: ")).max(60));
    auto* findTitleButton = platform::makeButton(
        QStringLiteral("  Keresés"), QStringLiteral("btnFindTitle"), page, QStringLiteral("Keresés a mű címe alapján"));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    titleRow->addWidget(findTitleButton);
    fields->addRow(form_.label(QStringLiteral("cim")), titleRow);
    // "forma" stores the position of the chosen item in deliveryForms, not its text. The two check
    // boxes store Yes or No, and the dates are stored as text.
    form_.addRows(fields,
        { Field::combo(QStringLiteral("kvtar"), QStringLiteral("Könyvtár:"), partnerLibraries(context_.db)).max(20),
            Field::date(QStringLiteral("kerdatum"), QStringLiteral("Kérelem dátuma: ")).asText(),
            Field::check(QStringLiteral("megjott"), QStringLiteral("Megérkezett:")).checkValues(Yes, No),
            Field::date(QStringLiteral("lejardatum"), QStringLiteral("Lejárat dátuma:")).asText(),
            Field::check(QStringLiteral("vissza2"), QStringLiteral("Visszaküldve:")).checkValues(Yes, No),
            Field::text(QStringLiteral("fizetve"), QStringLiteral("Fizetve:")).max(9),
            Field::text(QStringLiteral("megj"), QStringLiteral("Megjegyzés: ")).max(200),
            Field::combo(QStringLiteral("forma"), QStringLiteral("Dokumentum forma:"), deliveryForms())
                .storesPosition() });

    // The reader who asked for the document.
    auto* readerBox = new QGroupBox(QStringLiteral("Olvasó"), page);
    auto* readerFields = new QFormLayout(readerBox);
    auto* barcode = form_.add(Field::text(QStringLiteral("olvkod"), QStringLiteral("Olvasó vonalkódja: ")).max(40));
    auto* findReaderButton = platform::makeButton(QStringLiteral("Keresés"), QStringLiteral("btnFindReader"), readerBox,
        QStringLiteral("Olvasó keresése vonalkód alapján"));
    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcode, 1);
    barcodeRow->addWidget(findReaderButton);
    readerFields->addRow(form_.label(QStringLiteral("olvkod")), barcodeRow);
    form_.addRows(readerFields,
        { Field::date(QStringLiteral("kolcsdatum"), QStringLiteral("Kölcsönzés dátuma:")).asText(),
            Field::date(QStringLiteral("vissza1"), QStringLiteral("Visszahozatal dátuma:")).asText() });
    // The reader's name, address and phone are not form fields. They are never written to kvkozi2,
    // and only findReader fills them.
    auto readOnlyLine = [readerBox](const char* name) {
        auto* edit = new QLineEdit(readerBox);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    readerName_ = readOnlyLine("readerName");
    readerAddress_ = readOnlyLine("readerAddress");
    readerPhone_ = readOnlyLine("readerPhone");
    readerFields->addRow(QStringLiteral("Olvasó neve: "), readerName_);
    readerFields->addRow(QStringLiteral("Lakcíme: "), readerAddress_);
    readerFields->addRow(QStringLiteral("Telefonszáma:"), readerPhone_);

    navigator_ = new platform::RecordNavigator(rows_, QStringLiteral("entry"), page);
    // Asked before moving to another row, so unsaved edits are settled first.
    navigator_->canLeave = [this] { return keepChanges(); };
    auto* newButton = platform::makeButton(QStringLiteral(" Új tétel"), QStringLiteral("btnNew"), page);
    save_ = platform::makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSave"), page);
    auto* deleteButton = platform::makeButton(QStringLiteral(" &Törlés"), QStringLiteral("btnDeleteEntry"), page);
    auto* exit = platform::makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("btnExit"), page);
    auto* mail = platform::makeButton(QStringLiteral("  E-mail"), QStringLiteral("btnEmail"), page,
        QStringLiteral("Értesítés küldése olvasónak a dokumentum megérkeztéről"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(navigator_);
    buttons->addStretch(1);
    for (QPushButton* b : { newButton, save_, deleteButton, mail, exit })
        buttons->addWidget(b);

    auto* columns = new QHBoxLayout;
    columns->addLayout(fields, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(readerBox);
    right->addStretch(1);
    columns->addLayout(right, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(findTitleButton, &QPushButton::clicked, this, &RequestWindow::findTitle);
    connect(findReaderButton, &QPushButton::clicked, this, &RequestWindow::findReader);
    // A scanner ends the barcode with Enter.
    connect(static_cast<QLineEdit*>(barcode), &QLineEdit::returnPressed, this, &RequestWindow::findReader);
    connect(newButton, &QPushButton::clicked, this, &RequestWindow::newEntry);
    connect(save_, &QPushButton::clicked, this, &RequestWindow::save);
    connect(deleteButton, &QPushButton::clicked, this, &RequestWindow::remove);
    connect(mail, &QPushButton::clicked, this, &RequestWindow::sendNotice);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    // Save turns on with the first edit. This handler never turns it off; only the loaded handler
    // does that.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
    // Another entry shown: the reader details of the one before go.
    connect(&form_, &platform::DataForm::loaded, this, [this] {
        clearReader();
        // Save is available whenever a row is loaded and off when hasEntry reports none, for
        // example for an empty year.
        save_->setEnabled(hasEntry());
    });
    return page;
}

void RequestWindow::clearReader()
{
    readerName_->clear();
    readerAddress_->clear();
    readerPhone_->clear();
}

void RequestWindow::reopen()
{
    openYear(yearOf(context_.today()));
}

void RequestWindow::findTitle()
{
    // Only the first 40 characters of the trimmed title are searched, so a 55-character title is
    // matched by its first 40.
    const QString typed = form_.text(QStringLiteral("cim")).trimmed().left(40);
    // The title typed for the search is no change of the entry shown; anything else typed is.
    const QStringList changed = form_.changedColumns();
    // If only "Cím" was edited, changedColumns returns ["cim"] and the search runs without a
    // question. If "szerzo" was edited as well, keepChanges decides.
    const bool onlySearchText = changed.isEmpty() || changed == QStringList { QStringLiteral("cim") };
    if (!onlySearchText && !keepChanges())
        return;
    const db::TextMatch match = db::matchText(QStringLiteral("cim"), typed, db::Match::Prefix);
    try {
        // Counting first means that a miss only shows a message and leaves the current row set and
        // row untouched.
        const int hits
            = context_.db.scalar(QStringLiteral("select count(*) from kvkozi2 where ") + match.sql, { match.value })
                  .toInt();
        if (hits == 0) {
            context_.dialogs.information(QStringLiteral("Nincs ilyen című tétel!"));
            return;
        }
        // A hit replaces the row set, so the navigator then walks every year's matching entries in
        // year and sequence order, not just the working year. reopen reads the working year again.
        rows_.setSelect(
            QStringLiteral("select * from kvkozi2 where ") + match.sql + QStringLiteral(" order by ev, sorszam"),
            { match.value });
        rows_.open();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return;
    }
    // Positioning and loading happen only when the open above succeeded.
    rows_.first();
    form_.load();
    navigator_->update();
}

void RequestWindow::findReader()
{
    if (!hasEntry())
        return;
    std::optional<Reader> reader;
    try {
        reader = readerByBarcode(context_.db, form_.text(QStringLiteral("olvkod")));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return;
    }
    // The fields are cleared before the result is checked, so a failed lookup never leaves the
    // previous reader's details in view.
    clearReader();
    if (!reader) {
        context_.dialogs.warning(QStringLiteral("Az olvasó nem található az adatbázisban!"));
        return;
    }
    readerName_->setText(reader->name);
    readerAddress_->setText(reader->address());
    readerPhone_->setText(reader->phone);
    // Scrolls each field back to its start so that long values show their beginning.
    for (QLineEdit* edit : { readerName_, readerAddress_, readerPhone_ })
        edit->setCursorPosition(0);
    // datesAfterReaderFound receives the loan and return date texts together with today's date.
    // Only a date it changed is written back into the form.
    const ReaderDates before { form_.text(QStringLiteral("kolcsdatum")), form_.text(QStringLiteral("vissza1")) };
    const ReaderDates after = datesAfterReaderFound(before, context_.today());
    if (after.loan != before.loan)
        form_.setValue(QStringLiteral("kolcsdatum"), after.loan);
    if (after.returned != before.returned)
        form_.setValue(QStringLiteral("vissza1"), after.returned);
    // Save is enabled even if neither date changed.
    save_->setEnabled(true);
}

void RequestWindow::newEntry()
{
    if (!keepChanges())
        return;
    // New entries are edited on the first tab, so that tab is brought forward even when the call
    // comes from the list.
    tabs_->setCurrentIndex(0);
    // The defaults are this year, not returned, not arrived, and today's date in display form as
    // the request date.
    rows_.append();
    rows_.setValue(QStringLiteral("ev"), yearOf(context_.today()));
    rows_.setValue(QStringLiteral("vissza2"), No);
    rows_.setValue(QStringLiteral("megjott"), No);
    rows_.setValue(QStringLiteral("kerdatum"), db::datetext::display(context_.today()));
    // The appended row is not yet saved, so Save is enabled before any edit.
    save_->setEnabled(true);
    navigator_->update();
    form_.focus(QStringLiteral("doktipus"));
}

bool RequestWindow::save()
{
    if (!hasEntry())
        return false;
    // What the searches found for this entry stays in view after saving it.
    const QString name = readerName_->text();
    const QString address = readerAddress_->text();
    const QString phone = readerPhone_->text();
    // The callback handed to writeEntry only fills in forma. A blank or all-space value becomes
    // position 0, the first item of deliveryForms.
    const bool written = writeEntry(yearOf(context_.today()), [this] {
        // No form chosen: the original.
        if (rows_.value(QStringLiteral("forma")).toString().trimmed().isEmpty())
            rows_.setValue(QStringLiteral("forma"), QStringLiteral("0"));
    });
    if (!written)
        return false;
    readerName_->setText(name);
    readerAddress_->setText(address);
    readerPhone_->setText(phone);
    return true;
}

void RequestWindow::remove()
{
    // An appended row that was never saved is dropped without a confirmation or any database
    // access, and the view returns to the last row.
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        rows_.last();
        form_.load();
        navigator_->update();
        return;
    }
    // Without a current row there is nothing to delete.
    if (rows_.currentIndex() < 0)
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    try {
        rows_.remove();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return;
    }
    // After the delete, the form shows whichever row the row set moved to.
    form_.load();
    navigator_->update();
}

void RequestWindow::sendNotice()
{
    if (!hasEntry())
        return;
    // The barcode is trimmed, and a blank one stops the method before any database work.
    const QString code = form_.text(QStringLiteral("olvkod")).trimmed();
    if (code.isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Adja meg az olvasó vonalkódját!"));
        return;
    }
    try {
        const auto reader = readerByBarcode(context_.db, code);
        if (!reader) {
            context_.dialogs.warning(QStringLiteral("Az olvasó nem található az adatbázisban!"));
            return;
        }
        if (reader->email.isEmpty()) {
            context_.dialogs.warning(QStringLiteral("Az olvasónak nincs e-mail címe!"));
            return;
        }
        // The sending library's name is read at every send as the first kvtnev value in konyvtar.
        const QString library = context_.db.scalar(QStringLiteral("select first 1 kvtnev from konyvtar")).toString();
        const ArrivalNotice notice
            = arrivalNotice(*reader, form_.text(QStringLiteral("szerzo")), form_.text(QStringLiteral("cim")), library);
        // The confirmation names the address the notice went to. A false return shows nothing
        // here.
        if (sendArrivalNotice(context_, notice))
            context_.dialogs.information(QStringLiteral("Az értesítés elküldve: %1").arg(notice.to));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    } catch (const std::exception& e) {
        context_.dialogs.error(QString::fromUtf8(e.what()));
    }
}

} // namespace zentar::ill

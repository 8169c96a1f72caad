/*
 * Defines the entry tab, which binds a DataForm to a RowSet over desid, and the window that hosts
 * it. Every action that would move away from the shown entry (new entry, search, the arrows,
 * closing the window) first goes through keepChanges. keepChanges asks about unsaved edits,
 * cancels any edit still pending and reloads the form. isNew_ marks an appended entry that has not
 * yet been stored, so save writes it even when the row set reports no edit. The Save button is
 * enabled on a new entry, on a change and on a shown row, and disabled after a save or a discard.
 * The window holds the entry, list and archive tabs, opens on a blank new entry and asks only the
 * entry tab before closing.
 */
#include "acquisition/DesiderataWindow.h"

#include "acquisition/Desiderata.h"
#include "acquisition/DesiderataListTabs.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/DataForm.h"
#include "platform/UnsavedChanges.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::acquisition {

using platform::Field;
using platform::makeButton;

DesiderataEntryTab::DesiderataEntryTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("entryTab"));
    desiderata::setStatements(rows_);

    // The search panel: typed text, the criterion, the search and the two arrows.
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    // 40 is also the length that desiderata::search keeps.
    searchText_->setMaxLength(40);
    searchBy_ = new QComboBox(this);
    searchBy_->setObjectName(QStringLiteral("searchBy"));
    searchBy_->addItems({ QStringLiteral("Szerző szerint"), QStringLiteral("Cím szerint") });
    auto* find = makeButton(QStringLiteral(" Keresé&s"), QStringLiteral("btnSearch"), this);
    auto* previous = makeButton(QString(), QStringLiteral("btnPrevious"), this, QStringLiteral("Előző"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto* next = makeButton(QString(), QStringLiteral("btnNext"), this, QStringLiteral("Következő"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(searchText_, &QLineEdit::returnPressed, this, &DesiderataEntryTab::search);
    connect(find, &QPushButton::clicked, this, &DesiderataEntryTab::search);
    // The arrows pass the direction to step, which checks for unsaved changes before moving.
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    searchRow->addWidget(searchText_, 1);
    searchRow->addWidget(searchBy_);
    searchRow->addWidget(find);
    searchRow->addWidget(previous);
    searchRow->addWidget(next);

    form_ = new platform::DataForm(rows_, this);
    auto* fields = new QFormLayout;
    // The empty first item allows "no location". If the table cannot be read, the error is shown
    // and the combo offers only that empty item.
    QStringList locations { QString() };
    try {
        locations << desiderata::locations(ctx_.db);
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
    form_->addRows(fields,
        {
            Field::combo("doktipus", "Dokumentum típus:", desiderata::kinds()).fixedList(),
            Field::text("szerzo", "Szerző:").max(200),
            Field::text("cim", "Cím:").max(500),
            Field::text("kiado", "Kiadó:").max(200),
            Field::text("kiadev", "Kiadási év:").max(20),
            Field::combo("beszhely", "Beszerzési hely:", desiderata::purchasePlaces()).max(100),
            Field::memo("megj", "Megjegyzés:").max(500),
            Field::date("datum", "Dátum:"),
            Field::combo("lhely", "Lelőhely:", locations).fixedList(),
            Field::combo("statusz", "Státusz:", QStringList { QString() } + desiderata::loanStatuses()).fixedList(),
            Field::number("db", "Darab:"),
            Field::decimal("ar", "Ár:"),
        });

    auto* add = makeButton(QStringLiteral("Új &adat"), QStringLiteral("btnNew"), this);
    save_ = makeButton(QStringLiteral("  &Mentés"), QStringLiteral("btnSave"), this);
    auto* del = makeButton(QStringLiteral("&Törlés"), QStringLiteral("btnDelete"), this);
    auto* exit = makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("btnExit"), this);
    save_->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &DesiderataEntryTab::newEntry);
    connect(save_, &QPushButton::clicked, this, &DesiderataEntryTab::save);
    connect(del, &QPushButton::clicked, this, &DesiderataEntryTab::remove);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    // This only enables the button; save, remove and shown disable it.
    connect(form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { add, save_, del })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);

    // Opening on key -1 gives the form the desid columns and an empty set before any search.
    rows_.setSelect(QStringLiteral("select * from desid where id = ?"), { -1 });
    try {
        rows_.open();
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
    }
}

bool DesiderataEntryTab::keepChanges()
{
    // The platform helper offers save as the way to keep the edits. A false result means the user
    // stays on the entry.
    if (!platform::keepChanges(ctx_.dialogs, form_->isModified(), [this] { return save(); }))
        return false;
    // This drops an edit still pending in the row set, such as an append from newEntry that was
    // never typed into.
    if (rows_.isEditing())
        rows_.cancel();
    form_->load();
    return true;
}

void DesiderataEntryTab::newEntry()
{
    if (!keepChanges())
        return;
    // The row is appended before the defaults are set, so that date and kind land on the new row.
    rows_.append();
    searchText_->clear();
    rows_.setValue(QStringLiteral("datum"), ctx_.today());
    rows_.setValue(QStringLiteral("doktipus"), desiderata::kinds().first());
    isNew_ = true;
    save_->setEnabled(true);
    form_->focus(QStringLiteral("szerzo"));
}

bool DesiderataEntryTab::save()
{
    QString error;
    // writeBack copies the form into the row set; a field it rejects comes back as the error text.
    if (!form_->writeBack(&error)) {
        ctx_.dialogs.warning(error);
        return false;
    }
    // Nothing is pending and the entry is not new, so there is nothing to write; the button is
    // simply disabled.
    if (!rows_.isEditing() && !isNew_) {
        save_->setEnabled(false);
        return true;
    }
    try {
        // Informative only: the entry is saved all the same.
        if (desiderata::inCatalogue(ctx_.db, rows_.value(QStringLiteral("doktipus")).toString(),
                rows_.value(QStringLiteral("szerzo")).toString(), rows_.value(QStringLiteral("cim")).toString()))
            ctx_.dialogs.information(desiderata::duplicateNotice());
        // The key, date and librarian must be set before apply writes the row.
        desiderata::prepareSave(ctx_.db, rows_, ctx_.today(), ctx_.login.librarianName());
        rows_.apply();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
        form_->setModified(true); // not stored: the typed data still waits for a save
        return false;
    }
    form_->load();
    isNew_ = false;
    save_->setEnabled(false);
    return true;
}

void DesiderataEntryTab::remove()
{
    // An unsaved new entry is simply dropped, with no confirmation and no database access.
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        form_->load();
        isNew_ = false;
        save_->setEnabled(false);
        return;
    }
    if (rows_.currentIndex() < 0 || !ctx_.dialogs.confirmDelete())
        return;
    try {
        // A pending edit is cancelled first, so the remove acts on the stored row.
        if (rows_.isEditing())
            rows_.cancel();
        rows_.remove();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
    // The form is reloaded even after an error, so it shows whatever row is current now.
    form_->load();
}

void DesiderataEntryTab::search()
{
    if (!keepChanges())
        return;
    // Index 1 is the title search; any other index, -1 included, searches by author.
    const auto by = searchBy_->currentIndex() == 1 ? desiderata::SearchBy::Title : desiderata::SearchBy::Author;
    const desiderata::Statement statement = desiderata::search(by, searchText_->text());
    try {
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
        return;
    }
    // Reached only after a successful open, so isNew_ and the button follow the new result set.
    shown();
}

void DesiderataEntryTab::step(bool forward)
{
    if (!keepChanges())
        return;
    if (forward)
        rows_.next();
    else
        rows_.previous();
    shown();
}

void DesiderataEntryTab::shown()
{
    isNew_ = false;
    // Save stays enabled on any shown row; for an unchanged row, save only disables it again.
    save_->setEnabled(rows_.currentIndex() >= 0);
}

// ---------------------------------------------------------------------------------------------

DesiderataWindow::DesiderataWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("desiderataWindow"));
    setWindowTitle(QStringLiteral("Desiderata katalógus, megrendelő jegyzék, megrendelés"));
    auto* librarian = new QLineEdit(context.login.librarianName(), this);
    librarian->setObjectName(QStringLiteral("bejelentkezve"));
    librarian->setReadOnly(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Bejelentkezve:"), this));
    top->addWidget(librarian);
    top->addStretch();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    entry_ = new DesiderataEntryTab(context, tabs_);
    list_ = new DesiderataListTab(context, tabs_);
    archive_ = new DesiderataArchiveTab(context, tabs_);
    tabs_->addTab(entry_, QStringLiteral("Adatfelvitel"));
    tabs_->addTab(list_, QStringLiteral("Lista"));
    tabs_->addTab(archive_, QStringLiteral("Arhív"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
    resize(900, 640);
    // The window starts on a blank new entry with today's date. keepChanges passes, because
    // nothing has been typed yet.
    entry_->newEntry();
}

void DesiderataWindow::closeEvent(QCloseEvent* event)
{
    // Only the entry tab is asked, because the list and archive tabs hold read-only grids.
    if (entry_->keepChanges())
        event->accept();
    else
        event->ignore();
}

} // namespace zentar::acquisition

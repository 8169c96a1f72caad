/*
 * Builds and runs the "Példányadatok" tab, which shows a header for the stored record, a form over
 * the record's copies (rkvpld), a grid of searchable titles (rcim), and the pictures and
 * statistics panels. activate() loads copies and titles for shared_.recordId() and enables the
 * controls only when that id is positive. close() reopens both row sets on queries that return no
 * rows. A copy is saved through form_.writeBack, OldBookCopies::stamp and copies_.apply. Entering
 * a copy into the inventory book saves its unsaved changes first, then passes the stored row to
 * OldBookCopies::enterIntoInventory. Moving away from a copy, starting a new one or closing the
 * tab all go through mayLeaveCopy, which offers to save typed changes.
 */
#include "oldbooks/OldBookCopiesTab.h"

#include "db/Keys.h"
#include "oldbooks/OldBookCopies.h"
#include "oldbooks/OldBookPicturesPanel.h"
#include "oldbooks/OldBookStatisticsPanel.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/RecordNavigator.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::oldbooks {

namespace {

using platform::Field;
using platform::makeButton;

// Reads a lookup table whose only column has the same name as the table. For example, "kvtarkod"
// runs "select kvtarkod from kvtarkod order by kvtarkod". Empty texts are skipped so the combo
// gets no blank entries. A db::DbError reaches the caller.
QStringList listOf(db::Connection& db, const QString& table)
{
    QStringList out;
    for (const QVariantMap& row : db.rows(QStringLiteral("select %1 from %1 order by %1").arg(table))) {
        const QString text = row.value(table).toString();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

} // namespace

OldBookCopiesTab::OldBookCopiesTab(OldBookShared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , copies_(shared.ctx.db, this)
    , titles_(shared.ctx.db, this)
    , form_(copies_, this)
{
    setObjectName(QStringLiteral("copiesTab"));
    setCopyStatements(copies_);
    setTitleStatements(titles_);

    // The record's header.
    auto* header = new QHBoxLayout;
    // The four value labels go into header_ in this order, and showHeader relies on that order to
    // pair them with its columns. The title label stretches by 3, the others by 1.
    for (auto [caption, name] : { std::pair { "Szerző:", "headerSzerzo" }, { "Cím:", "headerCim" },
             { "Jelzet:", "headerJelzet" }, { "Nyilv. szám:", "headerNyilvszam" } }) {
        header->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto* value = new QLabel(this);
        value->setObjectName(QLatin1String(name));
        value->setFrameShape(QFrame::StyledPanel);
        value->setMinimumWidth(100);
        header->addWidget(value, QLatin1String(name) == QLatin1String("headerCim") ? 3 : 1);
        header_ << value;
    }

    QStringList locations;
    QStringList owners;
    // A lookup failure is shown but does not stop construction. The owner and location combos then
    // start with empty lists, and if the owners query fails the locations query is not tried.
    try {
        owners = listOf(shared_.ctx.db, QStringLiteral("kvtarkod"));
        locations = listOf(shared_.ctx.db, QStringLiteral("lhely"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }

    // The copy.
    auto* copyBox = new QGroupBox(QStringLiteral("Példányok"), this);
    auto* grid = new QGridLayout;
    int row = 0;
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("lbetu", "Leltári betű:").max(10));
    {
        QWidget* number = form_.add(Field::number("lszam", "Leltári szám:"));
        QWidget* second = form_.add(Field::number("lszam2", QString()));
        form_.label(QStringLiteral("lszam2"))->hide();
        auto* numberRow = new QHBoxLayout;
        numberRow->addWidget(number, 2);
        numberRow->addWidget(new QLabel(QStringLiteral(" / "), this));
        numberRow->addWidget(second, 1);
        grid->addWidget(form_.label(QStringLiteral("lszam")), row, 0);
        grid->addLayout(numberRow, row++, 1);
    }
    left(Field::text("vonalkod", "Vonalkód:").max(40));
    left(Field::text("kotszam", "Kötet száma:").max(20));
    left(Field::combo("lhely", "Lelőhely:", locations).max(60));
    left(Field::combo("statusz", "Kölcsönzési státusz:", copyStatuses()).fixedList());
    // The right-hand fields restart at row 0 and fill grid columns 2 and 3 beside the left-hand
    // ones.
    row = 0;
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    right(Field::text("megj", "Megjegyzés:").max(500));
    right(Field::combo("tulaj", "Tulajdonos:", owners).max(20));
    right(Field::text("alldatum", "Utolsó állományellenőrzés dátuma:").max(20));
    // Creator and modifier each get a name field with its date beside it. The date's own label is
    // hidden. Both fields are read-only in the form.
    for (auto [name, date, caption] :
        { std::tuple { "kvtaros1", "rdatum", "Katalogizálta:" }, { "kvtaros2", "mdatum", "Módosította:" } }) {
        QWidget* who = form_.add(Field::text(QLatin1String(name), QString::fromUtf8(caption)).readonly());
        QWidget* when = form_.add(Field::date(QLatin1String(date), QString()).readonly());
        when->setMaximumWidth(110);
        form_.label(QLatin1String(date))->hide();
        auto* stampRow = new QHBoxLayout;
        stampRow->addWidget(who, 1);
        stampRow->addWidget(when);
        grid->addWidget(form_.label(QLatin1String(name)), row, 2);
        grid->addLayout(stampRow, row++, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    navigator_ = new platform::RecordNavigator(copies_, QStringLiteral("copy"), this);
    // Before the navigator moves to another copy it asks about typed changes through mayLeaveCopy.
    // A false answer keeps the current copy.
    navigator_->canLeave = [this] { return mayLeaveCopy(); };
    count_ = new QLabel(countText(0), this);
    count_->setObjectName(QStringLiteral("copyCount"));
    auto* add = makeButton(QStringLiteral("Új"), QStringLiteral("btnNewCopy"), this);
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveCopy"), this);
    auto* del = makeButton(QStringLiteral(" Törlés"), QStringLiteral("btnDeleteCopy"), this);
    inventory_ = makeButton(QStringLiteral("Mentés a leltárkönyvbe"), QStringLiteral("btnInventory"), this);
    connect(add, &QPushButton::clicked, this, &OldBookCopiesTab::newCopy);
    connect(save_, &QPushButton::clicked, this, &OldBookCopiesTab::saveCopy);
    connect(del, &QPushButton::clicked, this, &OldBookCopiesTab::deleteCopy);
    connect(inventory_, &QPushButton::clicked, this, &OldBookCopiesTab::enterIntoInventory);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { navigator_, count_, add, save_, del, inventory_ })
        buttons->addWidget(w);
    buttons->addStretch();
    auto* copyLayout = new QVBoxLayout(copyBox);
    copyLayout->addLayout(grid);
    copyLayout->addLayout(buttons);
    // activate() enables these only when a stored record (id > 0) is shown.
    recordOnly_ = { add, save_, del, inventory_, navigator_ };

    // The titles the record is found by, edited by hand until the record's next save rebuilds them.
    titleGrid_ = new platform::RowSetGrid(shared_.ctx, titles_,
        { platform::GridColumn(QStringLiteral("cim"), QStringLiteral("Cím"), 300).maxLength(500) }, this);
    titleGrid_->setObjectName(QStringLiteral("titleGrid"));
    titleGrid_->addButton(platform::RowSetGrid::Action::Append, QStringLiteral("Új"), QStringLiteral("btnNewTitle"));
    titleGrid_->addButton(platform::RowSetGrid::Action::Save, QStringLiteral("Mentés"), QStringLiteral("btnSaveTitle"));
    titleGrid_->addButton(
        platform::RowSetGrid::Action::Delete, QStringLiteral("Törlés"), QStringLiteral("btnDeleteTitle"));
    // Runs before the title grid writes a row. A new row gets the next rcim.sorszam from
    // db::nextKey, and every written row, new or not, is tied to the current record's id.
    titleGrid_->setBeforeSave([this](db::RowSet& r) {
        if (r.state() == db::RowSet::State::Insert)
            r.setValue(QStringLiteral("sorszam"),
                db::nextKey(shared_.ctx.db, QStringLiteral("rcim"), QStringLiteral("sorszam")));
        r.setValue(QStringLiteral("id"), shared_.recordId());
    });
    auto* titleBox = new QGroupBox(QStringLiteral("Kereshető címek:"), this);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->addWidget(titleGrid_);
    titleBox->setMinimumHeight(180);

    pictures_ = new OldBookPicturesPanel(shared_, this);
    statistics_ = new OldBookStatisticsPanel(shared_.ctx, this);

    auto* exit = makeButton(QStringLiteral("Kilépés"), QStringLiteral("btnExitCopies"), this);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(shared_.window); });

    auto* lower = new QGridLayout;
    lower->addWidget(titleBox, 0, 0);
    lower->addWidget(pictures_, 1, 0);
    lower->addWidget(statistics_, 0, 1, 2, 1);
    lower->setColumnStretch(0, 3);
    lower->setColumnStretch(1, 2);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch();
    exitRow->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(copyBox);
    layout->addLayout(lower, 1);
    layout->addLayout(exitRow);

    // Typing turns Save on only while a stored record is shown. A successful saveCopy turns it off
    // again.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified && shared_.recordId() > 0)
            save_->setEnabled(true);
    });
    connect(&copies_, &db::RowSet::currentChanged, this, &OldBookCopiesTab::copyMoved);
    // The tab starts empty. Both row sets stay open on queries that return nothing until
    // activate() is called.
    close();
}

void OldBookCopiesTab::showCount()
{
    count_->setText(countText(copies_.count()));
}

void OldBookCopiesTab::showHeader(const QVariantMap& record)
{
    // The order matches header_: Szerző, Cím (column fc), Jelzet, Nyilv. szám.
    const char* columns[] = { "szerzo", "fc", "jelzet", "nyilvszam" };
    for (int i = 0; i < 4; ++i)
        header_[i]->setText(record.value(QLatin1String(columns[i])).toString());
}

// Called on every move of the copy row set, and also after activate, newCopy and deleteCopy. The
// button needs a stored record and either a current row or a new copy being edited.
void OldBookCopiesTab::copyMoved()
{
    // Each stored copy may be entered into the inventory book from here.
    inventory_->setEnabled(shared_.recordId() > 0 && (copies_.currentIndex() >= 0 || copies_.isEditing()));
}

void OldBookCopiesTab::activate()
{
    // Controls are switched by id before anything loads. With no stored record the tab is closed
    // and left read-only.
    const int id = shared_.recordId();
    showHeader(shared_.storedRecord());
    for (QWidget* w : recordOnly_)
        w->setEnabled(id > 0);
    titleGrid_->setEnabled(id > 0);
    for (const QString& column : form_.columns())
        form_.setFieldEnabled(column, id > 0);
    if (id <= 0) {
        close();
        return;
    }
    try {
        titles_.setSelect(QStringLiteral("select * from rcim where id = ? order by sorszam"), { id });
        titles_.open();
        copies_.setSelect(QStringLiteral("select * from rkvpld where id = ? order by sorszam"), { id });
        copies_.open();
        if (copies_.isEmpty())
            copies_.append(); // typing into the empty form makes the first copy
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // The pictures load with the same id even if loading titles or copies failed above.
    pictures_->open(id);
    showCount();
    copyMoved();
    // Save is enabled even with nothing typed. saveCopy itself refuses to write an untouched new
    // copy.
    save_->setEnabled(true);
    form_.focus(QStringLiteral("lbetu"));
}

bool OldBookCopiesTab::hasUnsavedChanges() const
{
    // Copies are judged by the form, titles by their row set and pictures by the panel's form.
    return form_.isModified() || titles_.isModified() || pictures_->form().isModified();
}

void OldBookCopiesTab::close()
{
    // "where 1 = 0" keeps the table's columns but returns no rows, so the bound form and grid show
    // empty.
    copies_.setSelect(QStringLiteral("select * from rkvpld where 1 = 0"));
    titles_.setSelect(QStringLiteral("select * from rcim where 1 = 0"));
    try {
        copies_.open();
        titles_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    pictures_->close();
    count_->setText(countText(0));
}

bool OldBookCopiesTab::mayLeaveCopy()
{
    // Passes whether the copy form is modified, plus saveCopy as the way to save. The result
    // decides whether the caller may move on.
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return saveCopy(); });
}

bool OldBookCopiesTab::mayClose()
{
    // A title row being edited is saved without asking. If that save fails the tab stays open.
    // After that the copy is asked about, and the picture only when the copy answer allows
    // leaving.
    if (titles_.isEditing() && titles_.isModified() && !titleGrid_->save())
        return false;
    return mayLeaveCopy() && pictures_->mayLeavePicture();
}

void OldBookCopiesTab::newCopy()
{
    // Works only for a stored record, and only once the current copy's typed changes are settled.
    if (shared_.recordId() <= 0 || !mayLeaveCopy())
        return;
    copies_.append();
    save_->setEnabled(true);
    copyMoved();
    form_.focus(QStringLiteral("lbetu"));
}

bool OldBookCopiesTab::saveCopy()
{
    const int recordId = shared_.recordId();
    // There is nothing to save when no record is stored, or when no row is current and none is
    // being edited.
    if (recordId <= 0 || (!copies_.isEditing() && copies_.currentIndex() < 0))
        return false;
    if (copies_.state() == db::RowSet::State::Insert && !form_.isModified())
        return false; // nothing typed into the new copy: no empty copy is written
    QString error;
    try {
        // writeBack reports a validation problem as text. The text is shown and nothing is
        // written.
        if (!form_.writeBack(&error)) {
            shared_.ctx.dialogs.warning(error);
            return false;
        }
        // The row is tied to recordId and stamped only after the form's values are on it. apply()
        // then writes it, and a DbError from any step is shown and returns false.
        OldBookCopies(shared_.session()).stamp(copies_, recordId);
        copies_.apply();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return false;
    }
    showCount();
    save_->setEnabled(false);
    return true;
}

void OldBookCopiesTab::deleteCopy()
{
    // An unsaved new copy is dropped without asking. A stored copy needs a current row and the
    // user's confirmation.
    if (copies_.state() == db::RowSet::State::Insert) {
        copies_.cancel();
    } else {
        if (copies_.currentIndex() < 0 || !shared_.ctx.dialogs.confirmDelete())
            return;
        try {
            copies_.remove(); // its inventory-book line stays: the register keeps what was entered
        } catch (const db::DbError& e) {
            shared_.ctx.dialogs.showDbError(e);
            return;
        }
    }
    showCount();
    // A stored record never keeps an empty row set. After its last copy is removed, a new empty
    // copy is appended, as activate() does.
    if (copies_.isEmpty() && shared_.recordId() > 0)
        copies_.append();
    copyMoved();
}

void OldBookCopiesTab::enterIntoInventory()
{
    if (shared_.recordId() <= 0)
        return;
    // Without a number nothing is saved or entered.
    const QVariant number = form_.value(QStringLiteral("lszam"));
    // A null or non-positive number stops everything before any save. Pressing the button on a new
    // copy with no number writes nothing.
    if (number.isNull() || number.toLongLong() <= 0) {
        shared_.ctx.dialogs.warning(OldBookCopies::numberRequiredMessage());
        form_.focus(QStringLiteral("lszam"));
        return;
    }
    // The line is made from the copy as stored: unsaved changes are saved first.
    if ((copies_.state() == db::RowSet::State::Insert || form_.isModified()) && !saveCopy())
        return;
    // saveCopy can succeed or decline and still leave no current row, for example an untouched new
    // copy. There is then no stored copy to enter.
    if (copies_.currentIndex() < 0)
        return;
    // The copy is read back from the row set after any save, so the line is built from the stored
    // values.
    const QVariantMap copy = copies_.rowAt(copies_.currentIndex());
    try {
        // A refused entry is shown as a warning with focus on the number. Otherwise a non-empty
        // message, such as the check request, is shown after writing.
        const InventoryEntry entry = OldBookCopies(shared_.session()).enterIntoInventory(copy, shared_.storedRecord());
        if (entry.refused) {
            shared_.ctx.dialogs.warning(entry.message);
            form_.focus(QStringLiteral("lszam"));
            return;
        }
        if (!entry.message.isEmpty())
            shared_.ctx.dialogs.warning(entry.message);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    // Disabled after a successful entry. copyMoved enables it again on the next move, new copy or
    // deletion.
    inventory_->setEnabled(false);
}

} // namespace zentar::oldbooks

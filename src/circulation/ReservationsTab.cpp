/*
 * Edits the reservations table elojegyz through one row set, rows_, shared by a form for author
 * and title and by a grid of all reservations; its insert, update and delete statements are set in
 * the constructor. The first select matches no rows, so nothing is listed until reload runs, which
 * newReservation triggers when the list is closed or empty. The reader found by findReader, or
 * taken over from the registration tab by takeLoadedReader, is kept in reader_ and supplies the
 * reader code of new reservations. New rows get their id, date and returned flag in the grid's
 * before-save hook. The Save button is enabled by edits and disabled again by a successful save or
 * by remove.
 */
#include "circulation/ReservationsTab.h"

#include "circulation/Readers.h"
#include "circulation/RegistrationTab.h"
#include "circulation/Reservations.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::circulation {

namespace {

using platform::makeButton;

using platform::Field;

// Read-only display field that takes no keyboard focus, used for the details of the found reader.
QLineEdit* shown(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

ReservationsTab::ReservationsTab(
    platform::AppContext& context, const CirculationSession& session, RegistrationTab& registration, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
    , registration_(registration)
    , rows_(context.db, this)
    , form_(rows_, this)
{
    setObjectName(QStringLiteral("reservationsTab"));
    rows_.setSelect(QStringLiteral("select * from elojegyz where 1 = 0"));
    rows_.setInsertSql(QStringLiteral("insert into elojegyz (id,olvkod,szerzo,cim,datum,vissza) "
                                      "values (:id,:olvkod,:szerzo,:cim,:datum,:vissza)"));
    // Rows are located by :old_id, so a row whose id was changed in the grid is still found by its
    // previous key.
    rows_.setUpdateSql(QStringLiteral("update elojegyz set id=:id,olvkod=:olvkod,szerzo=:szerzo,cim=:cim,"
                                      "datum=:datum,vissza=:vissza where id=:old_id"));
    rows_.setDeleteSql(QStringLiteral("delete from elojegyz where id=:old_id"));

    auto* book = new QGroupBox(QStringLiteral("A könyv meghatározása szerző és főcím alapján: "), this);
    auto* bookLayout = new QFormLayout(book);
    form_.addRows(bookLayout, { Field::text("szerzo", "Szerző: ").max(200), Field::text("cim", "Főcím :").max(500) });

    auto* readerBox = new QGroupBox(this);
    auto* readerLayout = new QVBoxLayout(readerBox);
    auto* findRow = new QHBoxLayout;
    barcode_ = new QLineEdit(readerBox);
    barcode_->setObjectName(QStringLiteral("readerBarcode"));
    barcode_->setMaxLength(40);
    auto* find = makeButton(QStringLiteral("Keres"), "btnFindReader", readerBox);
    findRow->addWidget(new QLabel(QStringLiteral("Olvasó vonalkódja: "), readerBox));
    findRow->addWidget(barcode_, 1);
    findRow->addWidget(find);
    readerLayout->addLayout(findRow);
    auto* panel = new QGroupBox(QStringLiteral("Az olvasó adatai:"), readerBox);
    auto* panelLayout = new QFormLayout(panel);
    name_ = shown("readerName", panel);
    address_ = shown("readerAddress", panel);
    note_ = shown("readerNote", panel);
    panelLayout->addRow(QStringLiteral("Név:"), name_);
    panelLayout->addRow(QStringLiteral("Lakcím:"), address_);
    panelLayout->addRow(QStringLiteral("Megjegyzés:"), note_);
    readerLayout->addWidget(panel);
    connect(find, &QPushButton::clicked, this, &ReservationsTab::findReader);
    connect(barcode_, &QLineEdit::returnPressed, this, &ReservationsTab::findReader);

    auto* add = makeButton(QStringLiteral("Új előjegyzés"), "btnNewReservation", this);
    save_ = makeButton(QStringLiteral("Mentés"), "btnSaveReservation", this);
    auto* del = makeButton(QStringLiteral("Törlés"), "btnDeleteReservation", this);
    save_->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &ReservationsTab::newReservation);
    connect(save_, &QPushButton::clicked, this, &ReservationsTab::save);
    connect(del, &QPushButton::clicked, this, &ReservationsTab::remove);

    auto* order = new QGroupBox(QStringLiteral("Előjegyzés lista sorrend:"), this);
    auto* orderLayout = new QHBoxLayout(order);
    byDate_ = new QRadioButton(QStringLiteral("Dátum"), order);
    byDate_->setObjectName(QStringLiteral("orderByDate"));
    byDate_->setChecked(true);
    byTitle_ = new QRadioButton(QStringLiteral("Főcím"), order);
    byTitle_->setObjectName(QStringLiteral("orderByTitle"));
    orderLayout->addWidget(byDate_);
    orderLayout->addWidget(byTitle_);
    connect(byDate_, &QRadioButton::clicked, this, &ReservationsTab::reload);
    connect(byTitle_, &QRadioButton::clicked, this, &ReservationsTab::reload);

    grid_ = new platform::RowSetGrid(context, rows_,
        { platform::GridColumn("olvkod", QStringLiteral("Olvasó vonalkódja"), 130).maxLength(40),
            platform::GridColumn("szerzo", QStringLiteral("Szerző"), 200).maxLength(200),
            platform::GridColumn("cim", QStringLiteral("Cím"), 320).maxLength(500),
            platform::GridColumn("datum", QStringLiteral("Dátum"), 90),
            platform::GridColumn("vissza", QStringLiteral("Vissza"), 50).maxLength(1) },
        this);
    grid_->setObjectName(QStringLiteral("reservationList"));
    grid_->setTitle(QStringLiteral("Előjegyzések"));
    // Only rows being inserted get a fresh id from reservations::nextId, the session's date and
    // vissza "0". These overwrite anything typed into those columns, while edited rows keep their
    // own values.
    grid_->setBeforeSave([this](db::RowSet& rows) {
        if (rows.state() == db::RowSet::State::Insert) {
            rows.setValue(QStringLiteral("id"), reservations::nextId(context_.db));
            rows.setValue(QStringLiteral("datum"), session_.today);
            rows.setValue(QStringLiteral("vissza"), QStringLiteral("0"));
        }
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { add, save_, del })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(order);

    auto* top = new QHBoxLayout;
    top->addWidget(book, 1);
    top->addWidget(readerBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);

    // Only becoming modified enables Save; losing the modified state does not disable it, which is
    // left to save and remove.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
}

void ReservationsTab::takeLoadedReader()
{
    const QString code = registration_.reader().value(QStringLiteral("vonalkod")).toString().trimmed();
    // Skips the lookup when the registration tab has no reader or the same barcode is already
    // loaded, so repeated calls neither search again nor repeat the not-found dialog.
    if (code.isEmpty() || code == reader_.value(QStringLiteral("vonalkod")).toString())
        return;
    barcode_->setText(code);
    findReader();
}

void ReservationsTab::findReader()
{
    // reader_ is cleared first, so a failed or empty lookup leaves no reader and blank fields. If
    // several readers share a barcode, the one with the lowest id is taken.
    reader_.clear();
    const QString code = barcode_->text().trimmed();
    try {
        const QList<QVariantMap> rows = context_.db.rows(
            QStringLiteral("select id,vonalkod,nev,allvaros,allcim,megj from olvaso where vonalkod = ? order by id"),
            { code });
        if (!rows.isEmpty())
            reader_ = rows.first();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
    showReader();
    // The not-found message appears only for a non-empty code, and it also follows a database
    // error because reader_ is then empty. An empty code just blanks the panel.
    if (reader_.isEmpty() && !code.isEmpty())
        context_.dialogs.information(QStringLiteral("Az olvasó nem található az adatbázisban!"));
}

void ReservationsTab::showReader()
{
    name_->setText(reader_.value(QStringLiteral("nev")).toString());
    address_->setText(readers::address(reader_));
    note_->setText(reader_.value(QStringLiteral("megj")).toString());
}

void ReservationsTab::newReservation()
{
    try {
        // Loads the list before appending when it is not open or holds no rows, so the new row
        // joins the listed reservations.
        if (!rows_.isOpen() || rows_.isEmpty())
            reload();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
        return;
    }
    grid_->append();
    // The reservation is the loaded reader's.
    const QString code = reader_.value(QStringLiteral("vonalkod")).toString();
    // Without a loaded reader, olvkod stays empty here, and save fills it from reader_ before
    // writing.
    if (!code.isEmpty())
        rows_.setValue(QStringLiteral("olvkod"), code);
    save_->setEnabled(true);
    form_.focus(QStringLiteral("szerzo"));
}

bool ReservationsTab::save()
{
    // A reader name is shown only after findReader has found someone, so this check enforces that
    // a reader was chosen. Every stop returns false, so keepChanges can tell whether saving
    // worked.
    if (name_->text().trimmed().isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Először válassza ki az olvasót!"));
        barcode_->setFocus();
        return false;
    }
    if (!rows_.isEditing() && rows_.currentIndex() < 0) {
        // Typed before "Új előjegyzés" (or with an empty list): the typed book becomes a new
        // reservation instead of being written into no row at all.
        const QVariant author = form_.value(QStringLiteral("szerzo"));
        // The typed values are read before newReservation and then put back, so the append cannot
        // lose what was typed.
        const QVariant title = form_.value(QStringLiteral("cim"));
        newReservation();
        // If newReservation left no row in edit, nothing is saved.
        if (!rows_.isEditing())
            return false;
        form_.setValue(QStringLiteral("szerzo"), author);
        form_.setValue(QStringLiteral("cim"), title);
    }
    QString error;
    if (!form_.writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    // A reservation started before any reader was loaded gets the reader's code here.
    if (rows_.state() == db::RowSet::State::Insert && rows_.value(QStringLiteral("olvkod")).toString().isEmpty())
        rows_.setValue(QStringLiteral("olvkod"), reader_.value(QStringLiteral("vonalkod")));
    if (!grid_->save())
        return false;
    // Save is disabled only after the grid has written the row successfully.
    save_->setEnabled(false);
    return true;
}

bool ReservationsTab::keepChanges()
{
    // Delegates the ask-before-discarding question to platform::keepChanges, passing whether the
    // form is modified and save as the way to store the changes.
    return platform::keepChanges(context_.dialogs, form_.isModified(), [this] { return save(); });
}

void ReservationsTab::remove()
{
    // Without a current row nothing happens, unless a new row is being inserted, which is still
    // passed to remove.
    if (rows_.state() != db::RowSet::State::Insert && rows_.currentIndex() < 0)
        return;
    try {
        rows_.remove();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
    // Save is disabled even when the delete failed.
    save_->setEnabled(false);
}

void ReservationsTab::reload()
{
    // The order follows the radio buttons, by title or by date, with id breaking ties so rows with
    // equal keys keep a fixed order.
    rows_.setSelect(byTitle_->isChecked() ? QStringLiteral("select * from elojegyz order by cim, id")
                                          : QStringLiteral("select * from elojegyz order by datum, id"));
    try {
        rows_.open();
    } catch (const db::DbError& error) {
        // Errors are shown here and not rethrown, so callers such as newReservation carry on after
        // a failed load.
        context_.dialogs.showDbError(error);
    }
}

} // namespace zentar::circulation

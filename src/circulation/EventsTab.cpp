/*
 * Keeps the register of library sessions and events (table rendezveny), one row each, and lists
 * them by month. The db::RowSet holds the chosen month's rows, the DataForm edits its current row,
 * and the table mirrors the rows; picking a list row moves the RowSet's current index, but only
 * after keepChanges has dealt with typed edits. The type radio buttons are kept apart from the
 * form: showType copies the loaded tipus into them, and save writes the chosen one back before it
 * checks the counts. After a save, the saved event's month is read again and that event is made
 * current.
 */
#include "circulation/EventsTab.h"

#include "circulation/TabSupport.h"
#include "circulation/Visits.h"
#include "db/Keys.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/DataForm.h"
#include "platform/Pickers.h"
#include "platform/UnsavedChanges.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::circulation {

using platform::Field;
using platform::makeButton;

namespace {

// Column names read from each row for the list, in the same order as the captions passed in
// fillList; the two lists must stay aligned position by position.
const QStringList listColumns = { QStringLiteral("datum"), QStringLiteral("reszleg"), QStringLiteral("eloado"),
    QStringLiteral("cim"), QStringLiteral("szervezo"), QStringLiteral("tipus"), QStringLiteral("felnott"),
    QStringLiteral("gyerek"), QStringLiteral("ugyeletes") };

// Compares the trimmed code with each value of events::types(). A code that is not in the list is
// shown as its own trimmed text, so a stored "X " with no match reads "X".
QString typeCaption(const QString& code)
{
    for (const auto& [value, caption] : events::types()) {
        if (value == code.trimmed())
            return caption;
    }
    return code.trimmed();
}

} // namespace

EventsTab::EventsTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
    , rows_(context.db)
{
    setObjectName(QStringLiteral("eventsTab"));
    // The update and delete statements find the row by :old_id, so an update can also change id
    // itself.
    rows_.setInsertSql(
        QStringLiteral("insert into rendezveny (id, datum, reszleg, eloado, cim, szervezo, tipus, felnott, "
                       "gyerek, ugyeletes) values (:id, :datum, :reszleg, :eloado, :cim, :szervezo, "
                       ":tipus, :felnott, :gyerek, :ugyeletes)"));
    rows_.setUpdateSql(QStringLiteral("update rendezveny set id = :id, datum = :datum, reszleg = :reszleg, eloado = "
                                      ":eloado, cim = :cim, szervezo = :szervezo, tipus = :tipus, felnott = :felnott, "
                                      "gyerek = :gyerek, ugyeletes = :ugyeletes where id = :old_id"));
    rows_.setDeleteSql(QStringLiteral("delete from rendezveny where id = :old_id"));

    // The departments are read once, here, for the fixed combo; the librarian combo is refilled on
    // every show instead.
    QStringList departments;
    tabs::attempt(context_, [&] {
        for (const QVariantMap& row : context_.db.rows(QStringLiteral("select reszleg from reszleg order by reszleg")))
            departments << row.value(QStringLiteral("reszleg")).toString().trimmed();
    });

    auto* title = new QLabel(QStringLiteral("Könyvtári foglalkozások és rendezvények nyilvántartása"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    auto* formBox = new QWidget(this);
    auto* grid = new QGridLayout(formBox);
    grid->setContentsMargins(0, 0, 0, 0);
    form_ = new platform::DataForm(rows_, formBox);
    form_->addToGrid(grid, 0, 0, Field::date("datum", "Dátum:"));
    form_->addToGrid(grid, 0, 2, Field::combo("reszleg", "Részleg:", departments).fixedList());
    form_->addToGrid(grid, 1, 0, Field::text("eloado", "Előadó:").max(100), 3);
    form_->addToGrid(grid, 2, 0, Field::text("cim", "Előadás címe:").max(200), 3);
    form_->addToGrid(grid, 3, 0, Field::text("szervezo", "Szervező:").max(100), 3);
    form_->addToGrid(grid, 5, 0, Field::number("gyerek", "Résztvevők száma (gyerek):").max(4));
    form_->addToGrid(grid, 5, 2, Field::number("felnott", "Résztvevők száma (felnőtt):").max(4));
    form_->addToGrid(grid, 6, 0, Field::combo("ugyeletes", "Ügyeletes(ek):").max(100), 3);

    tabs::prefixNames(form_, QStringLiteral("event_"));

    // Each radio button's id is its position in events::types(). showType and chosenType turn ids
    // back into codes on that basis, so the button order must follow that list.
    type_ = new QButtonGroup(this);
    auto* typeRow = new QHBoxLayout;
    int id = 0;
    for (const auto& [value, caption] : events::types()) {
        auto* radio = new QRadioButton(caption, formBox);
        radio->setObjectName(QStringLiteral("tipus_") + value);
        type_->addButton(radio, id++);
        typeRow->addWidget(radio);
    }
    typeRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Típusa:"), formBox), 4, 0);
    grid->addLayout(typeRow, 4, 1, 1, 3);
    // The type is not a form field, so a click marks the form modified; otherwise keepChanges
    // would not notice a changed type.
    connect(type_, &QButtonGroup::idClicked, this, [this] { form_->setModified(true); });
    // Every row load re-checks the radio button that matches its stored type.
    connect(form_, &platform::DataForm::loaded, this, &EventsTab::showType);

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("eventYear"));
    year_->setRange(2000, 9999);
    year_->setValue(context.today().year());
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("eventMonth"));
    month_->addItems(visits::monthNames());
    month_->setCurrentIndex(context.today().month() - 1);

    auto* fresh = makeButton(QStringLiteral("Új"), QStringLiteral("btnEventNew"), this);
    auto* save = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnEventSave"), this);
    auto* del = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnEventDelete"), this);
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnEventList"), this);
    connect(fresh, &QPushButton::clicked, this, &EventsTab::newEvent);
    connect(save, &QPushButton::clicked, this, &EventsTab::save);
    connect(del, &QPushButton::clicked, this, &EventsTab::remove);
    connect(listButton, &QPushButton::clicked, this, &EventsTab::list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fresh);
    buttons->addWidget(save);
    buttons->addWidget(del);
    buttons->addSpacing(30);
    buttons->addWidget(new QLabel(QStringLiteral("Év:"), this));
    buttons->addWidget(year_);
    buttons->addWidget(new QLabel(QStringLiteral("hónap:"), this));
    buttons->addWidget(month_);
    buttons->addWidget(listButton);
    buttons->addStretch();

    list_ = tabs::makeList(QStringLiteral("eventList"), this);
    // Selection changes made by fillList itself (filling_), rows out of range and the row already
    // current are ignored. Otherwise the user is asked about unsaved edits before the current row
    // moves.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (filling_ || row < 0 || row >= rows_.count() || row == rows_.currentIndex())
            return;
        if (!keepChanges()) {
            fillList(); // the selection goes back to the event being edited
            return;
        }
        // Drops any pending edit that is still open (discarded, or already written by save) before
        // switching rows.
        rows_.cancel();
        rows_.setCurrentIndex(row);
    });
    connect(&rows_, &db::RowSet::reloaded, this, &EventsTab::fillList);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(formBox);
    layout->addLayout(buttons);
    layout->addWidget(list_, 1);
    // No select has been set on rows_ yet; the month's events are first read by reload, through
    // Lista, Új or a save.
    fillList();
}

// The librarian list is read again on each show. If the read fails, the combo keeps its previous
// items.
void EventsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QStringList librarians;
    if (!tabs::attempt(context_, [&] { librarians = visits::librarianNames(context_.db); }))
        return;
    platform::refill(form_->editor<QComboBox>(QStringLiteral("ugyeletes")), librarians);
}

// Copies every row out of the RowSet. filling_ stays set while the table is rebuilt and
// reselected, so the currentCellChanged handler ignores those changes.
void EventsTab::fillList()
{
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.count(); ++i)
        rows << rows_.rowAt(i);
    filling_ = true;
    tabs::fillList(list_,
        { QStringLiteral("Dátum"), QStringLiteral("Részleg"), QStringLiteral("Eőadó"), QStringLiteral("Eőadás címe"),
            QStringLiteral("Szervező"), QStringLiteral("Típusa"), QStringLiteral("Felnőtt"), QStringLiteral("Gyerek"),
            QStringLiteral("Ügyeletes(ek)") },
        listColumns, rows, [](const QString& column, const QVariant& value) {
            // Only the tipus column gets its text from this formatter, as the caption instead of
            // the stored code.
            return column == QStringLiteral("tipus") ? typeCaption(value.toString()) : QString();
        });
    if (rows_.currentIndex() >= 0 && rows_.currentIndex() < rows.size())
        list_->selectRow(rows_.currentIndex());
    filling_ = false;
}

// In an exclusive QButtonGroup the checked button cannot be unchecked, so exclusivity is switched
// off to clear them all. A type with no matching code leaves every button unchecked.
void EventsTab::showType()
{
    const QString code = rows_.value(QStringLiteral("tipus")).toString().trimmed();
    type_->setExclusive(false);
    for (QAbstractButton* b : type_->buttons())
        b->setChecked(false);
    type_->setExclusive(true);
    const auto types = events::types();
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).first == code)
            type_->button(i)->setChecked(true);
    }
}

// checkedId is -1 when no button is checked; an empty string is returned, and save stores that as
// null.
QString EventsTab::chosenType() const
{
    const int id = type_->checkedId();
    return id < 0 ? QString() : events::types().at(id).first;
}

// Reloading drops typed changes, so the user is asked first.
void EventsTab::list()
{
    if (keepChanges())
        reload();
}

void EventsTab::reload()
{
    // The month combo's index is zero-based, so index 0 becomes month 1. The query takes datum >=
    // from and < to, a half-open span.
    const auto [from, to] = visits::monthSpan(year_->value(), month_->currentIndex() + 1);
    tabs::attempt(context_, [&] {
        // Any open edit is cancelled before the select is replaced.
        rows_.cancel();
        rows_.setSelect(
            QStringLiteral("select * from rendezveny where datum >= ? and datum < ? order by datum, id"), { from, to });
        rows_.open();
    });
    fillList();
}

void EventsTab::newEvent()
{
    if (!keepChanges())
        return;
    // Opens the chosen month first when nothing is open, so the new row goes into a row set that
    // is already loaded.
    if (!rows_.isOpen())
        reload();
    rows_.cancel();
    rows_.append();
    form_->setValue(QStringLiteral("datum"), context_.today());
    // The session's department is filled in only when one is set; otherwise the combo keeps its
    // current value.
    if (!session_.department.isEmpty())
        form_->setValue(QStringLiteral("reszleg"), session_.department);
    type_->button(0)->setChecked(true);
    // The new row is not in the list yet, so no list row stays selected.
    list_->clearSelection();
    form_->focus(QStringLiteral("datum"));
}

bool EventsTab::keepChanges()
{
    return platform::keepChanges(context_.dialogs, form_->isModified(), [this] { return save(); });
}

bool EventsTab::save()
{
    // With no row being edited and no rows at all, there is no row to write into. Typed text is
    // refused with a hint to start with Új, and an untouched form counts as nothing to save.
    if (!rows_.isEditing() && rows_.count() == 0) {
        if (form_->isModified()) {
            context_.dialogs.warning(QStringLiteral("Új rendezvényt az „Új” gombbal kezdjen!"));
            return false;
        }
        return true;
    }
    QString error;
    // writeBack copies the form's values into the current row and reports the first problem as
    // text.
    if (!form_->writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    // The type is written only when it differs, so an unchanged type does not alter the row. If
    // the row is still not editing after this, nothing changed and the save counts as done.
    const QString type = chosenType();
    if (type != rows_.value(QStringLiteral("tipus")).toString().trimmed())
        rows_.setValue(QStringLiteral("tipus"), type.isEmpty() ? QVariant() : QVariant(type));
    if (!rows_.isEditing())
        return true;
    // Both participant counts are checked with visits::countProblem. The first problem is shown
    // and its field is focused.
    for (const auto& [column, caption] :
        { std::pair { QStringLiteral("gyerek"), QStringLiteral("Résztvevők száma (gyerek)") },
            std::pair { QStringLiteral("felnott"), QStringLiteral("Résztvevők száma (felnőtt)") } }) {
        const QString problem = visits::countProblem(caption, rows_.value(column));
        if (!problem.isEmpty()) {
            context_.dialogs.warning(problem);
            form_->focus(column);
            return false;
        }
    }
    // The date is taken before apply, to choose the month shown after the save.
    const QDate date = rows_.value(QStringLiteral("datum")).toDate();
    // Only an inserted row gets a key, the next one from db::nextKey; an edited row keeps its id.
    // Key and apply run in one attempt, so a failure returns false with the row left unsaved.
    if (!tabs::attempt(context_, [this] {
            if (rows_.state() == db::RowSet::State::Insert)
                rows_.setValue(
                    QStringLiteral("id"), db::nextKey(context_.db, QStringLiteral("rendezveny"), QStringLiteral("id")));
            rows_.apply();
        }))
        return false;
    // The list follows the saved event's month, the event current in it.
    const QVariant id = rows_.value(QStringLiteral("id"));
    // An event without a valid date leaves the year and month selectors as they were.
    if (date.isValid()) {
        year_->setValue(date.year());
        month_->setCurrentIndex(date.month() - 1);
    }
    reload();
    // The saved id is looked up in the reloaded month and made current, so the list selects the
    // event that was just saved.
    for (int i = 0; i < rows_.count(); ++i) {
        if (rows_.valueAt(i, QStringLiteral("id")) == id)
            rows_.setCurrentIndex(i);
    }
    fillList();
    return true;
}

void EventsTab::remove()
{
    // A new row that was never saved is simply dropped, with no confirmation and no database call.
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        fillList();
        return;
    }
    if (rows_.count() == 0 || rows_.currentIndex() < 0)
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    tabs::attempt(context_, [this] {
        // Pending edits are cancelled so that the stored current row is deleted, not an edited
        // copy.
        rows_.cancel();
        rows_.remove();
    });
    fillList();
}

} // namespace zentar::circulation

/*
 * The subscriptions tab holds a read-only header with the current title, a grid of its pelofiz
 * rows, a form bound to the same row set, and the "Új", "Mentés" and "Törlés" buttons. activate()
 * reloads the header and the rows from Shared each time the tab is entered, and close() empties
 * them. Each action that would throw away typed values goes through settleChanges() first. The
 * Subscriptions class does the database work; the tab shows its messages and database errors as
 * dialogs.
 */
#include "periodicals/SubscriptionsTab.h"

#include "periodicals/Codes.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::periodicals {

namespace {
using platform::Field;
}

SubscriptionsTab::SubscriptionsTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , subscriptions_(shared.ctx.db)
    , rows_(shared.ctx.db, this)
    , form_(rows_, this)
{
    setObjectName(QStringLiteral("subscriptionsTab"));
    Subscriptions::setStatements(rows_);

    // The current title, read-only.
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("subscriptionTitle"));
    title_->setReadOnly(true);
    registration_ = new QLineEdit(this);
    registration_->setObjectName(QStringLiteral("subscriptionRegistration"));
    registration_->setReadOnly(true);
    registration_->setMaximumWidth(160);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Főcím:"), this));
    header->addWidget(title_, 1);
    header->addWidget(new QLabel(QStringLiteral("Nyilv. szám:"), this));
    header->addWidget(registration_);

    grid_ = subscriptionGrid(shared, rows_, QStringLiteral("Megőrzés dátuma"), this);
    grid_->setObjectName(QStringLiteral("subscriptionGrid"));
    grid_->setMinimumHeight(180);
    connect(grid_->view(), &QTableView::clicked, this, &SubscriptionsTab::rowClicked);
    // Both the view and its viewport are filtered: mouse presses reach the viewport and key
    // presses reach the view, and eventFilter intercepts both.
    grid_->view()->viewport()->installEventFilter(this);
    grid_->view()->installEventFilter(this);

    auto* fields = new QFormLayout;
    form_.addRows(fields,
        {
            Field::combo("lhely", "Lelőhely: ").max(60),
            Field::combo("statusz", "Kölcsönzési státusz: ", codes::loanStatuses()).fixedList(),
            Field::combo("megorzes", "Megőrzés: ", codes::retentions()).fixedList(),
            Field::date("orzdatum", "Megőrz. ideje: "),
        });

    new_ = makeButton(QStringLiteral("Új"), QStringLiteral("btnNewSubscription"), this);
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveSubscription"), this);
    delete_ = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDeleteSubscription"), this);
    save_->setEnabled(false);
    connect(new_, &QPushButton::clicked, this, &SubscriptionsTab::newRow);
    connect(save_, &QPushButton::clicked, this, &SubscriptionsTab::save);
    connect(delete_, &QPushButton::clicked, this, &SubscriptionsTab::remove);
    // Save starts disabled; the first edit of a shown or new row turns it on, and so does
    // newRow().
    enableSaveOnChange(form_, rows_, save_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { new_, save_, delete_ })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* note1 = new QLabel(
        QStringLiteral("Az adott folyóirat minden példányának hozzon létre egy előfizetési adatot!"), this);
    auto* note2 = new QLabel(
        QStringLiteral("Egy periodikának annyi előfizetési adatot hozzon létre, ahány példány jár a könyvtárba."),
        this);
    note1->setObjectName(QStringLiteral("subscriptionNote1"));
    note2->setObjectName(QStringLiteral("subscriptionNote2"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(grid_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addStretch();

    try {
        // The rows are opened on no rows so the form and the grid know the columns before any
        // title is chosen; a database error is shown and the tab is still built.
        closeRows(rows_, QStringLiteral("pelofiz"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    fillLists();
}

void SubscriptionsTab::fillLists()
{
    try {
        refill(form_.editor<QComboBox>(QStringLiteral("lhely")), locationList(shared_.ctx.db));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void SubscriptionsTab::activate()
{
    const int titleId = shared_.titleId();
    const db::RowSet& titles = shared_.titles;
    title_->setText(titleId > 0 ? titles.value(QStringLiteral("fc")).toString() : QString());
    registration_->setText(registrationText(shared_));
    newRow_ = false;
    save_->setEnabled(false);
    // Without a stored title the tab cannot add or delete subscriptions. titleId is 0 both when
    // there is no title and when the title is new and unsaved.
    new_->setEnabled(titleId > 0);
    delete_->setEnabled(titleId > 0);
    fillLists();
    try {
        if (titleId > 0)
            subscriptions_.open(rows_, titleId);
        else
            closeRows(rows_, QStringLiteral("pelofiz"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void SubscriptionsTab::close()
{
    newRow_ = false;
    save_->setEnabled(false);
    try {
        closeRows(rows_, QStringLiteral("pelofiz"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

bool SubscriptionsTab::settleChanges()
{
    // keepChanges receives the modified flag and a save callback; this tab's own save() is what
    // runs when the librarian chooses to save.
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

bool SubscriptionsTab::eventFilter(QObject* watched, QEvent* event)
{
    // A click or a key in the grid moves to another subscription: typed changes are asked about
    // first, and stay (the move is dropped) when the librarian keeps them.
    const bool moving = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress;
    // Returning true swallows the press, so the grid stays on the row whose changes were kept;
    // with no changes the event passes on untouched.
    if (moving && form_.isModified() && !settleChanges())
        return true;
    return QWidget::eventFilter(watched, event);
}

void SubscriptionsTab::newRow()
{
    // This is asked first so an edited row is settled before append() moves the row set to a new
    // row.
    if (!settleChanges())
        return;
    // titleId() is 0 also while a title is being inserted, so a title must be saved before it can
    // get subscriptions.
    if (shared_.titleId() <= 0) {
        shared_.ctx.dialogs.warning(Subscriptions::titleRequiredMessage());
        return;
    }
    rows_.append();
    newRow_ = true;
    save_->setEnabled(true);
    form_.focus(QStringLiteral("lhely"));
}

void SubscriptionsTab::rowClicked()
{
    newRow_ = false;
    save_->setEnabled(rows_.currentIndex() >= 0);
}

bool SubscriptionsTab::save()
{
    // On a refusal or a database error, saveForm has already shown the message and kept the form
    // marked as changed, so newRow_ and the button stay as they were.
    if (!saveForm(shared_, form_, [this] { return subscriptions_.save(rows_, shared_.titleId()); }))
        return false;
    newRow_ = false;
    save_->setEnabled(false);
    return true;
}

void SubscriptionsTab::remove()
{
    // There is nothing to delete when no row is current and no row is being appended.
    if (rows_.currentIndex() < 0 && rows_.state() != db::RowSet::State::Insert)
        return;
    try {
        const QString blocked = subscriptions_.removalBlocked(rows_);
        if (!blocked.isEmpty()) {
            shared_.ctx.dialogs.warning(blocked);
            return;
        }
        // A new row that was never stored is dropped without confirmation; a stored row needs
        // confirmDelete().
        if (rows_.state() != db::RowSet::State::Insert && !shared_.ctx.dialogs.confirmDelete())
            return;
        const QString error = subscriptions_.remove(rows_);
        if (!error.isEmpty())
            shared_.ctx.dialogs.warning(error);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // This is also reached after a removal message or a database error, so Save is turned off even
    // when the row is still there.
    newRow_ = false;
    save_->setEnabled(false);
}

} // namespace zentar::periodicals

/*
 * Builds the cardex sheet tab: a header with the title and its registration text, a grid of the
 * title's subscriptions, a year spin box, a row of buttons, two hidden panels and an editable grid
 * of issue rows. Choosing a subscription, changing the year, asking for the list and adding the
 * next issue all pass through settleChanges, which may save or drop the typed row, and then
 * openIssues, which reloads the issue rows. openIssues records the subscription row and year on
 * screen in shownSubscription_ and shownYear_. The handlers use these to ignore repeated signals
 * and to put the choice back when the user keeps unsaved changes. The choosing_ flag silences the
 * subscription handler while the code itself moves the current row.
 */
#include "periodicals/CardexSheetTab.h"

#include "periodicals/Subscriptions.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::periodicals {

namespace {

// Makes a spin box limited to 1800 through 9999 and preset to year. The range is set before the
// value because the default QSpinBox range of 0 to 99 would otherwise clamp the year.
QSpinBox* yearSpin(QWidget* parent, int year, const QString& name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(1800, 9999);
    spin->setValue(year);
    return spin;
}

} // namespace

CardexSheetTab::CardexSheetTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , cardex_(shared.ctx.db)
    , subscriptions_(shared.ctx.db, this)
    , issues_(shared.ctx.db, this)
{
    setObjectName(QStringLiteral("cardexSheetTab"));
    Cardex::setStatements(issues_);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("cardexSheetTitle"));
    title_->setReadOnly(true);
    registration_ = new QLineEdit(this);
    registration_->setObjectName(QStringLiteral("cardexSheetRegistration"));
    registration_->setReadOnly(true);
    registration_->setMaximumWidth(160);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Főcím:"), this));
    header->addWidget(title_, 1);
    header->addWidget(new QLabel(QStringLiteral("Nyilv. szám:"), this));
    header->addWidget(registration_);

    subscriptionGrid_ = periodicals::subscriptionGrid(shared, subscriptions_, QStringLiteral("Megőrzés dátum"), this);
    subscriptionGrid_->setObjectName(QStringLiteral("cardexSubscriptionGrid"));
    subscriptionGrid_->setFixedHeight(110);
    // Every change of the current subscription row reaches subscriptionChosen, including the moves
    // made by activate and by the revert in subscriptionChosen itself; choosing_ is what tells
    // these apart.
    connect(&subscriptions_, &db::RowSet::currentChanged, this, &CardexSheetTab::subscriptionChosen);

    // The last two columns are read-only in the grid. Every other column can be typed into.
    issueGrid_ = new platform::RowSetGrid(shared.ctx, issues_,
        { platform::GridColumn("ev", QStringLiteral("Év"), 55),
            platform::GridColumn("evfolyam", QStringLiteral("Évfolyam"), 80),
            platform::GridColumn("szam1", QStringLiteral("Szám"), 55),
            platform::GridColumn("szam", QStringLiteral("Szám, ha nem egyedi"), 140),
            platform::GridColumn("ar", QStringLiteral("Ár"), 70),
            platform::GridColumn("vonalkod", QStringLiteral("Vonalkód"), 110),
            platform::GridColumn("megj", QStringLiteral("Megjegyzés"), 160),
            platform::GridColumn("lbetu", QStringLiteral("Leltári betű"), 80),
            platform::GridColumn("lszam1", QStringLiteral("Leltári szám"), 90),
            platform::GridColumn("kvtaros", QStringLiteral("Könyvtáros"), 130).readOnly(),
            platform::GridColumn("datum", QStringLiteral("Dátum"), 90).readOnly() },
        this);
    issueGrid_->setObjectName(QStringLiteral("cardexIssueGrid"));
    issueGrid_->setMinimumHeight(300);
    // Runs before each grid save. If there is no title or no current subscription, it throws a
    // DbError with the subscription-required message instead of stamping. Otherwise it hands the
    // row to stampRow with the title id, the subscription id and the shared stamp.
    issueGrid_->setBeforeSave([this](db::RowSet& rows) {
        const int subscription = subscriptionId();
        if (shared_.titleId() <= 0 || subscription <= 0)
            throw db::DbError(Cardex::subscriptionRequiredMessage());
        cardex_.stampRow(rows, shared_.titleId(), subscription, shared_.stamp());
    });
    // Lets eventFilter see key presses on the issue table itself, where Insert adds a row.
    issueGrid_->view()->installEventFilter(this);

    year_ = yearSpin(this, shared.ctx.today().year(), QStringLiteral("cardexYear"));
    // Every change of the spin box, typed or stepped, goes to yearChanged, which decides whether
    // to reload.
    connect(year_, &QSpinBox::valueChanged, this, &CardexSheetTab::yearChanged);

    auto* next = makeButton(QStringLiteral("  Új &lap"), QStringLiteral("btnNextIssue"), this);
    auto* save = makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSaveIssue"), this);
    auto* remove = makeButton(QStringLiteral(" &Törlés"), QStringLiteral("btnDeleteIssue"), this);
    auto* discard = makeButton(
        QStringLiteral("Selejtezés"), QStringLiteral("btnDiscardVolume"), this, QStringLiteral("Évfolyam törlése"));
    auto* inventory = makeButton(QStringLiteral("Leltározás"), QStringLiteral("btnInventoryIssues"), this);
    auto* help = makeButton(QStringLiteral("Súgó"), QStringLiteral("btnCardexHelp"), this);
    auto* list = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnIssueList"), this);
    auto* print = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("btnPrintIssues"), this);
    connect(next, &QPushButton::clicked, this, &CardexSheetTab::nextIssue);
    connect(save, &QPushButton::clicked, this, &CardexSheetTab::save);
    connect(remove, &QPushButton::clicked, this, &CardexSheetTab::remove);
    connect(list, &QPushButton::clicked, this, &CardexSheetTab::listByVolume);
    connect(help, &QPushButton::clicked, this,
        [this] { shared_.ctx.dialogs.information(Cardex::helpText(), QStringLiteral("Súgó")); });
    connect(print, &QPushButton::clicked, this, [this] {
        // The printed heading is the title text and the spin-box year; for example, a year of 2024
        // gives "Cardex: <title>   2024".
        issueGrid_->setTitle(QStringLiteral("Cardex: %1   %2").arg(title_->text()).arg(year_->value()));
        shared_.ctx.printer().preview(issueGrid_->printDocument());
    });

    discardPanel_ = buildDiscardPanel();
    inventoryPanel_ = buildInventoryPanel();
    // The discard and inventory panels share the space above the grid: showing one hides the
    // other.
    connect(discard, &QPushButton::clicked, this, [this] {
        inventoryPanel_->hide();
        discardPanel_->show();
    });
    connect(inventory, &QPushButton::clicked, this, [this] {
        discardPanel_->hide();
        inventoryPanel_->show();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Év:"), this));
    buttons->addWidget(year_);
    buttons->addSpacing(12);
    for (QPushButton* b : { next, save, remove, discard, inventory, help, list, print })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(new QLabel(QStringLiteral("Több lap esetén válassza ki a példányt:"), this));
    layout->addWidget(subscriptionGrid_);
    layout->addLayout(buttons);
    layout->addWidget(discardPanel_);
    layout->addWidget(inventoryPanel_);
    layout->addWidget(issueGrid_, 1);

    // Both row sets start closed. closeIssues reports its own DbError and resets
    // shownSubscription_, so only the subscription close needs a try here.
    closeIssues();
    try {
        closeRows(subscriptions_, QStringLiteral("pelofiz"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

// Builds a hidden panel with its own year spin box; its cancel button hides the panel again.
QFrame* CardexSheetTab::buildDiscardPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("discardPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* year = yearSpin(panel, shared_.ctx.today().year(), QStringLiteral("discardYear"));
    // Discarding a volume is not built yet: the button stays disabled.
    auto* remove = makeButton(
        QStringLiteral("Törlés"), QStringLiteral("btnDiscardYear"), panel, QStringLiteral("Évfolyam törlése"));
    remove->setEnabled(false);
    auto* cancel = makeButton(QStringLiteral("Mégsem"), QStringLiteral("btnDiscardCancel"), panel);
    connect(cancel, &QPushButton::clicked, panel, &QWidget::hide);
    auto* line = new QHBoxLayout(panel);
    line->addWidget(new QLabel(QStringLiteral("Selejtezés év:"), panel));
    line->addWidget(year);
    line->addWidget(remove);
    line->addWidget(cancel);
    line->addStretch();
    panel->hide();
    return panel;
}

// Builds a hidden panel of four short line edits, each with a caption, plus a button that hides
// the panel.
QFrame* CardexSheetTab::buildInventoryPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("inventoryPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* line = new QHBoxLayout(panel);
    // The captions hold accented letters and are read with fromUtf8. The object names are plain
    // ASCII, so QLatin1String is enough for them.
    const std::pair<const char*, const char*> fields[]
        = { { "Szám tól:", "inventoryFrom" }, { "Szám -ig:", "inventoryTo" }, { "Leltári szám:", "inventoryNumber" },
              { "Leltári betűjelzés:", "inventoryLetter" } };
    for (const auto& [caption, name] : fields) {
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumWidth(90);
        line->addWidget(new QLabel(QString::fromUtf8(caption), panel));
        line->addWidget(edit);
    }
    // Inventorying a run of issues is not built yet: the button only closes the panel.
    auto* done = makeButton(QStringLiteral("Beleltározás"), QStringLiteral("btnInventoryDone"), panel);
    connect(done, &QPushButton::clicked, panel, &QWidget::hide);
    line->addWidget(done);
    line->addStretch();
    panel->hide();
    return panel;
}

// Returns 0 when the subscription rows are closed or have no current row. Otherwise it returns the
// id of the current row, so callers test the result with <= 0.
int CardexSheetTab::subscriptionId() const
{
    if (!subscriptions_.isOpen() || subscriptions_.currentIndex() < 0)
        return 0;
    return subscriptions_.value(QStringLiteral("id")).toInt();
}

// Only a row being edited that has changes counts; a row that is merely browsed is never reported
// as modified.
bool CardexSheetTab::isModified() const
{
    return issues_.isEditing() && issues_.isModified();
}

// keepChanges receives the modified flag and save as its callback. When it returns true, any edit
// still open is cancelled and the caller may reload. When it returns false, the caller must leave
// the shown rows and the choices as they are.
bool CardexSheetTab::settleChanges()
{
    issueGrid_->view()->setFocus(); // an open cell editor hands its text over first
    if (platform::keepChanges(shared_.ctx.dialogs, isModified(), [this] { return save(); })) {
        if (issues_.isEditing())
            issues_.cancel();
        return true;
    }
    return false;
}

// Closes the issue rows and reports any DbError. shownSubscription_ drops to -1 even when the
// close fails, so yearChanged and insertRow then treat nothing as shown.
void CardexSheetTab::closeIssues()
{
    try {
        closeRows(issues_, QStringLiteral("pcardex"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    shownSubscription_ = -1;
}

// Without a title or a current subscription, it closes the issues and returns false. Otherwise it
// loads the issues of the title, the subscription and the spin-box year in the given order. On a
// DbError it returns false and leaves shownSubscription_ and shownYear_ as they were.
bool CardexSheetTab::openIssues(Cardex::Order order)
{
    const int subscription = subscriptionId();
    if (shared_.titleId() <= 0 || subscription <= 0) {
        closeIssues();
        return false;
    }
    try {
        cardex_.open(issues_, shared_.titleId(), subscription, year_->value(), order);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return false;
    }
    shownSubscription_ = subscriptions_.currentIndex();
    shownYear_ = year_->value();
    // Storing the id in Shared lets the next activate, here and in CardexTab, select the same
    // subscription again.
    shared_.subscriptionId = subscription;
    // The current row ends on the last loaded row.
    issues_.last();
    return true;
}

// Entering the tab shows the title's "fc" text (empty without a title) and the registration text,
// hides both panels, reopens the subscriptions and loads the issues newest first. The grid gets
// focus only when the load succeeds.
void CardexSheetTab::activate()
{
    const int titleId = shared_.titleId();
    title_->setText(titleId > 0 ? shared_.titles.value(QStringLiteral("fc")).toString() : QString());
    registration_->setText(registrationText(shared_));
    discardPanel_->hide();
    inventoryPanel_->hide();
    // Keeps subscriptionChosen quiet while open and setCurrentIndex move the current row.
    // Otherwise each move would settle changes and reload the issues.
    choosing_ = true;
    try {
        if (titleId > 0) {
            Subscriptions(shared_.ctx.db).open(subscriptions_, titleId);
            // The loop has no break, so with duplicate ids the last match stays current. Without
            // any match, the current row stays where open left it.
            for (int i = 0; i < subscriptions_.count(); ++i)
                if (subscriptions_.valueAt(i, QStringLiteral("id")).toInt() == shared_.subscriptionId)
                    subscriptions_.setCurrentIndex(i);
        } else {
            closeRows(subscriptions_, QStringLiteral("pelofiz"));
        }
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    choosing_ = false;
    if (openIssues(Cardex::Order::Newest))
        issueGrid_->view()->setFocus();
}

// Drops an open edit without asking. Asking about unsaved changes is left to settleChanges.
void CardexSheetTab::close()
{
    if (issues_.isEditing())
        issues_.cancel();
    closeIssues();
}

// Ignores moves made while choosing_ is set, a move to the row already shown, and -1. When the
// user keeps the typed row, the current row goes back to shownSubscription_. choosing_ is raised
// around that move so this handler does not run again.
void CardexSheetTab::subscriptionChosen(int index)
{
    if (choosing_ || index == shownSubscription_ || index < 0)
        return;
    if (!settleChanges()) {
        // The typed issue stays: back to the subscription it belongs to.
        choosing_ = true;
        subscriptions_.setCurrentIndex(shownSubscription_);
        choosing_ = false;
        return;
    }
    openIssues(Cardex::Order::ByVolumeNewest);
}

// Does nothing when the year equals the shown one or no issues are shown. In the second case
// nextIssue reloads later, because it compares the spin box with shownYear_.
void CardexSheetTab::yearChanged()
{
    if (year_->value() == shownYear_ || shownSubscription_ < 0)
        return;
    if (!settleChanges()) {
        // The blocker stops setValue from re-entering yearChanged. For example, shown 2023, spun
        // to 2024, changes kept: the box quietly returns to 2023.
        const QSignalBlocker block(year_);
        year_->setValue(shownYear_);
        return;
    }
    openIssues(Cardex::Order::Newest);
}

// Reloads the same subscription and year with the issues ordered by volume. If the user keeps
// unsaved changes, nothing is reloaded.
void CardexSheetTab::listByVolume()
{
    if (!settleChanges())
        return;
    openIssues(Cardex::Order::ByVolume);
}

// Warns about a missing title before a missing subscription. After settling, it adds the next
// issue for the current subscription and year. Focus returns to the grid even after a DbError.
void CardexSheetTab::nextIssue()
{
    const int titleId = shared_.titleId();
    const int subscription = subscriptionId();
    if (titleId <= 0) {
        shared_.ctx.dialogs.warning(Subscriptions::titleRequiredMessage());
        return;
    }
    if (subscription <= 0) {
        shared_.ctx.dialogs.warning(Cardex::subscriptionRequiredMessage());
        return;
    }
    if (!settleChanges())
        return;
    // Reloads when the screen shows another subscription or year. For example, with nothing shown,
    // the spin box at 2024 and shownYear_ at 0, the set is opened before the new issue is added to
    // it.
    if (shownSubscription_ != subscriptions_.currentIndex() || shownYear_ != year_->value())
        openIssues(Cardex::Order::Newest);
    try {
        cardex_.nextIssue(issues_, titleId, subscription, year_->value(), shared_.stamp());
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    issueGrid_->view()->setFocus();
}

// Moving focus first commits an open cell editor. The grid's save result is returned, and
// settleChanges uses it through keepChanges.
bool CardexSheetTab::save()
{
    issueGrid_->view()->setFocus();
    return issueGrid_->save();
}

// An unsaved new row is simply cancelled, without confirmation. Other rows must pass
// Cardex::removable. The refusal warning appears only when a row is current, so an empty grid
// stays silent. After confirmation, any pending edit is cancelled before the remove and the
// refresh.
void CardexSheetTab::remove()
{
    if (issues_.state() == db::RowSet::State::Insert) {
        issues_.cancel();
        return;
    }
    if (!Cardex::removable(issues_)) {
        if (issues_.currentIndex() >= 0)
            shared_.ctx.dialogs.warning(Cardex::notRemovableMessage());
        return;
    }
    if (!shared_.ctx.dialogs.confirmDelete())
        return;
    try {
        if (issues_.isEditing())
            issues_.cancel();
        issues_.remove();
        issues_.refresh();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

// Requires a title, a current subscription and shown issues. The warning names the title when it
// is missing; otherwise it names the subscription, which also covers a subscription chosen whose
// issues are not shown.
void CardexSheetTab::insertRow()
{
    if (shared_.titleId() <= 0 || subscriptionId() <= 0 || shownSubscription_ < 0) {
        shared_.ctx.dialogs.warning(
            shared_.titleId() <= 0 ? Subscriptions::titleRequiredMessage() : Cardex::subscriptionRequiredMessage());
        return;
    }
    issueGrid_->append();
}

// Consumes only Insert pressed on the issue table, so the view never handles that key itself.
// Every other event goes to QWidget.
bool CardexSheetTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == issueGrid_->view() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert) {
        insertRow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zentar::periodicals

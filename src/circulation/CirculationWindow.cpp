/*
 * Builds the circulation window. openSession fixes the department, the librarian, today and the
 * lending-period end once, and the constructor hands that session to each tab. Tab slots are added
 * as placeholders in Tab enum order, then setTabPage swaps in the real pages. Switching tabs
 * prompts the reservations and lending tabs. Closing asks four tabs in turn to settle their
 * changes and stops at the first refusal.
 */
#include "circulation/CirculationWindow.h"

#include "circulation/EventsTab.h"
#include "circulation/HistoryTab.h"
#include "circulation/InternetTab.h"
#include "circulation/LendingTab.h"
#include "circulation/MaintenanceTab.h"
#include "circulation/RegistrationTab.h"
#include "circulation/ReservationsTab.h"
#include "circulation/VisitorsTab.h"
#include "db/Connection.h"
#include "db/DateText.h"
#include "platform/AppContext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace zentar::circulation {

namespace {

// A display-only field: read-only, unfocusable and at most 220 pixels wide.
QLineEdit* topField(const QString& text, const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(220);
    return field;
}

} // namespace

CirculationSession CirculationWindow::openSession(platform::AppContext& context)
{
    CirculationSession session;
    session.today = context.today();
    // Circulation always works in a department: "Felnőtt" when the login chose none.
    if (context.login.department().isEmpty())
        context.login.setDepartment(QStringLiteral("Felnőtt"));
    session.department = context.login.department();
    session.librarian = context.login.librarianName();
    session.librarianCode = context.login.librarianCode();
    try {
        // Reads kolcsdatum from the first konyvtar row. It may come back as a date or a date-time,
        // and both are reduced to a date.
        const QVariant end = context.db.scalar(QStringLiteral("select first 1 kolcsdatum from konyvtar"));
        const QDate date = end.typeId() == QMetaType::QDateTime ? end.toDateTime().date() : end.toDate();
        // A null, invalid, past or same-day end leaves lendingPeriodEnd null.
        if (date.isValid() && date > session.today)
            session.lendingPeriodEnd = date;
    } catch (const db::DbError& error) {
        // The session still opens after a database error, only without a lending-period end.
        context.dialogs.showDbError(error);
    }
    return session;
}

CirculationWindow::CirculationWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(openSession(context))
{
    setObjectName(QStringLiteral("circulationWindow"));
    setWindowTitle(QStringLiteral("Beiratkozás, Kölcsönzés, Hosszabbítás, Visszahozatal"));
    // With delete-on-close set, ignoring the close event in closeEvent is what keeps the window
    // alive.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(topField(session_.department, "department", this));
    top->addWidget(topField(session_.librarian, "librarian", this));
    top->addWidget(topField(db::datetext::display(session_.today), "today", this));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    registration_ = new RegistrationTab(context, session_, tabs_);
    // registration_ is created first because the reservations and lending tabs take a reference to
    // it.
    reservations_ = new ReservationsTab(context, session_, *registration_, tabs_);
    // The array must follow the Tab enum values. addTab appends in array order, while
    // setTabEnabled and setTabPage use t.tab as the tab's position.
    const struct {
        Tab tab;
        const char* title;
    } titles[] = { { Registration, "Beiratkozás" }, { Lending, "Kölcsönzés" }, { History, "Olvasott dok." },
        { Reservations, "Előjegyzés" }, { Visitors, "Látogatók" }, { Internet, "Internet" }, { Events, "Rendezvények" },
        { Maintenance, "Karbantartás" }, { Import, "Import" } };
    for (const auto& t : titles) {
        QWidget* page = nullptr;
        if (t.tab == Registration)
            page = registration_;
        else if (t.tab == Reservations)
            page = reservations_;
        else
            page = new QWidget(tabs_); // filled by the lending and visitor tabs; "Import" has no operation
        // A page keeps its own object name if it has one, otherwise it becomes tab<index>.
        page->setObjectName(
            page->objectName().isEmpty() ? QStringLiteral("tab%1").arg(int(t.tab)) : page->objectName());
        tabs_->addTab(page, QString::fromUtf8(t.title));
        // Until setTabPage replaces them, only Registration, Reservations and Import are enabled.
        // Import keeps its placeholder page.
        const bool built = t.tab == Registration || t.tab == Reservations || t.tab == Import;
        tabs_->setTabEnabled(t.tab, built);
    }
    lending_ = new LendingTab(context, session_, *registration_, tabs_);
    setTabPage(Lending, lending_);
    history_ = new HistoryTab(context, tabs_);
    setTabPage(History, history_);
    visitors_ = new VisitorsTab(context, session_, tabs_);
    setTabPage(Visitors, visitors_);
    setTabPage(Internet, new InternetTab(context, session_, tabs_));
    events_ = new EventsTab(context, session_, tabs_);
    setTabPage(Events, events_);
    setTabPage(Maintenance, new MaintenanceTab(context, tabs_));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Both run each time their tab becomes current.
        if (index == Reservations)
            reservations_->takeLoadedReader();
        if (index == Lending)
            lending_->focusDocumentField(); // the desk waits for a scan
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_, 1);
}

void CirculationWindow::closeEvent(QCloseEvent* event)
{
    // Asks Registration, Reservations, Visitors and Events in that order. The first refusal
    // switches to that tab and cancels the close.
    for (const auto& [tab, keep] :
        { std::pair { Registration, std::function<bool()>([this] { return registration_->settleUnsavedChanges(); }) },
            std::pair { Reservations, std::function<bool()>([this] { return reservations_->keepChanges(); }) },
            std::pair { Visitors, std::function<bool()>([this] { return visitors_->keepChanges(); }) },
            std::pair { Events, std::function<bool()>([this] { return events_->keepChanges(); }) } }) {
        if (!keep()) {
            tabs_->setCurrentIndex(tab);
            event->ignore();
            return;
        }
    }
    event->accept();
}

void CirculationWindow::setTabPage(Tab tab, QWidget* page)
{
    // The placeholder's title is reused, and removing then inserting at the same index keeps the
    // tab's position.
    const QString title = tabs_->tabText(tab);
    QWidget* old = tabs_->widget(tab);
    tabs_->removeTab(tab);
    tabs_->insertTab(tab, page, title);
    tabs_->setTabEnabled(tab, true);
    // registration_, reservations_ and the new page itself are never deleted here. Other replaced
    // pages are released with deleteLater once removed.
    if (old != registration_ && old != reservations_ && old != page)
        old->deleteLater();
}

} // namespace zentar::circulation

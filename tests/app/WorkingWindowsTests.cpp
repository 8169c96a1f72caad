// The main window with every folder's windows, opened from its menu inside the MDI area, as the
// librarian meets them.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include "platform/Application.h"
#include "platform/MenuActions.h"
#include "shell/MainWindow.h"
#include "shell/PasswordHash.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace zentar;
namespace m = zentar::menu;

namespace {

class WorkingWindowsTest : public test::DbTest {
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        window = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        test::DbTest::TearDown();
    }

    QMdiArea* mdi() const { return window->mdiArea(); }
    QMdiSubWindow* choose(const char* action)
    {
        window->action(QString::fromLatin1(action))->trigger();
        const auto subs = mdi()->subWindowList(QMdiArea::CreationOrder);
        return subs.isEmpty() ? nullptr : subs.last();
    }
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The page of the window's tab with this title (the window itself when it has no tabs).
    QWidget* page(QWidget* working, const QString& tabTitle)
    {
        if (tabTitle.isEmpty())
            return working;
        auto* tabs = working->findChild<QTabWidget*>();
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->tabText(i) == tabTitle) {
                tabs->setCurrentIndex(i);
                return tabs->widget(i);
            }
        }
        return nullptr;
    }
    void addLibrarian(const QString& name, const QString& code, const QString& password)
    {
        db.exec("insert into kvtaros (nev, kod, jelszo, jogkod) values (?, ?, ?, ?)",
                {name, code, shell::password::hash(password), "1111111111"});
    }
    void login(const QString& code, const QString& password, const QString& department)
    {
        QMdiSubWindow* sub = choose(m::Login);
        ASSERT_TRUE(sub);
        QWidget* w = sub->widget();
        QTest::keyClicks(w->findChild<QLineEdit*>("kod"), code);
        QTest::keyClicks(w->findChild<QLineEdit*>("jelszo"), password);
        if (!department.isEmpty())
            QTest::keyClicks(w->findChild<QWidget*>("reszleg"), department);
        QTest::mouseClick(w->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        settle();
    }

    std::unique_ptr<shell::MainWindow> window;
};

// "Kilépés" / "Kilép" of a working window closes that window only: never the main window, and
// no empty frame is left in the MDI area.
struct ExitCase {
    const char* name;
    const char* action;
    const char* tab; // "" when the window has no tabs
    const char* button;
};

class ExitButtonTest : public WorkingWindowsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitButtonTest, ClosesOnlyTheWorkingWindow)
{
    const ExitCase& c = GetParam();
    choose(m::Login); // another window that must stay open
    QMdiSubWindow* sub = choose(c.action);
    ASSERT_TRUE(sub && sub->widget());
    ASSERT_EQ(mdi()->subWindowList().size(), 2);
    QWidget* tab = page(sub->widget(), QString::fromUtf8(c.tab));
    ASSERT_TRUE(tab) << c.tab;
    auto* button = tab->findChild<QPushButton*>(QString::fromLatin1(c.button));
    ASSERT_TRUE(button) << c.button;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(mdi()->subWindowList().size(), 1);
    EXPECT_EQ(mdi()->subWindowList().first()->widget()->objectName(), QStringLiteral("loginWindow"));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ExitButtonTest,
    ::testing::Values(ExitCase{"BookRecord", m::CatalogueBook, "Bibliográfia", "btnExit"},
                      ExitCase{"BookCopies", m::CatalogueBook, "Pédányadatok", "btnExitCopies"},
                      ExitCase{"Registration", m::Circulation, "Beiratkozás", "btnExit"},
                      ExitCase{"Lending", m::Circulation, "Kölcsönzés", "btnLendingClose"},
                      ExitCase{"History", m::Circulation, "Olvasott dok.", "btnHistoryClose"},
                      ExitCase{"FunctionKeysSave", m::FunctionKeys, "", "btnSave"},
                      ExitCase{"FunctionKeysExit", m::FunctionKeys, "", "btnExit"}),
    [](const auto& info) { return std::string(info.param.name); });

// A working window with unsaved changes: it asks in its closeEvent and may keep itself open.
class Unsaved : public QWidget {
public:
    explicit Unsaved(bool keep) : keep_(keep) { setObjectName(QStringLiteral("unsaved")); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (keep_)
            event->ignore();
    }

private:
    bool keep_;
};

// Logout closes the working windows (the librarian's unsaved changes are asked about by each
// window); a window that keeps its changes stops the logout.
class LogoutTest : public WorkingWindowsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogoutTest, ClosesTheWorkingWindowsUnlessOneKeepsItsChanges)
{
    const bool keep = GetParam();
    addLibrarian("Kiss Anna", "kanna", "jelszo12");
    login("kanna", "jelszo12", "Gyerek");
    choose(m::CatalogueBook);
    choose(m::Circulation);
    window->action(QString::fromLatin1(m::ChangePassword))->trigger();
    context().host().showChild(new Unsaved(keep));
    ASSERT_EQ(mdi()->subWindowList().size(), 3);
    EXPECT_EQ(window->loginInfo(), QStringLiteral("Könyvtáros: Kiss Anna   Részleg: Gyerek"));

    window->action(QString::fromLatin1(m::Logout))->trigger();
    settle();
    if (keep) {
        // Nothing logged out: the windows before the refusing one are closed, the rest stay.
        EXPECT_TRUE(context().login.isLoggedIn());
        EXPECT_TRUE(window->isMenuVisible(QString::fromLatin1(m::MenuCirculation)));
        EXPECT_EQ(window->loginInfo(), QStringLiteral("Könyvtáros: Kiss Anna   Részleg: Gyerek"));
        ASSERT_EQ(mdi()->subWindowList().size(), 1);
        EXPECT_EQ(mdi()->subWindowList().first()->widget()->objectName(), QStringLiteral("unsaved"));
    } else {
        EXPECT_FALSE(context().login.isLoggedIn());
        EXPECT_FALSE(window->isMenuVisible(QString::fromLatin1(m::MenuCirculation)));
        EXPECT_TRUE(window->loginInfo().isEmpty());
        EXPECT_TRUE(mdi()->subWindowList().isEmpty());
        EXPECT_FALSE(window->findChild<QWidget*>("changePasswordWindow", Qt::FindDirectChildrenOnly)
                     && window->findChild<QWidget*>("changePasswordWindow")->isVisible());
    }
    EXPECT_TRUE(window->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, LogoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OneKeepsItsChanges" : "AllClose"; });

TEST_F(WorkingWindowsTest, NewLoginClosesThePreviousLibrariansWindowsAndShowsWhoIsLoggedIn)
{
    addLibrarian("Kiss Anna", "kanna", "jelszo12");
    addLibrarian("Nagy Béla", "nbela", "jelszo34");
    login("kanna", "jelszo12", "");
    EXPECT_EQ(window->loginInfo(), QStringLiteral("Könyvtáros: Kiss Anna   Részleg: Felnőtt"));
    choose(m::CatalogueBook);
    choose(m::Circulation);
    login("nbela", "jelszo34", "Gyerek");
    EXPECT_TRUE(mdi()->subWindowList().isEmpty());
    EXPECT_EQ(context().login.librarianName(), QStringLiteral("Nagy Béla"));
    EXPECT_EQ(window->loginInfo(), QStringLiteral("Könyvtáros: Nagy Béla   Részleg: Gyerek"));
}

// Choosing the menu item of a window that is open only once brings it to the front.
struct OnceCase {
    const char* name;
    const char* action;
    const char* objectName;
};

class SingleWindowTest : public WorkingWindowsTest, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(SingleWindowTest, SecondChoiceBringsTheOpenWindowToTheFront)
{
    const OnceCase& c = GetParam();
    context().login.setLibrarianCode("kanna");
    window->action(QString::fromLatin1(c.action))->trigger();
    choose(m::CatalogueBook); // now in front
    window->action(QString::fromLatin1(c.action))->trigger();
    const auto open = window->findChildren<QWidget*>(QString::fromLatin1(c.objectName));
    ASSERT_EQ(open.size(), 1);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(open.first()->parentWidget()))
        EXPECT_EQ(mdi()->activeSubWindow(), sub);
    else
        EXPECT_TRUE(open.first()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, SingleWindowTest,
                         ::testing::Values(OnceCase{"Login", m::Login, "loginWindow"},
                                           OnceCase{"FunctionKeys", m::FunctionKeys, "FunctionKeysWindow"},
                                           OnceCase{"ChangePassword", m::ChangePassword, "changePasswordWindow"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A message belongs to the window that asks: the password window (a top-level window) stays in
// front of the main window with its message over it.
TEST_F(WorkingWindowsTest, MessageIsParentedToTheWindowThatAsks)
{
    platform::QtDialogs boxes(window.get());
    platform::AppContext screen(db, clock, boxes, context().folders);
    shell::MainWindow main(screen, test::modules().windows);
    main.show();
    // The main window's own activation arrives as a queued event: let it pass first, or it can
    // land after the password window's and take the messages' parent with it on a busy machine.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    screen.login.setLibrarianCode("kanna");
    main.action(QString::fromLatin1(m::ChangePassword))->trigger();
    auto* password = main.findChild<QWidget*>("changePasswordWindow");
    ASSERT_TRUE(password);
    QDeadlineTimer patience(2000);
    while (QApplication::activeWindow() != password && !patience.hasExpired()) {
        password->activateWindow();
        QTest::qWait(10);
    }
    ASSERT_EQ(QApplication::activeWindow(), password);
    QStringList parents;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            parents << (box->parentWidget() ? box->parentWidget()->objectName() : QStringLiteral("-"));
            box->done(QMessageBox::Ok);
            // As a window manager does, the window the box belonged to is active again.
            QApplication::setActiveWindow(password);
        }
    });
    closer.start(20);
    QTest::mouseClick(password->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
    closer.stop();
    ASSERT_FALSE(parents.isEmpty());
    for (const QString& parent : parents)
        EXPECT_EQ(parent, QStringLiteral("changePasswordWindow"));
}

// "Mentés" on the "Előjegyzés" tab before "Új előjegyzés": the typed book becomes a reservation.
TEST_F(WorkingWindowsTest, ReservationSavedBeforeNewReservationIsWritten)
{
    db.exec("insert into olvaso (id, vonalkod, nev) values (?, ?, ?)", {1, "O0001", "Tóth Éva"});
    QMdiSubWindow* sub = choose(m::Circulation);
    ASSERT_TRUE(sub);
    QWidget* tab = page(sub->widget(), QStringLiteral("Előjegyzés"));
    ASSERT_TRUE(tab);
    auto* barcode = tab->findChild<QLineEdit*>("readerBarcode");
    QTest::keyClicks(barcode, "O0001");
    QTest::keyClick(barcode, Qt::Key_Return);
    QTest::keyClicks(tab->findChild<QLineEdit*>("szerzo"), "Mora Ferenc");
    QTest::keyClicks(tab->findChild<QLineEdit*>("cim"), "Kincskereso kiskodmon");
    QTest::mouseClick(tab->findChild<QPushButton*>("btnSaveReservation"), Qt::LeftButton);
    const auto rows = db.rows("select olvkod, szerzo, cim from elojegyz");
    ASSERT_EQ(rows.size(), 1) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(rows[0]["olvkod"].toString(), QStringLiteral("O0001"));
    EXPECT_EQ(rows[0]["cim"].toString(), QStringLiteral("Kincskereso kiskodmon"));
    EXPECT_TRUE(dialogs.texts("error").isEmpty());
}

// An exception escaping a button's handler is shown through the dialogs facade and the program
// goes on with every window open.
struct EscapeCase {
    const char* name;
    std::function<void()> fail;
    const char* shown;
};

class EscapedErrorTest : public WorkingWindowsTest, public ::testing::WithParamInterface<EscapeCase> {};

// Qt's event delivery is not exception-safe: the copies of the click that an exception unwinds
// past are never freed. That is what the program's last-resort handler costs, not a leak of ours,
// so a leak-checking build does not count what is allocated while this object lives.
struct UncountedAllocations {
#if defined(__SANITIZE_ADDRESS__)
    UncountedAllocations() { __lsan_disable(); }
    ~UncountedAllocations() { __lsan_enable(); }
#endif
};

TEST_P(EscapedErrorTest, IsShownAndTheProgramGoesOn)
{
    auto* application = platform::Application::instance();
    ASSERT_TRUE(application);
    application->setDialogs(&dialogs);
    choose(m::CatalogueBook);
    {
        const UncountedAllocations uncounted;
        auto* failing = new QPushButton(QStringLiteral("Mentés"));
        failing->setObjectName(QStringLiteral("failing"));
        QObject::connect(failing, &QPushButton::clicked, GetParam().fail);
        context().host().showChild(failing);
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(failing, Qt::LeftButton);
    }
    application->setDialogs(nullptr);
    EXPECT_EQ(dialogs.texts("error"), QStringList(2, QString::fromUtf8(GetParam().shown)));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(mdi()->subWindowList().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, EscapedErrorTest,
    ::testing::Values(EscapeCase{"DatabaseError", [] { throw db::DbError("Nincs aktuális rekord."); },
                                 "Nincs aktuális rekord."},
                      EscapeCase{"PasswordHashing", [] { throw std::runtime_error("PBKDF2 failed"); },
                                 "A művelet váratlan hiba miatt leállt: PBKDF2 failed"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

/*
 * Tests the main window: which menus a rights string shows, its action captions and enabled
 * states, child windows opened into the MDI area, error handling in an opener, and the
 * delete-confirmation dialog. Each window is built over the fixture's context and a local
 * platform::WindowRegistry. The registry maps action names to opener callbacks, and each opener
 * shows its widget through ctx.host().showChild. A triggered action runs the opener registered
 * under its name. Menu state is read through visibleMenus, so the expectations can be compared
 * directly with rights strings.
 */
#include "platform/MenuActions.h"
#include "shell/DeleteConfirmDialog.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace zentar;
namespace m = zentar::menu;

namespace {

class MainWindowTest : public test::DbTest {
protected:
    // The visibility of the ten rights-controlled menus as a rights-like string, then Egyéb.
    QString visibleMenus(const shell::MainWindow& window) const
    {
        QString out;
        // RightsMenus is in rights-string order, so character i of the result is menu i; after
        // applyRights("1000000001") positions 0 and 9 read '1'.
        for (const char* name : m::RightsMenus)
            out += window.isMenuVisible(QString::fromLatin1(name)) ? QLatin1Char('1') : QLatin1Char('0');
        // The other menu is written as a signed suffix so it cannot be read as an eleventh rights
        // digit.
        out += window.isMenuVisible(QString::fromLatin1(m::MenuOther)) ? QStringLiteral("+E") : QStringLiteral("-E");
        return out;
    }
};

TEST_F(MainWindowTest, StartLoginAndLogoutDriveTheMenus)
{
    platform::WindowRegistry windows;
    shell::MainWindow window(context(), windows);
    // Before any login all ten rights menus are hidden and the other menu is shown.
    window.applyStartVisibility();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zentar Integrált Könyvtári Rendszer egyfelhasználós verzió"));
    EXPECT_EQ(visibleMenus(window), QStringLiteral("0000000000+E"));
    for (const char* always : { m::MenuZentar, m::MenuSearch, m::MenuHelp })
        EXPECT_TRUE(window.isMenuVisible(QString::fromLatin1(always))) << always;

    // Each character governs the menu at the same index of RightsMenus; here the first and the
    // tenth.
    window.applyRights(QStringLiteral("1000000001"));
    EXPECT_EQ(visibleMenus(window), QStringLiteral("1000000001+E"));
    EXPECT_EQ(window.topMenu(QString::fromLatin1(m::RightsMenus[0]))->title(), QStringLiteral("Szerzeményezés"));
    EXPECT_EQ(window.topMenu(QString::fromLatin1(m::RightsMenus[9]))->title(), QStringLiteral("Karbantartás"));

    window.applyRights(QStringLiteral("0111")); // a short string hides the positions it lacks
    EXPECT_EQ(visibleMenus(window), QStringLiteral("0111000000+E"));

    // Maintenance-only mode shows only the last rights menu and also hides the other menu, which a
    // rights string never does.
    window.showMaintenanceOnly();
    EXPECT_EQ(visibleMenus(window), QStringLiteral("0000000001-E"));

    // Full rights first, so the all-zero result below can only come from the logout.
    window.applyRights(QStringLiteral("1111111111"));
    context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
    // Logout hides all ten rights menus and the other menu, while the three always-visible menus
    // stay.
    window.action(QString::fromLatin1(m::Logout))->trigger();
    EXPECT_EQ(visibleMenus(window), QStringLiteral("0000000000-E"));
    // Logout keeps the login-state values.
    EXPECT_EQ(context().login.librarianName(), QStringLiteral("Kiss Anna"));
    for (const char* always : { m::MenuZentar, m::MenuSearch, m::MenuHelp })
        EXPECT_TRUE(window.isMenuVisible(QString::fromLatin1(always))) << always;
}

TEST_F(MainWindowTest, MenuCaptionsHintsAndItemsWithoutWindows)
{
    platform::WindowRegistry windows;
    shell::MainWindow window(context(), windows);
    // The expected captions are matched character for character, including their spelling and
    // spacing.
    const std::pair<const char*, const char*> captions[] = {
        { m::SearchCatalogue, "Könyv,AV,Mmédia,Hangzó,Szakd." },
        { m::LibrarySettings, "Könytár adatai" },
        { m::Periodicals, "Folyóirat,Cikk, Mikrofilm" },
        { m::StockBalance, "Állománymérleg" },
        { m::SendMessage, "Üzenet küldés" },
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(window.action(QString::fromLatin1(name))->text(), QString::fromUtf8(caption));
    EXPECT_EQ(
        window.action(QString::fromLatin1(m::ReferenceLists))->statusTip(), QStringLiteral("Cég: beszerzési helyek"));
    // The registry is empty here, so the items without an opener are disabled while Logout and
    // Exit stay enabled.
    EXPECT_FALSE(window.action(QString::fromLatin1(m::SendMessage))->isEnabled());
    EXPECT_FALSE(window.action(QString::fromLatin1(m::Help))->isEnabled());
    EXPECT_TRUE(window.action(QString::fromLatin1(m::Logout))->isEnabled());
    EXPECT_TRUE(window.action(QString::fromLatin1(m::Exit))->isEnabled());
}

TEST_F(MainWindowTest, EachChoiceOfAMenuItemOpensANewWindow)
{
    platform::WindowRegistry windows;
    // The opener is registered before the window is built; the enabled Help action below depends
    // on that order.
    windows.add(QString::fromLatin1(m::Help), [](platform::AppContext& ctx) {
        auto* w = new QWidget;
        w->setWindowTitle(QStringLiteral("Súgó"));
        ctx.host().showChild(w);
    });
    shell::MainWindow window(context(), windows);
    QAction* help = window.action(QString::fromLatin1(m::Help));
    ASSERT_TRUE(help->isEnabled());
    // Two triggers give two subwindows, so an already open window is not reused.
    help->trigger();
    help->trigger();
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
    // A window opens at the size it set itself; one that set none at its frame's choice.
    QSize wanted(900, 600);
    // wanted is captured by reference, so the later trigger sees the 2000x1500 value set
    // afterwards.
    windows.add(QString::fromLatin1(m::About), [&wanted](platform::AppContext& ctx) {
        auto* w = new QWidget;
        w->resize(wanted);
        ctx.host().showChild(w);
    });
    shell::MainWindow sized(context(), windows);
    // The window is shown at a fixed size so the MDI viewport has a real area to check the cascade
    // against.
    sized.resize(1280, 860);
    sized.show();
    sized.action(QString::fromLatin1(m::About))->trigger();
    ASSERT_EQ(sized.mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(sized.mdiArea()->subWindowList().first()->widget()->size(), QSize(900, 600));
    // A second one, larger than the work area and cascaded, stays inside it.
    wanted = QSize(2000, 1500);
    sized.action(QString::fromLatin1(m::About))->trigger();
    const QRect area = sized.mdiArea()->viewport()->rect();
    for (QMdiSubWindow* sub : sized.mdiArea()->subWindowList())
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
    // Logging out closes the working windows (nothing in them is unsaved here).
    window.action(QString::fromLatin1(m::Logout))->trigger();
    // Deferred deletions are delivered now, so subwindows closed by the logout are gone before
    // they are counted; this is the first window, which held two Help windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 0);
}

TEST_F(MainWindowTest, DatabaseErrorOfAnOpenerIsShownAndTheProgramGoesOn)
{
    platform::WindowRegistry windows;
    windows.add(
        QString::fromLatin1(m::Help), [](platform::AppContext& ctx) { ctx.db.exec("select * from nincs_ilyen"); });
    shell::MainWindow window(context(), windows);
    window.action(QString::fromLatin1(m::Help))->trigger();
    // Exactly one error dialog appears, and it names the table; case is ignored because the
    // database may report the name in upper case.
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_TRUE(dialogs.texts("error").first().contains("NINCS_ILYEN", Qt::CaseInsensitive));
}

TEST(DeleteConfirmation, OnlyIgenConfirmsAndTheCloseBoxAnswersNo)
{
    shell::DeleteConfirmDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Törlés"));
    auto* yes = dialog.findChild<QPushButton*>("btnYes");
    auto* no = dialog.findChild<QPushButton*>("btnNo");
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->text(), QStringLiteral("&Igen"));
    EXPECT_EQ(no->text(), QStringLiteral("&Nem"));

    // A zero-delay timer fires once ask() is running its modal loop, so the lambda acts on the
    // shown dialog and first checks that Yes has the default focus.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.focusWidget(), yes);
        yes->click();
    });
    EXPECT_TRUE(dialog.ask());

    // The flag of the previous answer is cleared when the box shows again.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    // A close-box answer right after a Yes must give false, so ask() cannot be reusing the earlier
    // answer.
    EXPECT_FALSE(dialog.ask());

    QTimer::singleShot(0, &dialog, [&] { no->click(); });
    // The explicit Nem button also gives false.
    EXPECT_FALSE(dialog.ask());
}

} // namespace

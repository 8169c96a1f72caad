// The reminders window as a librarian meets it: opened from Olvasószolgálat → Felszólítók inside
// the main window's MDI area, buttons clicked, letters sent to a local SMTP server.
#include "circulation/ReminderFixture.h"
#include "circulation/RemindersWindow.h"
#include "platform/MenuActions.h"
#include "platform/Rtf.h"
#include "platform/TextFile.h"
#include "shell/MainWindow.h"
#include "support/SmtpServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace zentar;
using circulation::RemindersWindow;

namespace {

// Fixture that reaches the reminders window the way the librarian does, through the main window's
// menu, and keeps pointers to its frame and widget; the base test::ReminderTest supplies the
// database, the dialog and printer recorders and the reader, loan, level and mail-server helpers
// used here.
class RemindersWindowTest : public test::ReminderTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that context() and the database exist before the login
        // fields and rows are written into them.
        ReminderTest::SetUp();
        context().login.setLibrarianName("Kovács Ilona");
        context().login.setDepartment("Felnőtt");
        // In the fourth field A1 starts at 0 and B2 at 1; the tests expect A1 on the first list
        // and B2 on the second, and after "Bejegyzés" read their levels back as 1 and 2.
        addReader({ 1, "Kiss Anna", "A1", 0, "anna@pelda.hu" });
        addLoan("A1", "K1", "Ady Endre", "Új versek", 3);
        addLoan("A1", "K2", "Zrínyi Miklós", "Szigeti veszedelem", 10);
        addReader({ 2, "Őri Ödön", "B2", 1, "odon@pelda.hu" });
        addLoan("B2", "K3", "Jókai Mór", "A kőszívű ember fiai", 40);
        // The reader barcode X9 belongs to no reader, so collection lists this loan among the bad
        // codes instead of counting it.
        addLoan("X9", "K4", "Móricz Zsigmond", "Légy jó mindhalálig", 5);
        // The main window is built only after the rows exist, and it is owned here so that
        // TearDown can destroy it before the base fixture.
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        // Activating the window and waiting for it means the menu action and later clicks reach a
        // shown, active window; an ASSERT failing in SetUp skips the test body.
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->action(QString::fromLatin1(menu::Reminders))->trigger();
        ASSERT_FALSE(main->mdiArea()->subWindowList().isEmpty());
        // The window just opened is the last subwindow in the MDI area's list.
        frame = main->mdiArea()->subWindowList().last();
        // qobject_cast yields nullptr when the subwindow holds some other widget, and the next
        // line turns that into a failure.
        window = qobject_cast<RemindersWindow*>(frame->widget());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // Destroying the main window first removes the reminders window while the base fixture's
        // context and database still exist.
        main.reset();
        ReminderTest::TearDown();
    }
    // Looks the widget up by object name anywhere under the reminders window. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value, so a missing name is
    // reported and nullptr is returned.
    template <typename T> T* child(const QString& name) const
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // This ASSERT returns only from the helper. A disabled button is reported instead of being
    // clicked, because clicking it would do nothing.
    void click(const QString& name)
    {
        auto* button = child<QPushButton>(name);
        ASSERT_TRUE(button->isEnabled()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The plain text of the text area where the lists and the hand-over list appear.
    QString text() const { return window->text()->toPlainText(); }

    std::unique_ptr<shell::MainWindow> main;
    // Both pointers refer to widgets that main owns, so they stay valid only until TearDown resets
    // it.
    QMdiSubWindow* frame = nullptr;
    RemindersWindow* window = nullptr;
};

// "Lista", "1.", "2.", "Mentés fájlba", "Nyomtatás": the collection, the lists in the text area
// with their status, the file written where the message says, the print job.
TEST_F(RemindersWindowTest, CollectListSaveAndPrint)
{
    // Before any collection the window opens maximized in the MDI area, the daily button is
    // disabled and the bad-code list is hidden.
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(window->windowTitle(), "Felszólítók");
    EXPECT_FALSE(child<QPushButton>("btnDaily")->isEnabled());
    EXPECT_EQ(child<QPushButton>("btnEmail")->toolTip(), "Felszólítók küldése e-mailben");
    EXPECT_TRUE(window->badCodes()->isHidden());

    click("btnCollect");
    // Three reminders: A1's two loans and B2's one. X9's loan is left out and shown as the only
    // bad code, and the same three rows are written to felszolito2.
    EXPECT_EQ(child<QLabel>("reminderCount")->text(), "Felszólítók: 3 db");
    EXPECT_EQ(window->statusLine()->text(), "Felszólítók kigyűjtése megtörtént.");
    EXPECT_FALSE(window->badCodes()->isHidden());
    ASSERT_EQ(window->badCodes()->count(), 1);
    EXPECT_EQ(window->badCodes()->item(0)->text(), "X9");
    EXPECT_EQ(db.scalar("select count(*) from felszolito2").toInt(), 3);

    // A1, stored at 0, appears on the first list with both titles; B2, stored at 1, appears only
    // on the second.
    click("btnLevel1");
    EXPECT_EQ(text(),
        "1. Felszólítók:\n \nKiss Anna   1111 Budapest, Fő utca 1.\n   Ady Endre: Új versek\n"
        "   Zrínyi Miklós: Szigeti veszedelem");
    EXPECT_EQ(window->textStatusLine()->text(), "Első felszólítók listája rendben.");
    click("btnLevel2");
    EXPECT_EQ(text(), "2. Felszólítók:\n \nŐri Ödön   1111 Budapest, Fő utca 2.\n   Jókai Mór: A kőszívű ember fiai");
    EXPECT_EQ(window->textStatusLine()->text(), "Második felszólítók listája rendben.");

    // The file goes to felszolito.rtf in the work folder, and the message shows its path with
    // native separators.
    click("btnSaveFile");
    const QString path = context().folders.workFile("felszolito.rtf");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList({ QString("A lista a \"%1\" file-ba elmentve!").arg(QDir::toNativeSeparators(path)) }));
    // Loading the saved RTF back gives the text of the second list, the one shown last.
    QTextDocument saved;
    ASSERT_TRUE(platform::rtf::load(saved, path));
    EXPECT_EQ(saved.toPlainText(), text());

    // Printing sends one rich-text job titled with the file name and carrying the list on screen.
    click("btnPrint");
    ASSERT_EQ(printer->richText.size(), 1);
    EXPECT_EQ(printer->richText[0].title, "felszolito.rtf");
    EXPECT_TRUE(printer->richText[0].text.contains("Jókai Mór: A kőszívű ember fiai"));
}

// " E-mail" then "Bejegyzés": the letters arrive with the texts of zentar.sys, the panel counts
// them, the levels go up once, a second press raises nobody.
TEST_F(RemindersWindowTest, EmailThenRecord)
{
    // A local SMTP server; if start fails, it reports the reason through error.
    test::SmtpServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    // The mail server is set for "Felnőtt", the department the fixture logs in with.
    setMailServer("Felnőtt", server.address(), "konyvtar@iskola.hu");
    // The eighth, ninth and tenth lines of zentar.sys are the letters' opening texts; below, the
    // A1 letter opens with the eighth line and the B2 letter with the ninth.
    ASSERT_TRUE(platform::writeTextFile(context().folders.workFile("zentar.sys"),
        { "ZENTAR3.FDB", "", "", "", "", "", "", "Kérjük, hozza vissza a dokumentumokat!",
            "Másodszor kérjük: hozza vissza!", "Harmadszor, utoljára kérjük." }));

    click("btnCollect");
    click("btnEmail");
    EXPECT_EQ(dialogs.texts("warning"), QStringList());
    EXPECT_EQ(
        dialogs.texts("information"), QStringList({ "Felszólítók elküldése sikeresen megtörtént!\nElküldve: 2 db." }));
    // After sending, the count label shows the number of letters sent and the status line is
    // emptied.
    EXPECT_EQ(child<QLabel>("reminderCount")->text(), "2 db");
    EXPECT_EQ(window->statusLine()->text(), "");
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].subject, "1. Felszólító");
    EXPECT_TRUE(received[0].body.startsWith("Kérjük, hozza vissza a dokumentumokat!\n\n\nAdy Endre: Új versek"));
    EXPECT_EQ(received[1].subject, "2. Felszólító");
    // The recipient is written as the name followed by the address in angle brackets.
    EXPECT_EQ(received[1].to, "Őri Ödön <odon@pelda.hu>");
    EXPECT_TRUE(received[1].body.startsWith("Másodszor kérjük: hozza vissza!\n\n\nJókai Mór: A kőszívű ember fiai"));

    // Clearing the recorder leaves only the messages of the next press to check.
    dialogs.clear();
    click("btnRecord");
    // Two readers are raised, A1 from 0 to 1 and B2 from 1 to 2. The X9 row is counted as one bad
    // item and stays in the list.
    EXPECT_EQ(dialogs.texts("information"),
        QStringList({ "2 db késedelmi kód bejegyzése megtörtént.  1 db hibás adat javításra került." }));
    EXPECT_EQ(window->badCodes()->item(0)->text(), "X9");
    EXPECT_EQ(level("A1"), 1);
    EXPECT_EQ(level("B2"), 2);
    dialogs.clear();
    // A second press raises nobody, so B2 stays at 2.
    click("btnRecord");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList({ "0 db késedelmi kód bejegyzése megtörtént.  1 db hibás adat javításra került." }));
    EXPECT_EQ(level("B2"), 2);
}

// Without zentar.sys the letters still go, after the message; without a server nothing is tried
// and the message says where to set it.
TEST_F(RemindersWindowTest, MissingSysFileAndMissingServer)
{
    // The fixture configures no mail server, so sending stops with a single warning that points to
    // "Részleg/Lelőhely".
    click("btnCollect");
    click("btnEmail");
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.texts("warning")[0].contains("Részleg/Lelőhely"));

    test::SmtpServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    // Only the "Gyerek" entry is set, although the login department is "Felnőtt"; the letters
    // still go, with that entry's sender address.
    setMailServer("Gyerek", server.address(), "gyerek@iskola.hu");
    dialogs.clear();
    click("btnEmail");
    // This test writes no zentar.sys, so the warning is shown and each body starts with an empty
    // opening followed by the three line breaks.
    EXPECT_EQ(dialogs.texts("warning"), QStringList({ "Nincs meg a zentar.sys fájl, vagy sérült!" }));
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].mailFrom, "gyerek@iskola.hu");
    EXPECT_TRUE(received[0].body.startsWith("\n\n\nAdy Endre: Új versek"));
}

// A server that refuses the second letter: the error box names the failure and the letter that went.
TEST_F(RemindersWindowTest, ARefusingServerIsReportedInTheErrorBox)
{
    test::SmtpServer server({ 1, {}, {} });
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    setMailServer("Felnőtt", "smtp://" + server.address(), "konyvtar@iskola.hu");
    click("btnCollect");
    click("btnEmail");
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    const QString message = dialogs.texts("error")[0];
    EXPECT_TRUE(
        message.startsWith("A felszólítók küldése megszakadt: a(z) odon@pelda.hu címre nem sikerült elküldeni."))
        << message.toStdString();
    // The error box lists the letters sent before the failure, here only Kiss Anna's, and no
    // success message follows.
    EXPECT_TRUE(message.contains("Elküldve előtte: 1 db:\nKiss Anna <anna@pelda.hu>")) << message.toStdString();
    EXPECT_TRUE(dialogs.texts("information").isEmpty());
    // The button stays enabled, so sending can be tried again.
    EXPECT_TRUE(child<QPushButton>("btnEmail")->isEnabled());
}

TEST_F(RemindersWindowTest, HandOverListHelpAndClose)
{
    // Setting B2's keskod to 3 puts B2 alone on the hand-over list; no collection is needed first.
    db.exec("update olvaso set keskod = 3 where vonalkod = 'B2'");
    click("btnHandOver");
    EXPECT_EQ(text(),
        "Végrehajtónak átadandók listája\nŐri Ödön Budapest Fő utca 2. 1111\nJókai Mór A kőszívű ember fiai\n ");
    click("btnHelp");
    EXPECT_EQ(dialogs.texts("information"),
        QStringList({ "Lista: Felszólítók listája\nRégi: akik a 3. felszólításra sem hozták vissza\n"
                      "Bejegyzés: Ezt a gombot a felszólítók kiküldése\nután mindig meg kell nyomni!\n"
                      "(Mintha behelyezné a tasakba a színcsíkot)" }));
    // processEvents lets the close finish before the MDI area is checked for subwindows.
    click("btnClose");
    QApplication::processEvents();
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

} // namespace

namespace {

// No server at the configured address: one error box naming the server, nothing counted as sent.
TEST_F(RemindersWindowTest, AnUnreachableServerSendsNothing)
{
    // The server is started and destroyed inside the block, so nothing listens on its port by the
    // time the window connects.
    int port = 0;
    {
        test::SmtpServer gone;
        QString error;
        ASSERT_TRUE(gone.start(&error)) << error.toStdString();
        port = gone.port();
    }
    setMailServer("Felnőtt", QString("127.0.0.1:%1").arg(port), "konyvtar@iskola.hu");
    click("btnCollect");
    click("btnEmail");
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_TRUE(dialogs.texts("error")[0].startsWith(
        QString("Nem sikerült csatlakozni az SMTP szerverhez (127.0.0.1:%1).").arg(port)))
        << dialogs.texts("error")[0].toStdString();
    EXPECT_TRUE(dialogs.texts("error")[0].endsWith("Egyetlen felszólító sem ment el."));
    // Nothing was sent, so the label keeps the collection's count and the button stays enabled for
    // another try.
    EXPECT_EQ(child<QLabel>("reminderCount")->text(), "Felszólítók: 3 db");
    EXPECT_TRUE(child<QPushButton>("btnEmail")->isEnabled());
}

} // namespace

/*
 * Exercises the librarian login, the librarians window and the password-change window against a
 * test database, driving each through widgets found by object name. LibrarianTest seeds the
 * kvtaros table, hashed with password::hash or stored as given, and opens windows by looking their
 * menu action up in test::modules().windows and calling its factory with the shared context. Each
 * scenario then reads back the host (visibleRights, otherVisible, status), the recorded dialog
 * texts, context().login and the stored jelszo column. LibrariansWindowTest builds its window
 * directly and owns it, while ChangePasswordTest opens its window through the menu and then fills
 * and confirms it.
 */
#include "platform/MenuActions.h"
#include "shell/ChangePasswordWindow.h"
#include "shell/LibrarianAccounts.h"
#include "shell/LibrariansWindow.h"
#include "platform/UnsavedChanges.h"
#include "shell/LoginWindow.h"
#include "shell/PasswordHash.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace zentar;
namespace password = zentar::shell::password;

namespace {

// Read once at static initialisation, so the status bar can be compared with the exact text the
// login window writes after a weak password that was still accepted.
const QString kWeak = shell::LoginWindow::weakPasswordText();

class LibrarianTest : public test::DbTest {
protected:
    // A librarian as the librarians window records one (hashed), or as typed into the table by
    // hand (plain text).
    void addLibrarian(const QString& name, const QString& code, const QString& pw, const QString& rights,
                      bool hashed = true)
    {
        // Values bind positionally in column order; with hashed false the password goes in
        // verbatim, which lets a test reach the path where plain text is found in the table.
        db.exec("insert into kvtaros (nev, kod, jelszo, jogkod) values (?, ?, ?, ?)",
                {name, code, hashed ? password::hash(pw) : pw, rights});
    }
    // Returns the raw jelszo value, hash or plain text, either for direct comparison or for
    // password::matches.
    QString stored(const QString& code) { return db.scalar("select jelszo from kvtaros where kod = ?", {code}).toString(); }
    // No password is left in plain text in the table.
    void expectOnlyHashes()
    {
        // The streamed kod names the row that breaks the rule in the failure message.
        for (const QVariantMap& row : db.rows("select kod, jelszo from kvtaros"))
            EXPECT_TRUE(password::isHash(row.value("jelszo").toString())) << row.value("kod").toString().toStdString();
    }

    // The iterator from find is dereferenced without a check, so the action must be registered;
    // the factory receives the shared context, so the window sees the same database, host and
    // login state as the test.
    void open(const char* action) { (*test::modules().windows.find(action))(context()); }

    // Opens "Bejelentkezés" from its menu item, types and presses " OK"; returns the window.
    shell::LoginWindow* login(const QString& code, const QString& pw, const QString& department = {})
    {
        open(menu::Login);
        // The most recently created LoginWindow on the host is the one this call just opened, so
        // repeated logins each work on their own fresh window.
        auto* window = host.last<shell::LoginWindow>();
        window->findChild<QLineEdit*>("kod")->setText(code);
        window->findChild<QLineEdit*>("jelszo")->setText(pw);
        // setEditText accepts a department that is not in the list; an empty text leaves the
        // department blank.
        window->findChild<QComboBox*>("reszleg")->setEditText(department);
        // The click runs the whole login before returning, so callers inspect host, dialogs and
        // login state right away.
        window->findChild<QPushButton*>("btnOk")->click();
        return window;
    }
};

TEST_F(LibrarianTest, LoginOnAnEmptyTableShowsOnlyMaintenanceAndStaysOpen)
{
    // With no librarians at all, the rights become 0000000001 without any message, the window
    // stays open and nobody counts as logged in.
    auto* window = login("akarki", "barmi");
    EXPECT_EQ(host.visibleRights, "0000000001");
    EXPECT_FALSE(host.otherVisible);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_FALSE(context().login.isLoggedIn());
}

TEST_F(LibrarianTest, LoginCases)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1000000001");
    addLibrarian("Rövid Jelszavú Rozália", "rozi", "abc12", "0100000000");
    addLibrarian("Hat Karakteres Hugó", "hugo", "abc123", "0010000000");
    // rozi has a five-character password and hugo a six-character one; both log in but get the
    // weak-password status, while kanna's eight mixed characters leave the status untouched.
    struct Case {
        const char* code;
        const char* pw;
        const char* rights; // the menus shown; empty: failure
        bool warning;
    } cases[] = {
        {"kanna", "Titok123", "1000000001", false},
        {"rozi", "abc12", "0100000000", true},
        {"hugo", "abc123", "0010000000", true},
        {"hugo", "abc123", "0010000000", true}, // the warning comes every time
        {"kanna", "titok123", "", false}, // passwords are case-sensitive
        {"kanna", "", "", false},
        {"nincs", "Titok123", "", false},
        {"' or '1'='1", "' or '1'='1", "", false},
        {"kanna' --", "x", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.pw);
        // Each case starts from the same baseline, so nothing carries over: no dialogs, a known
        // status and all ten rights visible. A failed login therefore has to reset the rights to
        // all zeros itself.
        dialogs.clear();
        host.status = "Adatbázis kapcsolat rendben.";
        host.applyRights("1111111111");
        // The table holds narrow literals, so they are turned into QString as UTF-8.
        auto* window = login(QString::fromUtf8(c.code), QString::fromUtf8(c.pw));
        // Once the table has librarians, both success and failure hide the login window.
        EXPECT_FALSE(window->isVisible());
        // An empty rights string marks an expected failure.
        if (*c.rights) {
            EXPECT_EQ(host.visibleRights, c.rights);
            EXPECT_TRUE(host.otherVisible);
            EXPECT_TRUE(dialogs.messages().empty());
            // On success no dialog appears; any warning goes only to the status bar.
            EXPECT_EQ(host.status, c.warning ? kWeak : QString("Adatbázis kapcsolat rendben."));
            EXPECT_EQ(context().login.librarianCode(), c.code);
        } else {
            // An unknown code, a wrong password, a password differing only in case and an empty
            // password all give the same single warning and hide every menu.
            EXPECT_EQ(dialogs.texts("warning"), QStringList{"Érvénytelen felhasználói név vagy jelszó!"});
            EXPECT_EQ(host.visibleRights, "0000000000");
            EXPECT_FALSE(host.otherVisible);
            EXPECT_FALSE(context().login.isLoggedIn());
        }
    }
    // Even after several successful logins, the stored passwords are still hashes.
    expectOnlyHashes();
}

TEST_F(LibrarianTest, LoginFillsTheLoginStateCutToItsWidths)
{
    // The name has 52 characters, so the login state keeps its first 40.
    const QString longName = "Nagyon Hosszú Nevű Könyvtáros Erzsébet Mária Terézia";
    addLibrarian(longName, "erzsi", "Titok123", "1111111111");
    // The 39-character department is not in the list; only its first 20 characters are kept,
    // ending inside the second word.
    login("erzsi", "Titok123", "Felnőtt olvasószolgálat és tájékoztatás");
    EXPECT_EQ(context().login.librarianName(), longName.left(40));
    EXPECT_EQ(context().login.librarianCode(), "erzsi");
    EXPECT_EQ(context().login.department(), QString("Felnőtt olvasószolgálat és tájékoztatás").left(20));
    EXPECT_TRUE(context().login.isLoggedIn());

    // The department list holds the departments; left empty, the department is empty.
    login("erzsi", "Titok123", "");
    // The second login opened a new window, so the combo box read here belongs to it.
    auto* combo = host.last<shell::LoginWindow>()->findChild<QComboBox*>("reszleg");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "Felnőtt");
    EXPECT_EQ(context().login.department(), "");
}

TEST_F(LibrarianTest, APlainTextPasswordTypedIntoTheTableWorksOnceAndIsReplacedByAHash)
{
    // Stored unhashed, the way a value typed straight into the table would be.
    addLibrarian("Kézi Kata", "kata", "Kezi2024", "0000000001", false);
    login("kata", "rossz");
    EXPECT_EQ(stored("kata"), "Kezi2024"); // a failed login changes nothing
    // The correct plain-text password logs in, and the stored value is rewritten as a hash of that
    // same password.
    login("kata", "Kezi2024");
    EXPECT_EQ(host.visibleRights, "0000000001");
    EXPECT_TRUE(password::isHash(stored("kata")));
    EXPECT_TRUE(password::matches("Kezi2024", stored("kata")));
    // This login goes through the hash path; otherVisible shows it succeeded.
    login("kata", "Kezi2024");
    EXPECT_TRUE(host.otherVisible);
    // Cleared so the comparison sees only the next attempt's warning.
    dialogs.clear();
    login("kata", stored("kata")); // the hash itself is no password
    EXPECT_EQ(dialogs.texts("warning"), QStringList{"Érvénytelen felhasználói név vagy jelszó!"});
}

// Builds LibrariansWindow directly on the shared context instead of through its modal menu entry,
// so the test can drive it step by step; the unique_ptr owns it.
class LibrariansWindowTest : public LibrarianTest {
protected:
    void openWindow()
    {
        // Assigning a new window destroys the previous one.
        window = std::make_unique<shell::LibrariansWindow>(context());
    }
    template <typename T = QLineEdit>
    T* w(const char* name)
    {
        // A missing widget records a failure with its object name, but null is still returned to
        // the caller.
        T* widget = window->findChild<T*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    // setText sends no focus event, so checks that run when the field is left need leave() as
    // well.
    void type(const char* field, const QString& text) { w(field)->setText(text); }
    void leave(const char* field)
    {
        // A synthetic focus-out with a tab reason is delivered straight to the widget, so whatever
        // runs when the librarian tabs away also runs without real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w(field), &out);
    }
    void click(const char* button) { w<QPushButton>(button)->click(); }
    QString ticked()
    {
        QString out;
        // Reads jogkod1 to jogkod10 from left to right into a ten-character string of 1 and 0, the
        // same shape as the jogkod values given to addLibrarian.
        for (int i = 1; i <= 10; ++i)
            out += window->findChild<QCheckBox*>(QString("jogkod%1").arg(i))->isChecked() ? '1' : '0';
        return out;
    }

    std::unique_ptr<shell::LibrariansWindow> window;
};

TEST_F(LibrariansWindowTest, FirstLibrarianIsRecordedWithAllRightsAndAHashedPassword)
{
    // Opened from its menu item as a modal window.
    QString title;
    // onModal takes over the modal run: it records the title and returns 0 as the dialog result,
    // so nothing blocks.
    host.onModal = [&](QDialog* d) {
        title = d->windowTitle();
        return 0;
    };
    open(menu::Librarians);
    EXPECT_EQ(title, "Könyvtárosok adatai");

    openWindow();
    // A fresh window on an empty table starts in insert state.
    EXPECT_EQ(window->rows().state(), db::RowSet::State::Insert);
    type("nev", "Első Könyvtáros");
    type("kod", "elso");
    type("beoszt", "könyvtárvezető");
    type("jelszo", "Kezdo123");
    // Only the first password field is filled, so the repeat is empty and the save is refused as a
    // mismatch.
    click("btnSave");
    EXPECT_EQ(dialogs.texts(), QStringList{"A két jelszó nem egyezik!"});
    // With both password fields empty the password-required message follows, and nothing has been
    // written.
    type("jelszo", "");
    click("btnSave");
    EXPECT_EQ(dialogs.texts().last(), "Kötelező jelszót adni!");
    EXPECT_EQ(db.scalar("select count(*) from kvtaros").toInt(), 0);

    w<QCheckBox>("selectAll")->click();
    EXPECT_EQ(ticked(), "1111111111");
    type("jelszo", "Kezdo123");
    type("jelszo2", "Kezdo123");
    click("btnSave");
    // The two earlier refusals are still the only messages, so this save raised none.
    EXPECT_EQ(dialogs.messages().size(), 2u);
    const QVariantMap row = db.rows("select * from kvtaros").first();
    EXPECT_EQ(row.value("nev").toString(), "Első Könyvtáros");
    EXPECT_EQ(row.value("beoszt").toString(), "könyvtárvezető");
    EXPECT_EQ(row.value("jogkod").toString(), "1111111111");
    EXPECT_TRUE(password::matches("Kezdo123", row.value("jelszo").toString()));
    expectOnlyHashes();
    EXPECT_FALSE(w<QPushButton>("btnSave")->isEnabled());
    // After a save both password fields are cleared, which is why later saves type the password
    // again.
    EXPECT_EQ(w("jelszo")->text(), ""); // never shown again

    window.reset();
    login("elso", "Kezdo123");
    EXPECT_EQ(host.visibleRights, "1111111111");
    EXPECT_TRUE(host.otherVisible);
}

TEST_F(LibrariansWindowTest, RightsCountAsChangesAndLeavingWithChangesAsks)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1000000001");
    addLibrarian("Nagy Béla", "nbela", "Titok456", "0000000011");
    openWindow();
    // A freshly loaded row counts as unmodified.
    EXPECT_FALSE(window->form().isModified());
    // Ticking "Összes kijelölése" after a save is a change: "Mentés" comes back on.
    type("jelszo", "Titok456");
    type("jelszo2", "Titok456");
    click("btnSave");
    ASSERT_FALSE(w<QPushButton>("btnSave")->isEnabled());
    w<QCheckBox>("selectAll")->click();
    EXPECT_EQ(ticked(), "1111111111");
    EXPECT_TRUE(w<QPushButton>("btnSave")->isEnabled());
    EXPECT_TRUE(window->form().isModified());

    // Stepping, a new row and "Kilépés" ask first; "Mégse" keeps the ticked rights.
    for (const char* button : {"btnPrevious", "btnNew", "btnExit"}) {
        SCOPED_TRACE(button);
        // Cancel is queued before each click: the unsaved-changes question must be asked, and the
        // row and the ticked rights must stay as they were.
        dialogs.answer(QMessageBox::Cancel);
        click(button);
        EXPECT_EQ(dialogs.texts("question").last(), platform::unsavedChangesQuestion());
        EXPECT_EQ(w("nev")->text(), "Nagy Béla");
        EXPECT_EQ(ticked(), "1111111111");
    }
    // "Igen" saves them (with the password typed again) and then steps.
    type("jelszo", "Titok456");
    type("jelszo2", "Titok456");
    dialogs.answer(QMessageBox::Yes);
    click("btnPrevious");
    // Yes stored all ten rights for nbela and then stepped to the previous row, kanna.
    EXPECT_EQ(db.scalar("select jogkod from kvtaros where kod = 'nbela'").toString(), "1111111111");
    EXPECT_EQ(w("nev")->text(), "Kiss Anna");
    // A rights box ticked by hand counts as well; "Nem" drops it.
    w<QCheckBox>("jogkod2")->click();
    dialogs.answer(QMessageBox::No);
    click("btnNext");
    EXPECT_EQ(db.scalar("select jogkod from kvtaros where kod = 'kanna'").toString(), "1000000001");
    EXPECT_EQ(w("nev")->text(), "Nagy Béla");
}

TEST_F(LibrariansWindowTest, ChangingTheCodeUpdatesThatRowKeyedOnTheOldCode)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1000000001");
    addLibrarian("Nagy Béla", "nbela", "Titok456", "0000000011");
    openWindow();
    // The last row by name is shown, with its rights and empty password fields.
    EXPECT_EQ(w("nev")->text(), "Nagy Béla");
    EXPECT_EQ(ticked(), "0000000011");
    EXPECT_EQ(w("jelszo")->text(), "");
    EXPECT_TRUE(w<QPushButton>("btnPrevious")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btnNext")->isEnabled());
    click("btnPrevious");
    EXPECT_EQ(w("nev")->text(), "Kiss Anna");
    EXPECT_EQ(ticked(), "1000000001");

    // Leaving the changed code runs the duplicate check; anna is free, so Save stays enabled.
    type("kod", "anna");
    leave("kod");
    EXPECT_TRUE(w<QPushButton>("btnSave")->isEnabled());
    type("jelszo", "Uj12345");
    type("jelszo2", "Uj12345");
    click("btnSave");
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.texts().join("|").toStdString();
    // There are still two rows, so the change updated kanna's row instead of inserting one;
    // nbela's row and hash are untouched.
    const auto rows = db.rows("select kod, nev, jelszo from kvtaros order by nev");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("kod").toString(), "anna");
    EXPECT_TRUE(password::matches("Uj12345", rows[0].value("jelszo").toString()));
    EXPECT_EQ(rows[1].value("kod").toString(), "nbela");
    EXPECT_TRUE(password::matches("Titok456", rows[1].value("jelszo").toString()));
}

TEST_F(LibrariansWindowTest, LeavingTheCodeFieldWithATakenCodeDisablesSavingUntilAFreeOne)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1000000001");
    addLibrarian("Nagy Béla", "nbela", "Titok456", "0000000011");
    openWindow();
    // Leaving one's own code unchanged is no conflict.
    leave("kod");
    EXPECT_TRUE(dialogs.messages().empty());

    // New clears the name and all ten rights boxes.
    click("btnNew");
    EXPECT_EQ(ticked(), "0000000000");
    EXPECT_EQ(w("nev")->text(), "");
    type("nev", "Harmadik Hedvig");
    type("kod", "kanna");
    leave("kod");
    // kanna already exists, so leaving the field shows the duplicate message and disables Save.
    EXPECT_EQ(dialogs.texts(), QStringList{"Ilyen azonosító kódú könyvtáros már szerepel az adatbázisban!"});
    EXPECT_FALSE(w<QPushButton>("btnSave")->isEnabled());
    // Saving by other means is refused too, and nothing is written.
    type("jelszo", "Titok789");
    type("jelszo2", "Titok789");
    // Calling save() directly gets past the disabled button, yet it still refuses, adding a second
    // message and writing nothing.
    window->save();
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(db.scalar("select count(*) from kvtaros").toInt(), 2);

    // A free code found on leaving the field enables Save again.
    type("kod", "hedvig");
    leave("kod");
    EXPECT_TRUE(w<QPushButton>("btnSave")->isEnabled());
    click("btnSave");
    EXPECT_EQ(db.scalar("select nev from kvtaros where kod = 'hedvig'").toString(), "Harmadik Hedvig");
}

TEST_F(LibrariansWindowTest, SearchByNamePrefixAndDeleteAfterConfirmation)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1000000001");
    addLibrarian("Kovács Éva", "keva", "Titok123", "0100000000");
    addLibrarian("Nagy Béla", "nbela", "Titok456", "0000000011");
    openWindow();
    // Lower-case ko finds the one name that starts with Ko, so the prefix match ignores case, and
    // the row set narrows to that single row.
    type("searchName", "ko");
    click("btnSearch");
    EXPECT_EQ(w("nev")->text(), "Kovács Éva");
    EXPECT_EQ(window->rows().count(), 1);
    // When nothing matches, an information message appears and the previous row set and current
    // row are kept.
    type("searchName", "Zöld");
    click("btnSearch");
    EXPECT_EQ(dialogs.texts("information"), QStringList{"Ilyen nevű könyvtáros nem szerepel az adatbázisban!"});
    EXPECT_EQ(w("nev")->text(), "Kovács Éva");

    // An empty search brings back all three rows, with the first by name current.
    type("searchName", "");
    click("btnSearch");
    EXPECT_EQ(window->rows().count(), 3);
    EXPECT_EQ(w("nev")->text(), "Kiss Anna");
    // A refused confirmation deletes nothing; after an accepted one, kanna's row is gone and the
    // next row by name becomes current.
    dialogs.answerDelete(false);
    click("btnDelete");
    EXPECT_EQ(db.scalar("select count(*) from kvtaros").toInt(), 3);
    dialogs.answerDelete(true);
    click("btnDelete");
    EXPECT_EQ(db.scalar("select count(*) from kvtaros where kod = 'kanna'").toInt(), 0);
    EXPECT_EQ(w("nev")->text(), "Kovács Éva");
    // Shows that each queued delete answer was used, so a confirmation was asked both times.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

// Opens the change-password window through its menu item and fills its three fields; the OK click
// finishes before fill returns.
class ChangePasswordTest : public LibrarianTest {
protected:
    shell::ChangePasswordWindow* openWindow()
    {
        open(menu::ChangePassword);
        return host.last<shell::ChangePasswordWindow>();
    }
    void fill(shell::ChangePasswordWindow* window, const QString& old, const QString& pw, const QString& again)
    {
        window->findChild<QLineEdit*>("oldPassword")->setText(old);
        window->findChild<QLineEdit*>("newPassword")->setText(pw);
        window->findChild<QLineEdit*>("repeatedPassword")->setText(again);
        window->findChild<QPushButton*>("btnOk")->click();
    }
};

TEST_F(ChangePasswordTest, NewPasswordEqualToCodeShortAndNotRepeatedShowsThreeMessagesThenFailure)
{
    addLibrarian("Kiss Anna", "abc", "Titok123", "1111111111");
    // Sets the code without a login, so the window checks the change against abc.
    context().login.setLibrarianCode("abc");
    auto* window = openWindow();
    // The new password abc equals the code, has three characters and differs from its repeat, so
    // each check reports its own warning in order, followed by the general failure.
    fill(window, "Titok123", "abc", "abd");
    EXPECT_EQ(dialogs.texts("warning"), QStringList({
                                            "Érvénytelen jelszó!\nA két jelszó nem egyezik",
                                            "Érvénytelen jelszó!\nA jelszónak legalább 5 karakter hosszúnak kell lennie!",
                                            "Érvénytelen jelszó!\nA jelszó nem egyezhet meg az azonosítójával!",
                                            "A művelet végrehajtása nem sikerült.",
                                        }));
    EXPECT_TRUE(window->isVisible());
    // The stored hash still matches the old password.
    EXPECT_TRUE(password::matches("Titok123", stored("abc")));
}

TEST_F(ChangePasswordTest, WrongOldPasswordThenSuccessWritesTheStatusBar)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1111111111");
    login("kanna", "Titok123");
    host.status = "Adatbázis kapcsolat rendben.";
    auto* window = openWindow();
    EXPECT_EQ(window->windowTitle(), "Jelszó megváltoztatása");
    EXPECT_EQ(host.status, ""); // opening clears the status bar
    // An old password one character short gives only the wrong-old-password message, and the
    // window stays open.
    fill(window, "Titok12", "Masik77", "Masik77");
    EXPECT_EQ(dialogs.texts(), QStringList{"Hibásan adta meg a régi jelszavát!"});
    EXPECT_TRUE(window->isVisible());

    // Success writes the status bar and closes the window.
    fill(window, "Titok123", "Masik77", "Masik77");
    EXPECT_EQ(host.status, "A jelszavát sikeresen megváltoztatta.");
    EXPECT_FALSE(window->isVisible());
    expectOnlyHashes();

    dialogs.clear();
    // Only the new password logs in now.
    login("kanna", "Titok123");
    EXPECT_EQ(dialogs.texts(), QStringList{"Érvénytelen felhasználói név vagy jelszó!"});
    login("kanna", "Masik77");
    EXPECT_EQ(host.visibleRights, "1111111111");
    EXPECT_TRUE(host.otherVisible);
}

TEST_F(ChangePasswordTest, NobodyLoggedInCannotChangeAnyPassword)
{
    addLibrarian("Kiss Anna", "kanna", "Titok123", "1111111111");
    // With nobody logged in there is no code to check against, so even an empty old password is
    // rejected and the stored hash stays the same.
    fill(openWindow(), "", "Masik77", "Masik77");
    EXPECT_EQ(dialogs.texts(), QStringList{"Hibásan adta meg a régi jelszavát!"});
    EXPECT_TRUE(password::matches("Titok123", stored("kanna")));
}

} // namespace

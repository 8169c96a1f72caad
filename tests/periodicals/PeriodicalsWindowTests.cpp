/*
 * Drives the periodicals screen end to end through the main window, the way a librarian would.
 * Each test opens the screen from its menu action, clicks buttons found by object name and types
 * key by key. It then checks the widgets, the dialog texts recorded by `dialogs` and rows read
 * back from the test database. Answers to dialogs are queued on `dialogs` before the click that
 * raises them. The fixture fills in the login context before it builds the main window, so the
 * opened screen already has the librarian name and function key set there.
 */
#include "periodicals/ArticlesTab.h"
#include "periodicals/PeriodicalsWindow.h"
#include "periodicals/SubscriptionsTab.h"
#include "periodicals/TitleTab.h"
#include "platform/MenuActions.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace zentar;
using namespace zentar::periodicals;
using zentar::test::DbTest;

namespace {

// Gives each test a logged-in context and a visible main window built over the test database and
// the test module list.
class PeriodicalsWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first: it provides `context()` and `db`, which every later
        // line uses.
        DbTest::SetUp();
        // The first test reads this name back from the screen's "librarian" field, and the second
        // finds it stored in `kvtaros1`.
        context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
        // Function key 2 holds text that F2 adds in an editor. In the second test, "Buda" followed
        // by F2 becomes "Budapest".
        context().login.setFunctionKey(2, QStringLiteral("pest"));
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
    }
    void TearDown() override
    {
        // The main window and its subwindows are destroyed before the base teardown, because they
        // were built on the context and database that the base fixture owns.
        main.reset();
        DbTest::TearDown();
    }

    // Opens the screen the way the librarian does: the menu item of the main window.
    PeriodicalsWindow* open()
    {
        // The action is looked up by the menu constant's text. A missing or disabled item fails
        // the check here, while a missing one also returns null so the caller's ASSERT stops the
        // test.
        QAction* action = main->action(QString::fromLatin1(menu::Periodicals));
        EXPECT_TRUE(action && action->isEnabled());
        if (!action)
            return nullptr;
        action->trigger();
        // The newest subwindow is taken to be the one the action just opened. With an empty list,
        // `value(-1)` gives a null pointer instead of reading out of range.
        QMdiSubWindow* frame = main->mdiArea()->subWindowList().value(main->mdiArea()->subWindowList().size() - 1);
        return frame ? qobject_cast<PeriodicalsWindow*>(frame->widget()) : nullptr;
    }

    // Sends each character as a synchronous press/release pair carrying the character as its text,
    // with `Key_unknown`, so non-ASCII letters arrive in the editor just as typed.
    static void type(QWidget* editor, const QString& text)
    {
        // An ASSERT inside a void helper only leaves the helper; the calling test carries on.
        ASSERT_NE(editor, nullptr);
        // For a combo box the keys must go to its line edit, because the combo itself does not
        // take typed text.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            editor = combo->lineEdit();
        // Key by key, accented letters too (QTest::keyClicks knows only ASCII).
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QApplication::sendEvent(editor, &release);
        }
    }
    // The missing object name is streamed into the failure message, so the report shows which
    // button was not found.
    static QPushButton* button(QWidget* parent, const char* name)
    {
        auto* b = parent->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(PeriodicalsWindowTest, OpensMaximisedFromTheMenuWithEightTabsAndKilepesClosesOnlyIt)
{
    PeriodicalsWindow* window = open();
    ASSERT_NE(window, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Periodika (újság, folyóirat)"));

    QStringList captions;
    QString enabled;
    for (int i = 0; i < window->tabs()->count(); ++i) {
        captions << window->tabs()->tabText(i);
        // Builds one '1' or '0' per tab. "11111110" therefore means that every tab except the
        // eighth (Microfilm) is enabled.
        enabled += window->tabs()->isTabEnabled(i) ? QLatin1Char('1') : QLatin1Char('0');
    }
    EXPECT_EQ(captions,
        (QStringList { "&Bibliográfia", "&Előfiz. adatok", "&Cardexlap", "Carde&x", "&Kiadás elsz.", "&Lista",
            "&Cikkek", "Mikrofilm" }));
    EXPECT_EQ(enabled, QStringLiteral("11111110"));
    // The Microfilm page is an empty placeholder with no child widgets.
    EXPECT_TRUE(window->tabs()->widget(PeriodicalsWindow::Microfilm)->children().isEmpty());
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Bibliography);
    EXPECT_EQ(window->findChild<QLineEdit*>("librarian")->text(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(window->titleTab()->countLabel()->text(), QStringLiteral("0 db"));
    EXPECT_EQ(window->titleTab()->criterion()->currentText(), QStringLiteral("Cím"));

    // Each choice opens a screen of its own; "Kilépés" closes only its own.
    ASSERT_NE(open(), window);
    // A second copy is opened first, so closing this one must leave exactly one subwindow and keep
    // the main window visible.
    button(window, "btnExit")->click();
    // Flushes pending deferred deletions, so a subwindow released with `deleteLater` is gone
    // before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(PeriodicalsWindowTest, LibrarianRecordsAWeeklyWithSubscriptionsAndAnArticleAndFindsThem)
{
    // Lookup rows for the location, the language and the supplier company, plus a periodical with
    // id 1. Because of that row, the new title is expected to get key 2.
    db.exec("insert into lhely (lhely) values ('Olvasóterem')");
    db.exec("insert into nyelv (nyelv) values ('magyar')");
    db.exec("insert into ceg (id, cegnev) values (1, 'Lapker Zrt.')");
    db.exec("insert into periodika (id, fc) values (1, 'Az élet és a tudomány')");
    PeriodicalsWindow* window = open();
    ASSERT_NE(window, nullptr);
    TitleTab* titles = window->titleTab();
    platform::DataForm& form = titles->form();

    button(titles, "btnNew")->click();
    // A new title starts with language and country filled in, and Save is enabled at once.
    EXPECT_EQ(form.text("nyelv"), QStringLiteral("magyar"));
    EXPECT_EQ(form.text("orszag"), QStringLiteral("Magyarország"));
    EXPECT_TRUE(titles->saveButton()->isEnabled());
    type(form.editor("nyilvkod"), "P");
    type(form.editor("nyilvszam"), "12a");
    // The number box drops the letter: "12a" is typed and "12" remains.
    EXPECT_EQ(form.text("nyilvszam"), QStringLiteral("12")); // only digits go into the number box
    type(form.editor("fc"), "Élet és Irodalom");
    // Authors are separated by "#". Two names give two `pszerzo` rows, which the check below
    // counts.
    type(form.editor("szer"), "Kovács Anna#Nagy Béla");
    type(form.editor("melleklap"), "ÉS Könyvhét");
    type(form.editor("per"), "Hetenként");
    type(form.editor("kiadas"), "Buda");
    QTest::keyClick(form.editor("kiadas"), Qt::Key_F2);
    EXPECT_EQ(form.text("kiadas"), QStringLiteral("Budapest"));
    type(form.editor("szallito"), "Lapker Zrt.");
    type(form.editor("elofizar"), "12500");
    button(titles, "btnSave")->click();
    // If the save raised any dialog, its text is joined into the failure message.
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_FALSE(titles->saveButton()->isEnabled());
    EXPECT_EQ(window->findChild<QLineEdit*>("titleKey")->text(), QStringLiteral("2"));
    const QVariantMap stored = db.rows("select * from periodika where id = 2").value(0);
    EXPECT_EQ(stored["nyilvszam"].toInt(), 12);
    EXPECT_EQ(stored["per"].toString(), QStringLiteral("Hetenként"));
    EXPECT_EQ(stored["kvtaros1"].toString(), QStringLiteral("Kiss Anna"));
    EXPECT_EQ(stored["elofizar"].toDouble(), 12500.0);
    EXPECT_EQ(db.rows("select szerzo from pszerzo where id = 2 order by sorszam").size(), 2);
    EXPECT_EQ(db.scalar("select count(*) from pcim where id = 2").toInt(), 2);

    // Two subscriptions of the title.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Subscriptions);
    SubscriptionsTab* subscriptions = window->subscriptionsTab();
    EXPECT_EQ(window->findChild<QLineEdit*>("subscriptionTitle")->text(), QStringLiteral("Élet és Irodalom"));
    // The registration is shown as code and number joined by a space: "P" and 12 give "P 12".
    EXPECT_EQ(window->findChild<QLineEdit*>("subscriptionRegistration")->text(), QStringLiteral("P 12"));
    for (const char* status : { "Nem kölcsönözhető", "1 hét", "3 nap" }) {
        button(subscriptions, "btnNewSubscription")->click();
        type(subscriptions->form().editor("lhely"), "Olvasóterem");
        auto* statusBox = subscriptions->form().editor<QComboBox>("statusz");
        statusBox->setCurrentIndex(statusBox->findText(QString::fromUtf8(status)));
        type(subscriptions->form().editor("orzdatum"), "2025.06.30.");
        // The spy is attached before each save to catch the header change that clears the edited
        // row's marker.
        QSignalSpy header(subscriptions->grid()->view()->model(), &QAbstractItemModel::headerDataChanged);
        button(subscriptions, "btnSaveSubscription")->click();
        EXPECT_FALSE(header.isEmpty()); // the grid's "*" of the edited row goes when it is saved
    }
    EXPECT_EQ(subscriptions->grid()->view()->model()->rowCount(), 3);
    // Queues a "yes" for the delete confirmation. Exactly one such question is expected, and one
    // of the three subscriptions goes, leaving 2 rows.
    dialogs.answerDelete(true);
    button(subscriptions, "btnDeleteSubscription")->click();
    EXPECT_EQ(dialogs.texts("delete").size(), 1);
    EXPECT_EQ(db.rows("select statusz from pelofiz where ujsagid = 2 order by id").size(), 2);
    // Id 1 is the first subscription saved, because the seed data has no `pelofiz` rows. The typed
    // "2025.06.30." is stored as a date.
    EXPECT_EQ(db.scalar("select orzdatum from pelofiz where id = 1").toDate(), QDate(2025, 6, 30));

    // Back on "Bibliográfia" the subscription rows are closed; the title stays.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
    // Leaving the subscriptions tab closes its row set, but the title form keeps its data.
    EXPECT_EQ(subscriptions->rows().count(), 0);
    EXPECT_EQ(form.text("fc"), QStringLiteral("Élet és Irodalom"));

    // An article with a pseudonym.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Articles);
    ArticlesTab* articles = window->articlesTab();
    platform::DataForm& article = articles->form();
    button(articles, "btnNewArticle")->click();
    EXPECT_EQ(article.text("nyelv"), QStringLiteral("magyar"));
    type(article.editor("szerzo"), "Szabó Éva");
    // The pseudonym is typed in brackets and stored without them, as the second `cszerzo` row
    // after the author.
    type(article.editor("alnev"), "[Kis Pál]");
    type(article.editor("ccim"), "A hetilap száz éve");
    auto* periodical = article.editor<QComboBox>("ujsagcim");
    periodical->setCurrentIndex(periodical->findText(QStringLiteral("Élet és Irodalom")));
    button(articles, "btnSaveArticle")->click();
    ASSERT_TRUE(dialogs.texts("warning").isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(articles->keyField()->text(), QStringLiteral("1"));
    EXPECT_EQ(db.scalar("select ujsagcim from cikk where id = 1").toString(), QStringLiteral("Élet és Irodalom"));
    QStringList names;
    for (const QVariantMap& row : db.rows("select szerzo from cszerzo where id = 1 order by sorszam"))
        names << row["szerzo"].toString();
    EXPECT_EQ(names, (QStringList { "Szabó Éva", "Kis Pál" }));

    // Found again by author, typed with blanks around; a key that is not a number is refused.
    button(articles, "btnNewArticle")->click();
    articles->criterion()->setCurrentText(QStringLiteral("Szerző"));
    // Surrounding blanks and lower case still find the article: the count label shows "1 db" and
    // the form loads it.
    type(articles->searchText(), "  szabó ");
    QTest::keyClick(articles->searchText(), Qt::Key_Return);
    EXPECT_EQ(article.text("ccim"), QStringLiteral("A hetilap száz éve"));
    EXPECT_EQ(articles->findChild<QLabel*>("articleCount")->text(), QStringLiteral("1 db"));
    articles->criterion()->setCurrentText(QStringLiteral("Sorszám"));
    // `setText` bypasses key filtering, so a non-numeric key reaches the search. It must produce
    // only the key-required warning, with no error dialog.
    articles->searchText()->setText(QStringLiteral("első"));
    QTest::keyClick(articles->searchText(), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("warning"), QStringList { Articles::keyRequiredMessage() });
    EXPECT_TRUE(dialogs.texts("error").isEmpty());

    // The title found by the word it begins with, typed in capitals with accents.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
    button(titles, "btnNew")->click();
    // The capitals still match the accented lower-case start of the new title. The seeded title
    // also contains that word, but not at its beginning, so the count is 1.
    type(titles->searchText(), "ÉLET");
    QTest::keyClick(titles->searchText(), Qt::Key_Return);
    EXPECT_EQ(titles->countLabel()->text(), QStringLiteral("1 db"));
    EXPECT_EQ(form.text("fc"), QStringLiteral("Élet és Irodalom"));
    EXPECT_TRUE(titles->saveButton()->isEnabled());
}

TEST_F(PeriodicalsWindowTest, StepsBySorszamAndGoesBackToBibliografiaWhenAnotherWindowIsActivated)
{
    for (int id : { 1, 2, 3 })
        db.exec("insert into periodika (id, fc) values (?, ?)", { id, QStringLiteral("Lap %1").arg(id) });
    PeriodicalsWindow* window = open();
    ASSERT_NE(window, nullptr);
    TitleTab* titles = window->titleTab();
    titles->criterion()->setCurrentText(QStringLiteral("Sorszám"));
    type(titles->searchText(), "2");
    QTest::keyClick(titles->searchText(), Qt::Key_Return);
    auto* next = button(titles, "btnNext");
    auto* previous = button(titles, "btnPrevious");
    EXPECT_EQ(next->toolTip(), QStringLiteral("Lapozás a folyóiratok között"));
    // From id 2, three steps forward stop at 3 and four steps back stop at 1: stepping stays on
    // the last or first title instead of running past it.
    for (int i = 0; i < 3; ++i)
        next->click();
    EXPECT_EQ(window->currentTitleId(), 3);
    for (int i = 0; i < 4; ++i)
        previous->click();
    EXPECT_EQ(window->currentTitleId(), 1);
    EXPECT_EQ(titles->form().text("fc"), QStringLiteral("Lap 1"));

    // Another working window takes the focus: the screen returns to "Bibliográfia" ...
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Articles);
    // A plain widget shown through the main window becomes another MDI subwindow, whose frame is
    // its parent widget.
    auto* other = new QWidget;
    main->showChild(other);
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    // Activating the other subwindow switches the screen back to the first tab and keeps the
    // current title.
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Bibliography);
    EXPECT_EQ(window->currentTitleId(), 1);

    // ... unless an article is being typed there.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Articles);
    type(window->articlesTab()->form().editor("ccim"), "Félbehagyott cikk");
    // With unsaved text on the Articles tab, activating another window leaves both the tab and the
    // typed text alone.
    main->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Articles);
    EXPECT_EQ(window->articlesTab()->form().text("ccim"), QStringLiteral("Félbehagyott cikk"));
}

TEST_F(PeriodicalsWindowTest, TypedChangesAreAskedAboutBeforeASearchATabChangeOrClosingThrowsThemAway)
{
    db.exec("insert into periodika (id, fc) values (1, 'Nők Lapja')");
    db.exec("insert into periodika (id, fc) values (2, 'Népszava')");
    PeriodicalsWindow* window = open();
    ASSERT_NE(window, nullptr);
    TitleTab* titles = window->titleTab();
    // "n" matches both seeded titles at their start, giving "2 db".
    type(titles->searchText(), "n");
    QTest::keyClick(titles->searchText(), Qt::Key_Return);
    ASSERT_EQ(titles->countLabel()->text(), QStringLiteral("2 db"));

    // "Mégse" keeps the typed title; "Nem" throws it away and steps on.
    type(titles->form().editor("ac"), "családi magazin");
    // The answer is queued before the click that asks. Cancel keeps the typed text and leaves the
    // record where it was.
    dialogs.answer(QMessageBox::Cancel);
    button(titles, "btnNext")->click();
    EXPECT_EQ(titles->form().text("ac"), QStringLiteral("családi magazin"));
    EXPECT_EQ(dialogs.texts("question"), QStringList { platform::unsavedChangesQuestion() });
    dialogs.answer(QMessageBox::No);
    // After "No" the step goes on to id 1, and the typed text is never written to id 2.
    button(titles, "btnNext")->click(); // "Népszava" comes before "Nők Lapja"
    EXPECT_EQ(window->currentTitleId(), 1);
    EXPECT_TRUE(db.scalar("select ac from periodika where id = 2").isNull());

    // "Igen" saves before the new title starts.
    type(titles->form().editor("ac"), "napilap");
    // "Yes" saves the typed text into the current title (id 1) before the form switches to a new
    // title.
    dialogs.answer(QMessageBox::Yes);
    button(titles, "btnNew")->click();
    EXPECT_EQ(db.scalar("select ac from periodika where id = 1").toString(), QStringLiteral("napilap"));
    EXPECT_TRUE(titles->isNewTitle());

    // An article being typed keeps its tab when the librarian cancels.
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Articles);
    type(window->articlesTab()->form().editor("ccim"), "Cikk félúton");
    // Cancelling on a tab change blocks the change: the Articles tab stays current.
    dialogs.answer(QMessageBox::Cancel);
    window->tabs()->setCurrentIndex(PeriodicalsWindow::Bibliography);
    EXPECT_EQ(window->tabs()->currentIndex(), PeriodicalsWindow::Articles);
    EXPECT_EQ(window->articlesTab()->form().text("ccim"), QStringLiteral("Cikk félúton"));

    // Closing asks too; "Mégse" leaves the screen open with the text.
    dialogs.answer(QMessageBox::Cancel);
    // Exit on the title tab still asks about the article typed on the Articles tab.
    button(titles, "btnExit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(window->articlesTab()->form().text("ccim"), QStringLiteral("Cikk félúton"));
    // "Nem" closes it without storing the article.
    dialogs.answer(QMessageBox::No);
    button(titles, "btnExit")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // With "No", the screen closes and no article row is written.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 0);
    EXPECT_EQ(db.scalar("select count(*) from cikk").toInt(), 0);
    // Each queued answer must have been used, so each answered click raised exactly one question.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

} // namespace

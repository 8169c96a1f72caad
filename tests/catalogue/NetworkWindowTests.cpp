/*
 * Tests the book cataloguing window's network search against a local Z39.50/SRU test server. Each
 * test puts MARC records built by the helpers below into that server and writes a targets file
 * pointing at it into the work folder. It then opens a BookWindow and presses its "ISBN Import"
 * and "Hálózati keresés" buttons. Answers for the dialogs are queued on the fixture's `dialogs`
 * before the click that raises them. Afterwards the tests check the texts and rows those dialogs
 * showed, the form's fields and counts read back from the database.
 */
#include "MarcRecordBuilder.h"
#include "ZtestServer.h"
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/HunmarcImport.h"
#include "catalogue/NetworkQueryDialog.h"
#include "catalogue/NetworkSearch.h"
#include "catalogue/NetworkTargets.h"
#include "catalogue/ReferenceDatabase.h"
#include "platform/MenuActions.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace zentar;
using namespace zentar::catalogue;
using namespace zentar::catalogue::book;
using zentar::test::DbTest;
using zentar::test::ZtestServer;
namespace build = zentar::test::marc;

namespace {

// Octal escapes: \356 double acute (0xEE), \342 acute (0xE2).
QByteArray hungarianBook()
{
    // One record with ISBN, author, title and imprint fields, each given as a tag plus its
    // indicator-and-subfield text; the network servers return it in the first and last tests.
    return build::record({
        { "020", "  $a963-11-2233-4" },
        { "100", "1 $aSz\356ucs, L\342aszl\342o" },
        { "245", "10$aM\356uvelts\342eg \342es hagyom\342any" },
        { "260", "  $aBudapest :$bGondolat,$c1998." },
    });
}

QByteArray englishBook()
{
    // Serves as the reference database's only record in the first test, so the Hungarian ISBN is
    // missing there; it is also the first hit of the SRU search in the last test.
    return build::record({
        { "020", "  $a0-8044-2957-X" },
        { "100", "1 $aOrwell, George" },
        { "245", "10$aAnimal farm" },
        { "260", "  $aLondon :$bSecker,$c1945." },
    });
}

// Fixture for the network tests, built on DbTest's database, context, work folder and queued
// dialog answers.
class NetworkWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        // The reference database is a file the test builds beside the library's database.
        if (!test::testServer().isEmpty())
            GTEST_SKIP() << "the reference database is built as a local file";
        // GTEST_SKIP returns from SetUp, so the base set-up runs only when test::testServer() is
        // empty.
        DbTest::SetUp();
    }
    // The default action opens the book mode; the second test also passes the video and multimedia
    // actions.
    BookWindow* open(const char* action = menu::CatalogueBook) { return openWindow<BookWindow>(action); }

    // Writes the targets file at the path network::filePath gives for the work folder, as UTF-8.
    // Opening WriteOnly truncates the file, so each call replaces the targets written before.
    void writeTargets(const QString& text)
    {
        QFile file(network::filePath(context().folders.work));
        // ASSERT_TRUE here returns only from this helper; the calling test goes on, marked as
        // failed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    static QPushButton* button(BookWindow* window, const char* name)
    {
        // Looks the button up by object name inside the record tab and yields null when there is
        // none; the second test asserts on that.
        return window->recordTab()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Clicks "Hálózati keresés" and fills its dialog with the query (or cancels it).
    // `shown` gets what the dialog offered before it was filled.
    static void searchFromDialog(
        BookWindow* window, const network::Query& query, bool accept = true, network::Query* shown = nullptr)
    {
        // Polls every 20 ms for a visible query dialog among the top-level widgets. The timer is
        // started before the click, so the dialog is filled while the click is still being
        // handled.
        QTimer filler;
        filler.setInterval(20);
        QObject::connect(&filler, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<network::QueryDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The dialog's query is read before the fields are overwritten, so `shown` holds
                // what the window pre-filled from its search field.
                if (shown)
                    *shown = dialog->query();
                dialog->findChild<QLineEdit*>(QStringLiteral("isbn"))->setText(query.isbn);
                dialog->findChild<QLineEdit*>(QStringLiteral("author"))->setText(query.author);
                dialog->findChild<QLineEdit*>(QStringLiteral("title"))->setText(query.title);
                // Stopping before accept or reject makes the timer act only once, and the isActive
                // check after the click relies on this.
                filler.stop();
                accept ? dialog->accept() : dialog->reject();
                return;
            }
        });
        filler.start();
        button(window, "btnNetworkSearch")->click();
        // A timer that is still running means no visible dialog was ever found.
        EXPECT_FALSE(filler.isActive()) << "the query dialog was not shown";
    }

    // Runs a single-value query; a null result converts to 0.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
};

// FAIL() returns from the enclosing test body with the server's reason. The do-while(false)
// wrapper lets the macro stand as one statement.
#define START_OR_FAIL(server)                                                                                          \
    do {                                                                                                               \
        QString why;                                                                                                   \
        if (!(server).start(&why))                                                                                     \
            FAIL() << "yaz-ztest: " << why.toStdString();                                                              \
    } while (false)

} // namespace

// "ISBN Import" does not find the book in the reference database and offers the network; the
// Z39.50 target's record fills the screen through the HUNMARC field table, the Cutter mark is
// looked up, nothing is written until "Mentés", which saves it with its index rows.
TEST_F(NetworkWindowTest, AnIsbnMissingFromTheReferenceDatabaseIsCopiedFromTheNetworkAndSaved)
{
    // Builds the reference database from a one-record MARC file holding only the English book, so
    // the typed Hungarian ISBN is not in it.
    const QString marcFile = workDir.filePath(QStringLiteral("ref.mrc"));
    {
        QFile file(marcFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(englishBook());
    }
    ASSERT_EQ(reference::build(reference::settingsFor(workDir.path(), db.settings()), { marcFile }).written, 1);
    ZtestServer server({ hungarianBook() });
    START_OR_FAIL(server);
    // A single target with talalat = 1, pointing at the server that holds the Hungarian record.
    writeTargets(QStringLiteral("[Helyi próba]\ncim = %1\ntalalat = 1\n").arg(server.z3950Address()));

    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();
    test::typeKeys(window->recordTab()->searchText(), QStringLiteral("963-11-2233-4"));
    // Yes accepts the offer to search the network, and row 0 picks the only hit from the list that
    // follows.
    dialogs.answer(QMessageBox::Yes);
    dialogs.answerRow(0);
    button(window, "btnIsbnImport")->click();
    EXPECT_TRUE(dialogs.allAnswersUsed());
    ASSERT_EQ(dialogs.texts(QStringLiteral("question")).size(), 1);
    EXPECT_TRUE(dialogs.texts(QStringLiteral("question"))[0].startsWith(
        QStringLiteral("Ez a könyv sajnos nincs az adatbázisban.\nKeressük a hálózati katalógusokban")));
    // Each hit row holds the target's name, the author, the title, the date and the ISBN, in that
    // order.
    EXPECT_EQ(dialogs.lastRows,
        (QList<QStringList> { { QStringLiteral("Helyi próba"), QStringLiteral("Szűcs, László"),
            QStringLiteral("Műveltség és hagyomány"), QStringLiteral("1998."), QStringLiteral("963-11-2233-4") } }));

    EXPECT_EQ(form.text("fc"), QStringLiteral("Műveltség és hagyomány"));
    EXPECT_EQ(form.text("szerzo"), QStringLiteral("Szűcs, László"));
    EXPECT_EQ(form.text("isbn"), QStringLiteral("963-11-2233-4"));
    EXPECT_EQ(form.text("kiadas"), QStringLiteral("Budapest : Gondolat,"));
    EXPECT_FALSE(form.text("raktj").isEmpty()) << "the Cutter mark of the heading";
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")), QStringList { hunmarc::closingMessage() });
    // At this point the form is filled but no konyv row exists yet.
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 0) << "nothing is written before Mentés";

    window->recordTab()->saveButton()->click();
    EXPECT_TRUE(dialogs.texts(QStringLiteral("warning")).isEmpty());
    // Saving writes one konyv row with doktipus 'Könyv' and one kszerzo index row for the copied
    // author.
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv where fc = 'Műveltség és hagyomány' and isbn = "
                                   "'963-11-2233-4' and doktipus = 'Könyv'")),
        1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from kszerzo where szerzo = 'Szűcs, László'")), 1);
}

// The button stands beside "ISBN Import" in all three modes; without a configured target it
// says where targets are set, and a refused connection is named with "no hits".
TEST_F(NetworkWindowTest, TheButtonInEveryModeAndTheMessagesWhenNothingCanBeFound)
{
    // Checks that, in each of the three modes, the network button exists and immediately follows
    // "ISBN Import" in the same layout.
    for (const char* action : { menu::CatalogueBook, menu::CatalogueVideo, menu::CatalogueMultimedia }) {
        BookWindow* window = open(action);
        ASSERT_NE(window, nullptr) << action;
        QPushButton* network = button(window, "btnNetworkSearch");
        ASSERT_NE(network, nullptr) << action;
        EXPECT_EQ(network->text(), QStringLiteral("Hálózati keresés"));
        QPushButton* isbnImport = button(window, "btnIsbnImport");
        bool nextToIt = false;
        // Scans every layout in the record tab. For the one holding "ISBN Import", the next item
        // must be the network button's widget.
        for (QLayout* layout : window->recordTab()->findChildren<QLayout*>()) {
            const int at = layout->indexOf(isbnImport);
            if (at >= 0)
                nextToIt = layout->itemAt(at + 1) && layout->itemAt(at + 1)->widget() == network;
        }
        EXPECT_TRUE(nextToIt) << action;
    }

    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    // The no-target warning names this path, so it is computed before any targets file is written.
    const QString path = network::filePath(context().folders.work);
    // The search field's text is offered as what it looks like.
    const struct {
        const char* criterion;
        const char* typed;
        network::Query offered;
    } offers[] = {
        { "Főcím", "963-11-2233-4", { QStringLiteral("963-11-2233-4"), {}, {} } },
        { "Szerző", "Orwell", { {}, QStringLiteral("Orwell"), {} } },
        { "Főcím", "1984", { {}, {}, QStringLiteral("1984") } },
    };
    for (const auto& offer : offers) {
        window->recordTab()->criterion()->setCurrentText(QString::fromUtf8(offer.criterion));
        window->recordTab()->searchText()->setText(QString::fromUtf8(offer.typed));
        network::Query shown;
        // The dialog is cancelled with an empty query, so only the pre-filled values are checked.
        searchFromDialog(window, {}, false, &shown);
        EXPECT_EQ(shown.isbn, offer.offered.isbn) << offer.typed;
        EXPECT_EQ(shown.author, offer.offered.author) << offer.typed;
        EXPECT_EQ(shown.title, offer.offered.title) << offer.typed;
    }
    window->recordTab()->searchText()->clear();
    // None of the cancelled dialogs raised a message.
    EXPECT_TRUE(dialogs.messages().empty());

    // No targets file has been written in this test yet, so the search warns with the file's path.
    searchFromDialog(window, { QStringLiteral("963-11-2233-4"), {}, {} });
    EXPECT_EQ(dialogs.texts(QStringLiteral("warning")), QStringList { network::noTargetMessage(path) });

    dialogs.clear();
    network::Target closed;
    closed.name = QStringLiteral("Zárva");
    // The target points at a port nothing listens on, so the connection is refused. The expected
    // warning is "no hits", a newline, then the refusal message for that target.
    closed.address = QStringLiteral("127.0.0.1:%1/Default").arg(ZtestServer::unusedPort());
    writeTargets(QStringLiteral("[Zárva]\ncim = %1\n").arg(closed.address));
    searchFromDialog(window, { {}, QStringLiteral("Orwell"), {} });
    EXPECT_EQ(dialogs.texts(QStringLiteral("warning")),
        QStringList { network::noHitsMessage() + QStringLiteral("\n") + network::refusedMessage(closed) });

    // Without a reference database "ISBN Import" offers the network too; "Nem" searches nothing.
    dialogs.clear();
    // No reference database is built in this test. "ISBN Import" therefore asks its not-found
    // question, and answering No leaves exactly one message.
    test::typeKeys(window->recordTab()->searchText(), QStringLiteral("963-11-2233-4"));
    dialogs.answer(QMessageBox::No);
    button(window, "btnIsbnImport")->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.texts(QStringLiteral("question"))
                    .value(0)
                    .startsWith(QStringLiteral("A könyvek referencia-adatbázisa nem található: ")));

    // A cancelled dialog searches nothing.
    dialogs.clear();
    searchFromDialog(window, { {}, QStringLiteral("Orwell"), {} }, false);
    EXPECT_TRUE(dialogs.messages().empty());
}

// Author and title from the dialog, over SRU, while a stored record is shown and another target
// is silent: the silent one is named above the hits, and the copy becomes a new record, leaving
// the stored one as it was.
TEST_F(NetworkWindowTest, AuthorAndTitleOverSruBecomeANewRecordBesideAStoredOne)
{
    // The live server holds both records. The silent one is paused so it never answers, and its
    // target has a one-second idokorlat.
    ZtestServer live({ englishBook(), hungarianBook() });
    ZtestServer silent({ englishBook() });
    START_OR_FAIL(live);
    START_OR_FAIL(silent);
    silent.pause();
    writeTargets(QStringLiteral("[Egyetemi SRU]\ncim = %1\ntalalat = 2\n\n[Lassú]\ncim = %2\nidokorlat = 1\n")
                     .arg(live.sruAddress(), silent.z3950Address()));
    // Mirrors the "Lassú" section so the expected timeout message can be built for the same name
    // and address.
    network::Target slow;
    slow.name = QStringLiteral("Lassú");
    slow.address = silent.z3950Address();
    slow.timeoutSeconds = 1;

    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();
    // A stored record is saved first, so the copy must not overwrite it.
    test::typeIntoField(form, QStringLiteral("fc"), QStringLiteral("Régi könyv"));
    window->recordTab()->saveButton()->click();
    ASSERT_EQ(count(QStringLiteral("select count(*) from konyv")), 1);

    // Row 1 picks the second hit, the Hungarian record.
    dialogs.answerRow(1);
    // yaz-ztest counts two hits from the title word "2".
    searchFromDialog(window, { {}, QStringLiteral("Szűcs"), QStringLiteral("2 Műveltség") });
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // No question is asked before leaving the stored record, because it had no unsaved changes.
    EXPECT_TRUE(dialogs.texts(QStringLiteral("question")).isEmpty()) << "the stored record had no changes";
    ASSERT_EQ(dialogs.texts(QStringLiteral("choose")).size(), 1);
    // The choose text starts with the hit count, followed by a blank line and then the silent
    // target's timeout message.
    EXPECT_EQ(dialogs.texts(QStringLiteral("choose"))[0],
        QStringLiteral("2 találat. Válassza ki, melyik rekordot veszi át!\n\n") + network::timeoutMessage(slow));
    ASSERT_EQ(dialogs.lastRows.size(), 2);
    EXPECT_EQ(dialogs.lastRows[0][2], QStringLiteral("Animal farm"));
    EXPECT_EQ(dialogs.lastRows[1][0], QStringLiteral("Egyetemi SRU"));
    // The SRU query the server logged turns each title word into its own dc.title clause, joined
    // with "and" after the dc.creator clause.
    EXPECT_TRUE(
        live.log().contains(QStringLiteral("dc.creator=\"Szűcs\" and dc.title=\"2\" and dc.title=\"Műveltség\"")))
        << live.log().toStdString();

    EXPECT_EQ(form.text("fc"), QStringLiteral("Műveltség és hagyomány"));
    // "0 db" on the count label marks a new, unsaved record, while the stored row keeps its title.
    EXPECT_EQ(window->recordTab()->countLabel()->text(), QStringLiteral("0 db")) << "a new record";
    EXPECT_EQ(db.scalar(QStringLiteral("select fc from konyv")).toString(), QStringLiteral("Régi könyv"));
    window->recordTab()->saveButton()->click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), 2);
}

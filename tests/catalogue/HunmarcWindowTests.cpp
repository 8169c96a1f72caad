/*
 * Drives the HUNMARC import through the book window. A fixture opens a BookWindow from a menu
 * action, writes MARC bytes into the work folder, and clicks the record tab's import button.
 * Scripted dialogs supply the chosen file and, for multi-record files, the chosen row. The tests
 * then read the data form and the konyv and kszerzo tables to show three things: the import only
 * fills the form, saving is a separate step, and files that give no record leave typed text alone.
 * Each dialog answer is queued before the click that consumes it.
 */
#include "MarcRecordBuilder.h"
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/HunmarcImport.h"
#include "platform/MenuActions.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace zentar;
using namespace zentar::catalogue::book;
using zentar::test::DbTest;
namespace build = zentar::test::marc;

namespace {

class HunmarcWindowTest : public DbTest {
protected:
    // Opens the window for a menu action; the default is the book catalogue, and the mode test
    // passes the video and multimedia actions.
    BookWindow* open(const char* action = menu::CatalogueBook) { return openWindow<BookWindow>(action); }

    // Writes the bytes to a file in the work folder and returns its path. A failed open is only a
    // non-fatal expectation, so the path is still returned and the later import reports it.
    // WriteOnly truncates, so reusing a name replaces the earlier content.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = workDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // ASSERT_* in a void helper only returns from the helper. A missing or disabled button
    // therefore fails the test without a click, and the caller's next checks still run.
    static void import(BookWindow* window)
    {
        auto* button = window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnImport"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Hunmarc import MOKKA-ból"));
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }

    // Runs a scalar SQL query and reads the result as an int; used for row counts of konyv and
    // kszerzo.
    int count(const char* sql) { return db.scalar(QString::fromUtf8(sql)).toInt(); }
};

} // namespace

TEST_F(HunmarcWindowTest, ARecordOfAHungarianFileIsTakenSavedAndFoundByAuthor)
{
    // sharedDataDir is empty when the shared sample files are not present, and the test is then
    // skipped rather than failed.
    const QString dir = test::sharedDataDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "../shared/data/marc is absent";
    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();

    // The first record: the list offers all three with the first preselected.
    dialogs.answerFile(dir + QStringLiteral("/marc/uva_hungarian_3recs.mrc"));
    // The file and row answers must be queued before the click, because the dialogs read them
    // during it.
    dialogs.answerRow(0);
    import(window);
    // The file dialog gets the binary and text filters and, on the first import, starts in the
    // configured work folder.
    EXPECT_EQ(dialogs.lastFileFilter, QStringLiteral("HUNMARC BIN (*.mrc *.marc);;TXT (*.txt)"));
    EXPECT_EQ(dialogs.lastFileFolder, context().folders.work);
    // The sample file holds three records, so the choice list has three rows. Each row is heading,
    // title, year and an empty fourth column, as shown for the third record.
    ASSERT_EQ(dialogs.lastRows.size(), 3);
    EXPECT_EQ(dialogs.lastPreselected, 0);
    EXPECT_EQ(dialogs.lastRows[2],
        (QStringList { QStringLiteral("Horthy, Miklós, (nagybányai, 1868-1957.)"),
            QStringLiteral("Horthy Miklós Titkos iratai :"), QStringLiteral("1965."), QString() }));
    EXPECT_EQ(form.text("fc"), QStringLiteral("Ethnographica et folkloristica Carpathica."));
    // 546 and 5xx notes, then the 760 link, each after ". - ".
    EXPECT_EQ(form.text("megj"), QStringLiteral("English, French, or German.. - 2. - Műveltség és hagyomány"));
    EXPECT_EQ(form.text("nyelv"), QStringLiteral("eng"));
    EXPECT_EQ(form.text("tszo"), QStringLiteral("Ethnology, Hungary, Periodicals.#Folklore, Hungary, Periodicals."));
    EXPECT_EQ(dialogs.texts("information"), QStringList { catalogue::hunmarc::closingMessage() });
    // The import only filled the form, so konyv is still empty.
    EXPECT_EQ(count("select count(*) from konyv"), 0) << "the import writes nothing";

    // The third record into a new record, saved with "Mentés"; the imported, unsaved first one
    // is left with "Nem" to the unsaved-changes question.
    dialogs.answer(QMessageBox::No);
    // btnNew asks about unsaved changes because the form holds imported data; the queued No
    // answers it, and allAnswersUsed confirms the question was asked.
    window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
    EXPECT_TRUE(dialogs.allAnswersUsed());
    // Clearing makes lastRows, lastFileFolder and the message lists describe only the second
    // import.
    dialogs.clear();
    dialogs.answerFile(dir + QStringLiteral("/marc/uva_hungarian_3recs.mrc"));
    dialogs.answerRow(2);
    import(window);
    // The second file dialog starts in the folder of the previously chosen file instead of the
    // work folder.
    EXPECT_EQ(dialogs.lastFileFolder, dir + QStringLiteral("/marc")) << "the last folder used";
    EXPECT_EQ(form.text("szerzo"), QStringLiteral("Horthy, Miklós, (nagybányai, 1868-1957.)"));
    EXPECT_EQ(form.text("szerad"), QStringLiteral("Szinai Miklós és Szűcs László."));
    // mt holds several added entries joined by '#', so only membership is checked.
    EXPECT_TRUE(form.text("mt").split('#').contains(QStringLiteral("Szűcs, László.")));
    EXPECT_EQ(form.text("kiadas"), QStringLiteral("Budapest : Kossuth könyvkiadó,"));
    EXPECT_EQ(form.text("tartmeg"), QStringLiteral("Titkos iratai")) << "the uniform title is kept";
    EXPECT_FALSE(form.text("raktj").isEmpty()) << "the Cutter mark of the heading";
    // Comparing raktj with its upper-case form shows the mark is stored in capitals.
    EXPECT_EQ(form.text("raktj"), form.text("raktj").toUpper());
    EXPECT_EQ(count("select count(*) from konyv"), 0);

    // Saving must give no warning; if one appears, its text is printed with the failure.
    window->recordTab()->saveButton()->click();
    EXPECT_TRUE(dialogs.texts("warning").isEmpty()) << dialogs.texts("warning").join('\n').toStdString();
    EXPECT_EQ(count("select count(*) from konyv"), 1);
    // The added entry taken from mt is indexed in kszerzo under its exact text.
    EXPECT_EQ(count("select count(*) from kszerzo where szerzo = 'Szűcs, László.'"), 1);

    // Found again by author in the window's own search.
    window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
    // After btnNew clears the form, a search by the Szerző criterion with a lower-case fragment
    // loads the saved record back into the form.
    window->recordTab()->criterion()->setCurrentText(QStringLiteral("Szerző"));
    window->recordTab()->searchText()->setText(QStringLiteral("horthy"));
    window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnSearch"))->click();
    EXPECT_EQ(form.text("fc"), QStringLiteral("Horthy Miklós Titkos iratai :"));
    EXPECT_EQ(form.text("szerzo"), QStringLiteral("Horthy, Miklós, (nagybányai, 1868-1957.)"));
}

TEST_F(HunmarcWindowTest, FilesThatGiveNoRecordLeaveTheFieldsUntouched)
{
    // A valid one-record file. The first case appends it after a differing record, and the last
    // case cuts it short.
    const QByteArray good = build::record({ { "245", "10$aCím" } });
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* kind;
        QString message;
    };
    // Each case's bytes give no importable record; kind is the dialog type expected and message
    // the prefix its text must start with. In the first case, a record whose leader is built with
    // '3700' comes before the good record, and the not-HUNMARC warning is still expected. Dropping
    // the last five bytes of the good record gives a truncated record, reported with its number
    // and byte offset.
    const Case cases[] = {
        { "leader without 450", build::record({ { "245", "10$aCím" } }, ' ', "3700") + good, "warning",
            catalogue::hunmarc::notHunmarcMessage() },
        { "empty file", QByteArray(), "warning", catalogue::hunmarc::notHunmarcMessage() },
        { "not a MARC file at all", QByteArray("Kedves Olvasó!\r\nEz egy levél.\r\n"), "warning",
            catalogue::hunmarc::notHunmarcMessage() },
        { "only broken records", good.first(good.size() - 5), "warning",
            QStringLiteral("A fileban nincs beolvasható rekord.\n1. rekord (0. bájt): csonka rekord") },
    };
    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();
    // Text typed before any import; every failing case must leave it in fc.
    form.setValue("fc", QStringLiteral("Begépelt cím"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the message count and the used-answers check cover that case alone.
        dialogs.clear();
        dialogs.answerFile(writeFile(QStringLiteral("bad.mrc"), c.bytes));
        import(window);
        const QStringList texts = dialogs.texts(QLatin1String(c.kind));
        ASSERT_EQ(texts.size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_TRUE(texts.front().startsWith(c.message)) << texts.front().toStdString();
        // Exactly one message in total: the warning, with no closing information message after it.
        EXPECT_EQ(dialogs.messages().size(), 1u) << "no closing message";
        EXPECT_EQ(form.text("fc"), QStringLiteral("Begépelt cím"));
        // raktj also stays empty, showing no partial fill happened.
        EXPECT_EQ(form.text("raktj"), QString());
        EXPECT_TRUE(dialogs.allAnswersUsed());
    }
    // A cancelled file dialog does nothing.
    dialogs.clear();
    // An empty file answer stands for a cancelled file dialog; no message may follow.
    dialogs.answerFile(QString());
    import(window);
    EXPECT_TRUE(dialogs.messages().empty());
    // A file that cannot be read: the input-output error, nothing else.
    dialogs.answerFile(workDir.filePath(QStringLiteral("nincs.mrc")));
    import(window);
    // The work-folder path has no file behind it, so reading fails. One error starting with the
    // readability text is shown, no other message appears, and fc keeps its typed text.
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_TRUE(dialogs.texts("error").front().startsWith(QStringLiteral("A file nem olvasható:")));
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(form.text("fc"), QStringLiteral("Begépelt cím"));
}

TEST_F(HunmarcWindowTest, ImportingTwiceIntoTheUnsavedRecordAppendsTheRepeatableFieldsAgain)
{
    // One record with language, UDC, title and subject. With a single record no row list is shown,
    // so only the file answer is queued per import.
    const QString path = writeFile(QStringLiteral("one.marc"),
        build::record(
            { { "041", "0 $ager" }, { "080", "  $a894.511" }, { "245", "10$aEgy cím" }, { "650", " 4$aNéprajz" } }));
    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    platform::DataForm& form = window->recordTab()->form();
    for (int i = 0; i < 2; ++i) {
        dialogs.answerFile(path); // one record: no list
        import(window);
    }
    // eto and tszo repeat with '#', while fc is replaced and keeps a single title.
    EXPECT_EQ(form.text("eto"), QStringLiteral("894.511#894.511"));
    EXPECT_EQ(form.text("tszo"), QStringLiteral("Néprajz#Néprajz"));
    EXPECT_EQ(form.text("fc"), QStringLiteral("Egy cím"));
    // nyelv is a combo box, and the code ger becomes its current text.
    EXPECT_EQ(form.editor<QComboBox>("nyelv")->currentText(), QStringLiteral("ger"));
    window->recordTab()->saveButton()->click();
    // After saving, konyv holds the language code and the doubled eto exactly as the form showed
    // them.
    EXPECT_EQ(db.scalar(QStringLiteral("select nyelv from konyv")).toString(), QStringLiteral("ger"));
    EXPECT_EQ(db.scalar(QStringLiteral("select eto from konyv")).toString(), QStringLiteral("894.511#894.511"));
}

TEST_F(HunmarcWindowTest, EveryModeImportsIntoTheFieldsItUses)
{
    // One record with a title, a parallel title in capital $A, and a printer in 260 $e and $f.
    const QString path = writeFile(QStringLiteral("av.mrc"),
        build::record({ { "245", "10$aFilm$APárhuzamos" }, { "260", "  $aBp.$eGyoma$fKner" } }));
    // printer and parallel say whether the mode's form fills nyomda and pc. Where it does not,
    // text() of those names is expected to be empty.
    struct Case {
        const char* action;
        bool printer;
        bool parallel;
    };
    const Case cases[] = { { menu::CatalogueBook, true, true }, { menu::CatalogueVideo, false, true },
        { menu::CatalogueMultimedia, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // A new window per mode, each opened from its own menu action.
        BookWindow* window = open(c.action);
        ASSERT_NE(window, nullptr);
        platform::DataForm& form = window->recordTab()->form();
        dialogs.answerFile(path);
        import(window);
        EXPECT_EQ(form.text("fc"), QStringLiteral("Film"));
        EXPECT_EQ(form.text("nyomda"), c.printer ? QStringLiteral("Gyoma Kner") : QString());
        EXPECT_EQ(form.text("pc"), c.parallel ? QStringLiteral("Párhuzamos") : QString());
    }
}

TEST_F(HunmarcWindowTest, TextLongerThanItsFieldIsReportedNotSilentlyCut)
{
    // 495 x's plus ' vége' make exactly 500 characters, the limit named in the warning, so the
    // trailing '!!' in the record is the part that does not fit.
    const QByteArray longTitle = QByteArray(495, 'x') + " vége";
    const QString path = writeFile(QStringLiteral("long.mrc"), build::record({ { "245", "10$a" + longTitle + "!!" } }));
    BookWindow* window = open();
    ASSERT_NE(window, nullptr);
    dialogs.answerFile(path);
    import(window);
    // Exactly one warning names the field, its limit and the cut text in quotation marks. The
    // closing information message still follows it.
    const QStringList warnings = dialogs.texts("warning");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("Főcím: (legfeljebb 500 karakter): a vége nem fért el: „!!”")))
        << warnings.front().toStdString();
    EXPECT_EQ(dialogs.texts("information"), QStringList { catalogue::hunmarc::closingMessage() });
}

/*
 * Tests the ISBN lookup. A reference database is built from shared MARC sample files beside the
 * library's database. Books are then found by ISBN and copied into konyv, either through the book
 * window's import button or directly through book::importByIsbn. isbnKey normalises typed ISBNs,
 * databasePath chooses the reference file's location, and build reports how many records it wrote,
 * replaced or skipped. Tests needing the samples skip when the shared folder is absent, and the
 * fixture skips when a test server is configured.
 */
#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/IsbnImport.h"
#include "catalogue/ReferenceDatabase.h"
#include "platform/MenuActions.h"
#include "platform/TextFile.h"
#include "support/TestDatabase.h"
#include "support/TypeKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zentar;
using namespace zentar::catalogue;
using zentar::test::DbTest;

namespace {

// A reference database built at test time from two of the shared MARC files: the Library of
// Congress sample (books with ISBN-13 and ISBN-10) and the Hungarian one (ISBN 963-13-1668-8).
class IsbnImportTest : public DbTest {
protected:
    // The skip comes before DbTest::SetUp, so no library database is prepared for a server run.
    // data_ is empty when the shared samples are missing.
    void SetUp() override
    {
        // The reference database is a file the test builds beside the library's database.
        if (!test::testServer().isEmpty())
            GTEST_SKIP() << "the reference database is built as a local file";
        DbTest::SetUp();
        data_ = test::sharedDataDir();
    }

    // Returns false only when data_ is empty, so callers can skip. A completed build is expected
    // to have written more than 100 books.
    bool buildReference()
    {
        if (data_.isEmpty())
            return false;
        const reference::BuildReport report = reference::build(referenceSettings(),
            { data_ + QStringLiteral("/marc/loc_sample_386_utf8.mrc"),
                data_ + QStringLiteral("/marc/uva_hungarian_3recs.mrc") });
        EXPECT_GT(report.written, 100);
        return true;
    }

    // Connection settings of the reference database, derived from the work folder and the library
    // connection as databasePath resolves them.
    db::ConnectionSettings referenceSettings() const { return reference::settingsFor(workDir.path(), db.settings()); }

    // Session for importByIsbn: the library connection, document type, librarian name, the test
    // clock's today, and a default-constructed last member.
    book::Session session() { return { db, QStringLiteral("Könyv"), QStringLiteral("Kiss Anna"), clock.today(), {} }; }

    // Sets the librarian name before opening, so records saved from the window carry it in
    // kvtaros1. It then runs the registered book catalogue opener and returns the window the host
    // created last; it returns null if no opener is registered.
    book::BookWindow* openWindow()
    {
        context().login.setLibrarianName(QStringLiteral("Kiss Anna"));
        const auto* opener = test::modules().windows.find(QString::fromLatin1(menu::CatalogueBook));
        EXPECT_NE(opener, nullptr);
        if (!opener)
            return nullptr;
        (*opener)(context());
        return host.last<book::BookWindow>();
    }

    // Clears the search field, types the ISBN key by key, and clicks btnIsbnImport, which acts on
    // the text typed into the search field.
    static void importTyped(book::BookWindow* window, const QString& isbn)
    {
        QLineEdit* search = window->recordTab()->searchText();
        search->clear();
        test::typeKeys(search, isbn);
        auto* button = window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnIsbnImport"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }

    // Scalar count query with optional bound parameters.
    int count(const QString& sql, const db::Params& params = {}) { return db.scalar(sql, params).toInt(); }

    QString data_;
};

} // namespace

TEST(IsbnKey, HyphensBlanksAndBothLengthsCompareEqual)
{
    // Typed text and the key isbnKey must give. Hyphens, blanks, an 'ISBN' prefix and trailing
    // binding or price text are ignored. An ISBN-10 becomes a 978 ISBN-13 with a new check digit:
    // 963-13-1668-8 gives 9789631316681. A lower-case x counts as X, a 979 ISBN is kept, a digit
    // run of another length is returned as is, and text with no digits gives an empty key.
    const struct {
        const char* typed;
        const char* key;
    } cases[] = {
        { "963-13-1668-8", "9789631316681" },
        { "9631316688", "9789631316681" },
        { "978-963-13-1668-1", "9789631316681" },
        { " 978 963 13 1668 1 ", "9789631316681" },
        { "ISBN 963 13 1668 8", "9789631316681" },
        { "0-8044-2957-X", "9780804429573" },
        { "080442957x", "9780804429573" },
        { "0891950354 (pbk.) :", "9780891950356" },
        { "963-7475-47-4 fűzött : 2500 Ft", "9789637475474" },
        { "963 7475 47 4 2500 Ft", "9789637475474" },
        { "979-10-90636-07-1", "9791090636071" },
        { "12345", "12345" },
        { "", "" },
        { "kötött", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(reference::isbnKey(QString::fromUtf8(c.typed)), QString::fromLatin1(c.key)) << c.typed;
}

TEST_F(IsbnImportTest, TheReferenceDatabaseIsBesideTheLibraryUnlessZentarSysNamesIt)
{
    // By default the reference file sits in the library database's directory, keeping any host
    // prefix and the Windows backslashes, with ZENTARAB8.FDB as its file name.
    EXPECT_EQ(reference::databasePath(workDir.path(), QStringLiteral("localhost:/srv/zentar/ZENTAR3.FDB")),
        QStringLiteral("localhost:/srv/zentar/ZENTARAB8.FDB"));
    EXPECT_EQ(reference::databasePath(workDir.path(), QStringLiteral("C:\\ProgramData\\Zentar\\ZENTAR3.FDB")),
        QStringLiteral("C:\\ProgramData\\Zentar\\ZENTARAB8.FDB"));
    // zentar.sys in the work folder: an empty second line keeps the default, while a non-empty
    // second line, trimmed of blanks, is used as the path.
    const QString sys = workDir.filePath(QStringLiteral("zentar.sys"));
    ASSERT_TRUE(platform::writeTextFile(sys, { QStringLiteral("/data/ZENTAR3.FDB"), QString() }));
    EXPECT_EQ(reference::databasePath(workDir.path(), QStringLiteral("/data/ZENTAR3.FDB")),
        QStringLiteral("/data/ZENTARAB8.FDB"));
    ASSERT_TRUE(
        platform::writeTextFile(sys, { QStringLiteral("/data/ZENTAR3.FDB"), QStringLiteral(" /ref/KONYVEK.FDB ") }));
    EXPECT_EQ(reference::databasePath(workDir.path(), QStringLiteral("/data/ZENTAR3.FDB")),
        QStringLiteral("/ref/KONYVEK.FDB"));
}

// Building again from the same file replaces every book instead of adding a second row; every
// ISBN of a record finds it.
TEST_F(IsbnImportTest, BuildingReplacesBooksWithTheSameIsbn)
{
    if (!buildReference())
        GTEST_SKIP() << "../shared/data/marc is absent";
    // Book count after the first build, compared after the rebuild.
    int rows = 0;
    {
        reference::ReferenceDatabase books(referenceSettings());
        // A hyphenated ISBN-10 finds the book whose stored isbn is the ISBN-13 key.
        const auto tallinn = books.findByIsbn(QStringLiteral("9985-81-736-2"));
        ASSERT_TRUE(tallinn.has_value());
        EXPECT_EQ(tallinn->value("fc").toString(), QStringLiteral("Tallinna ="));
        EXPECT_EQ(tallinn->value("isbn").toString(), QStringLiteral("9789985817360"));
    }
    {
        db::Connection ref;
        ref.open(referenceSettings());
        rows = ref.scalar(QStringLiteral("select count(*) from zentar")).toInt();
    }
    // Rebuilding from the Hungarian file alone: one of its three records has an ISBN and replaces
    // its earlier row, and two are counted as without ISBN, so the total stays at rows.
    const reference::BuildReport again
        = reference::build(referenceSettings(), { data_ + QStringLiteral("/marc/uva_hungarian_3recs.mrc") });
    EXPECT_EQ(again.records, 3);
    EXPECT_EQ(again.written, 1);
    EXPECT_EQ(again.replaced, 1);
    EXPECT_EQ(again.withoutIsbn, 2);
    db::Connection ref;
    ref.open(referenceSettings());
    EXPECT_EQ(ref.scalar(QStringLiteral("select count(*) from zentar")).toInt(), rows);
    // This book is stored under its ISBN-10 digits, and exactly one such row exists after the
    // rebuild.
    EXPECT_EQ(ref.scalar(QStringLiteral("select count(*) from zentar where isbn = '9631316688'")).toInt(), 1);
}

TEST_F(IsbnImportTest, AnUnknownIsbnGivesTheMessageAndSavesNothing)
{
    if (!buildReference())
        GTEST_SKIP() << "../shared/data/marc is absent";
    book::BookWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The count before the import; an unchanged count afterwards shows nothing was saved.
    const int before = count(QStringLiteral("select count(*) from konyv"));
    // An ISBN not among the sample books gives the not-found information message.
    importTyped(window, QStringLiteral("963-00-0000-0"));
    EXPECT_EQ(dialogs.texts(QStringLiteral("information")),
        QStringList { QStringLiteral("Ez a könyv sajnos nincs az adatbázisban.") });
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv")), before);
}

// Typed with hyphens into the search field: the record is saved at once with its key, document
// type, librarian, date and index rows, shown in the window and found by the window's search;
// taking it a second time gives a second record.
TEST_F(IsbnImportTest, AKnownIsbnIsSavedAtOnceAndFoundTwiceGivesTwoRecords)
{
    if (!buildReference())
        GTEST_SKIP() << "../shared/data/marc is absent";
    book::BookWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    const int before = count(QStringLiteral("select count(*) from konyv"));
    importTyped(window, QStringLiteral("963-13-1668-8"));
    // The absence of an information message shows the book was found; the import saves it at once,
    // without a save click.
    ASSERT_TRUE(dialogs.texts(QStringLiteral("information")).isEmpty())
        << dialogs.texts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(count(QStringLiteral("select count(*) from konyv")), before + 1);
    const int id = count(QStringLiteral("select max(id) from konyv"));
    const QVariantMap saved = db.rows(QStringLiteral("select * from konyv where id = ?"), { id }).first();
    EXPECT_EQ(saved.value("fc").toString(), QStringLiteral("North Italian fifteenth century paintings /"));
    EXPECT_EQ(saved.value("szerzo").toString(), QStringLiteral("Mravik, László."));
    EXPECT_EQ(saved.value("tartmeg").toString(), QStringLiteral("Felső-itáliai quattrocento festmények."));
    EXPECT_EQ(saved.value("isbn").toString(), QStringLiteral("9631316688"));
    EXPECT_EQ(saved.value("doktipus").toString(), QStringLiteral("Könyv"));
    EXPECT_EQ(saved.value("kvtaros1").toString(), QStringLiteral("Kiss Anna"));
    // rdatum is the test clock's today.
    EXPECT_EQ(saved.value("rdatum").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(saved.value("pnem").toString(), QStringLiteral(",-Ft"));
    EXPECT_FALSE(saved.value("raktj").toString().isEmpty()); // the Cutter mark of the author
    EXPECT_EQ(window->currentRecordId(), id);
    EXPECT_EQ(window->recordTab()->form().text(QStringLiteral("szerzo")), QStringLiteral("Mravik, László."));
    // Index rows: the author and both added entries; the title and the contents title.
    EXPECT_EQ(count(QStringLiteral("select count(*) from kszerzo where id = ?"), { id }), 3);
    // The kcim value is the first 30 characters of the contents title: 'Felső-itáliai' is 13,
    // 'quattrocento' brings it to 26 with the blank, and ' fes' ends at 30.
    EXPECT_EQ(count(QStringLiteral("select count(*) from kcim where id = ? and cim = ?"),
                  { id, QStringLiteral("Felső-itáliai quattrocento fes") }),
        1);

    // Again, now written as its ISBN-13: a second record.
    importTyped(window, QStringLiteral("978-963-13-1668-1"));
    // Taking the book again as its ISBN-13 saves a second konyv row, stored as 9631316688 like the
    // first, and the window shows the new id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from konyv where isbn = '9631316688'")), 2);
    EXPECT_EQ(window->currentRecordId(), id + 1);

    // The window's own search by author finds both.
    window->recordTab()->criterion()->setCurrentText(QStringLiteral("Szerző"));
    test::typeKeys(window->recordTab()->searchText(), QStringLiteral("mravik"));
    // Return in the search field runs the search, and the count label shows both records.
    QTest::keyClick(window->recordTab()->searchText(), Qt::Key_Return);
    EXPECT_EQ(window->recordTab()->countLabel()->text(), QStringLiteral("2 db"));
}

TEST_F(IsbnImportTest, AnIsbn10FindsTheBookStoredUnderItsIsbn13)
{
    if (!buildReference())
        GTEST_SKIP() << "../shared/data/marc is absent";
    // Bypasses the window: importByIsbn with a session and the reference database returns the new
    // id, or a message explaining why it could not save.
    reference::ReferenceDatabase books(referenceSettings());
    // 99-85817-36-2 has the same ten digits as 9985-81-736-2 found earlier, so it yields the same
    // ISBN-13 key, 9789985817360.
    const book::IsbnImportOutcome outcome = book::importByIsbn(session(), books, QStringLiteral("99-85817-36-2"));
    ASSERT_GT(outcome.id, 0) << outcome.message.toStdString();
    const QVariantMap saved = db.rows(QStringLiteral("select * from konyv where id = ?"), { outcome.id }).first();
    EXPECT_EQ(saved.value("isbn").toString(), QStringLiteral("9789985817360"));
    EXPECT_EQ(saved.value("fc").toString(), QStringLiteral("Tallinna ="));
    EXPECT_EQ(saved.value("nyelv").toString(), QStringLiteral("est"));
    EXPECT_GT(count(QStringLiteral("select count(*) from kcim where id = ?"), { outcome.id }), 0);
}

TEST_F(IsbnImportTest, AMissingReferenceDatabaseIsNamed)
{
    // No buildReference call here, so no reference file exists in the work folder.
    book::BookWindow* window = openWindow();
    ASSERT_NE(window, nullptr);
    importTyped(window, QStringLiteral("963-13-1668-8"));
    const QStringList errors = dialogs.texts(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1);
    // The error names the expected reference path in native separators, and the failed lookup must
    // not create that file.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("A könyvek referencia-adatbázisa nem található: ")
        + QDir::toNativeSeparators(referenceSettings().databasePath)))
        << errors[0].toStdString();
    EXPECT_FALSE(QFile::exists(referenceSettings().databasePath));
}

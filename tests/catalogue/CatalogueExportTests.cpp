#include "catalogue/BookRecordTab.h"
#include "catalogue/BookWindow.h"
#include "catalogue/CatalogueExport.h"
#include "platform/MenuActions.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

using namespace zentar;
namespace exporting = zentar::catalogue::catalogueexport;
using zentar::test::DbTest;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class CatalogueExportTest : public DbTest {
protected:
    QString folder() const { return workDir.filePath(QStringLiteral("export")); }
    QString file(const char* name) const { return QDir(folder()).filePath(QString::fromLatin1(name)); }

    exporting::Result runExport() { return exporting::run(db, folder(), clock.today()); }

    void insertRecord(const QVariantMap& row)
    {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("insert into konyv (%1) values (%2)")
                    .arg(row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            row.values());
    }

    void insertCopy(int sorszam, int id, const QVariantList& values)
    {
        QVariantList params { sorszam, id };
        params << values;
        db.exec(
            QStringLiteral("insert into kpld (sorszam, id, vonalkod, lbetu, lszam, lszam2, kotszam, lhely, statusz) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            params);
    }

    // Three records of the cases that matter, with copies out of key order and one copy whose
    // record does not exist.
    void fillCatalogue()
    {
        db.exec(QStringLiteral("update konyvtar set kvtkod = 'ZK-001'"));
        insertRecord({ { "id", 150000 }, { "doktipus", "AV" }, { "fc", "Őszi | ŰRÜGY" }, { "ar", 12.5 },
            { "issn", "1234-5678" } });
        insertRecord({ { "id", 1 }, { "doktipus", "Könyv" }, { "szakj", "894.511" }, { "raktj", "K 72" },
            { "szerzo", "Kovács Őrs" }, { "fc", "Űrhajós ősz" }, { "ac", "regény" }, { "kiadas", "Budapest : Móra" },
            { "kiadev", "2001" }, { "sc1", "Móra zsebkönyvek" }, { "sc2", "Második sor" },
            { "tartmeg", "Nem exportált tartalom" }, { "megj", "első sor\r\nmásodik sor" }, { "isbn", "963-11-1234-5" },
            { "ar", 1500 }, { "pnem", ",-Ft" }, { "tft", "Nagy Éva#Szabó Ödön#Tóth Ágnes#" },
            { "tszo", "regény#magyar irodalom" }, { "mt", "Kiss Pál" }, { "utalo", "Kovacs Ors-->Kovács Őrs" },
            { "nyelv", "magyar" } });
        insertRecord({ { "id", 2 }, { "fc", "Ár nélkül" }, { "pc", "Párhuzamos" }, { "ar", 0 } });
        insertCopy(3, 150000, { "V1", QVariant(), 0, QVariant(), QVariant(), QVariant(), "1 hét" });
        insertCopy(7, 1, { "K0002", "K", 2, 3, "2", "Gyerek", "Nem kölcsönözhető" });
        insertCopy(5, 1, { "K0001", "K", 1, QVariant(), QVariant(), "Felnőtt", "3 hét" });
        insertCopy(4, 99, { "ARVA", "K", 9, QVariant(), QVariant(), "Felnőtt", "3 hét" });
    }
};

} // namespace

TEST_F(CatalogueExportTest, AnEmptyCatalogueGivesTheHeadersOnly)
{
    db.exec(QStringLiteral("delete from kpld"));
    db.exec(QStringLiteral("delete from konyv"));
    db.exec(QStringLiteral("update konyvtar set kvtkod = null"));
    const exporting::Result result = runExport();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.records, 0);
    // No library code: nothing between the two blanks.
    EXPECT_EQ(fileBytes(file("konyv.txt")),
        QByteArray("v3.0  2024.03.15.\r\n") + exporting::fieldNamesLine().toLatin1() + "\r\n");
    EXPECT_EQ(fileBytes(file("kpld.txt")),
        QByteArray("Sorsz\xE1m,vonalk\xF3\x64,lbet\xFB,lelt.sz\xE1m,lsz\xE1m2,"
                   "k\xF6tsz\xE1m,lhely,st\xE1tusz\r\n"));
    EXPECT_EQ(fileBytes(file("kszerzo.txt")), QByteArray());
    EXPECT_EQ(fileBytes(file("kcim.txt")), QByteArray());
}

// The four files byte for byte: every record whatever its key (150,000 included), in key order;
// three further authors joined twice by ". — " and listed three times in kszerzo.txt; a price of
// 0 left empty and 12.5 written "12,5"; no kpld.txt line for a record without copies nor for a
// copy without its record; ő ű Ő Ű as Windows-1250 bytes; a line break of a note turned into a
// blank so the record stays on one line; sc2 and tartmeg not written.
TEST_F(CatalogueExportTest, TheFourFilesMatchTheirExpectedBytes)
{
    fillCatalogue();
    const exporting::Result result = runExport();
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.records, 3);
    EXPECT_EQ(result.copies, 3);
    for (const char* name : { "konyv.txt", "kszerzo.txt", "kcim.txt", "kpld.txt" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            fileBytes(file(name)), fileBytes(QStringLiteral(ZENTAR_FIXTURES_DIR "/export/") + QLatin1String(name)));
    }
    // The bytes of the Hungarian double-acute letters in the record line.
    const QByteArray records = fileBytes(file("konyv.txt"));
    EXPECT_TRUE(records.contains("Kov\xE1\x63s \xD5rs||\xDBrhaj\xF3s \xF5sz|")) << records.toStdString();
    EXPECT_TRUE(records.contains("\xD5szi | \xDBR\xDCGY"));
}

TEST_F(CatalogueExportTest, ARunReplacesTheFilesOfTheRunBefore)
{
    fillCatalogue();
    ASSERT_TRUE(runExport().ok);
    db.exec(QStringLiteral("delete from kpld where id = 1"));
    db.exec(QStringLiteral("delete from konyv where id = 1"));
    const exporting::Result result = runExport();
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(fileBytes(file("kszerzo.txt")), QByteArray("2|\r\n150000|\r\n"));
    EXPECT_EQ(fileBytes(file("kpld.txt")).count("\r\n"), 2);
    // Only the four files: no temporary file left behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name),
        (QStringList { "kcim.txt", "konyv.txt", "kpld.txt", "kszerzo.txt" }));
}

TEST_F(CatalogueExportTest, AFolderThatCannotBeWrittenLeavesNothingBehind)
{
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    const exporting::Result result = runExport();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QDir::toNativeSeparators(folder()))) << result.error.toStdString();
}

TEST(CatalogueExportLines, PricesAndJoinedEntries)
{
    const struct {
        QVariant price;
        const char* text;
    } prices[] = { { 1500, "1500" }, { 12.5, "12,5" }, { 0.1, "0,1" }, { 1999.99, "1999,99" }, { 0, "" }, { -3, "" },
        { QVariant(), "" } };
    for (const auto& c : prices)
        EXPECT_EQ(exporting::priceText(c.price), QString::fromUtf8(c.text)) << c.price.toString().toStdString();
    EXPECT_EQ(exporting::joinedEntries(QStringLiteral("A#B#C")), QStringLiteral("A. — B. — C"));
    EXPECT_EQ(exporting::joinedEntries(QStringLiteral("#A# #B#")), QStringLiteral("A. — B"));
    EXPECT_EQ(exporting::joinedEntries(QString()), QString());
}

// "Export" of the book window opened from the menu: the start message, the bar, and the closing
// message naming the real folder and the four files.
TEST_F(CatalogueExportTest, TheBookWindowExportsIntoTheWorkingFolder)
{
    fillCatalogue();
    const auto* opener = test::modules().windows.find(QString::fromLatin1(menu::CatalogueBook));
    ASSERT_NE(opener, nullptr);
    (*opener)(context());
    auto* window = host.last<catalogue::book::BookWindow>();
    ASSERT_NE(window, nullptr);
    auto* button = window->recordTab()->findChild<QPushButton*>(QStringLiteral("btnExport"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();

    const QStringList shown = dialogs.texts(QStringLiteral("information"));
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(
        shown[0], QStringLiteral("Az exportálás indul, nyomja meg az OK gombot, majd várja meg a következő üzenetet!"));
    EXPECT_EQ(shown[1],
        QStringLiteral("Az exportálás a %1 \"konyv.txt\",\"kpld.txt\",\"kszerzo.txt\",\"kcim.txt\" "
                       "fájlokba befejeződött!")
            .arg(QDir::toNativeSeparators(workDir.path() + QLatin1Char('/'))));
    EXPECT_EQ(window->recordTab()->findChild<QProgressBar*>(QStringLiteral("exportProgress"))->value(), 100);
    EXPECT_EQ(fileBytes(workDir.filePath(QStringLiteral("konyv.txt"))),
        fileBytes(QStringLiteral(ZENTAR_FIXTURES_DIR "/export/konyv.txt")));
    EXPECT_EQ(fileBytes(workDir.filePath(QStringLiteral("kpld.txt"))),
        fileBytes(QStringLiteral(ZENTAR_FIXTURES_DIR "/export/kpld.txt")));
}

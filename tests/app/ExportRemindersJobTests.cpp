// "zentar export" and "zentar reminders" run as processes on a fixture database.
#include "app/JobProcess.h"
#include "catalogue/CatalogueExport.h"
#include "circulation/ReminderFixture.h"
#include "support/SmtpServer.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace zentar;

namespace {

// A file that cannot be opened yields a marker instead of empty bytes, so a comparison against it
// fails visibly.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Fixture that fills the catalogue tables directly so the export job has known input.
class ExportJobTest : public test::JobTest {
protected:
    // Binds the values by position. keys() and values() of a QVariantMap both run in key order, so
    // each column meets its own value.
    void insertRecord(const QVariantMap& row)
    {
        QStringList marks;
        for (int i = 0; i < row.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("insert into konyv (%1) values (%2)")
                    .arg(row.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            row.values());
    }
    // Prepends sorszam and id to the values. Exactly seven more values are needed to fill the nine
    // placeholders, in the order vonalkod, lbetu, lszam, lszam2, kotszam, lhely, statusz.
    void insertCopy(int sorszam, int id, const QVariantList& values)
    {
        QVariantList params { sorszam, id };
        params << values;
        db.exec("insert into kpld (sorszam, id, vonalkod, lbetu, lszam, lszam2, kotszam, lhely, statusz) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            params);
    }
};

} // namespace

// The job writes the four files the book window's "Export" writes (the window's expected files),
// into the folder given or the working folder; only the date of the first line is today's.
TEST_F(ExportJobTest, WritesTheFilesTheWindowWrites)
{
    // The catalogue of the window's export test.
    db.exec("update konyvtar set kvtkod = 'ZK-001'");
    insertRecord(
        { { "id", 150000 }, { "doktipus", "AV" }, { "fc", "Őszi | ŰRÜGY" }, { "ar", 12.5 }, { "issn", "1234-5678" } });
    insertRecord(
        { { "id", 1 }, { "doktipus", "Könyv" }, { "szakj", "894.511" }, { "raktj", "K 72" }, { "szerzo", "Kovács Őrs" },
            { "fc", "Űrhajós ősz" }, { "ac", "regény" }, { "kiadas", "Budapest : Móra" }, { "kiadev", "2001" },
            { "sc1", "Móra zsebkönyvek" }, { "sc2", "Második sor" }, { "tartmeg", "Nem exportált tartalom" },
            { "megj", "első sor\r\nmásodik sor" }, { "isbn", "963-11-1234-5" }, { "ar", 1500 }, { "pnem", ",-Ft" },
            { "tft", "Nagy Éva#Szabó Ödön#Tóth Ágnes#" }, { "tszo", "regény#magyar irodalom" }, { "mt", "Kiss Pál" },
            { "utalo", "Kovacs Ors-->Kovács Őrs" }, { "nyelv", "magyar" } });
    insertRecord({ { "id", 2 }, { "fc", "Ár nélkül" }, { "pc", "Párhuzamos" }, { "ar", 0 } });
    insertCopy(3, 150000, { "V1", QVariant(), 0, QVariant(), QVariant(), QVariant(), "1 hét" });
    insertCopy(7, 1, { "K0002", "K", 2, 3, "2", "Gyerek", "Nem kölcsönözhető" });
    insertCopy(5, 1, { "K0001", "K", 1, QVariant(), QVariant(), "Felnőtt", "3 hét" });
    // Id 99 has no konyv row, so this copy belongs to no record.
    insertCopy(4, 99, { "ARVA", "K", 9, QVariant(), QVariant(), "Felnőtt", "3 hét" });

    home().mkpath("export");
    const QString folder = home().filePath("export");
    // Runs twice: first with an explicit folder, then with no argument, in which case the files
    // land in the working folder, which is the home path.
    for (const QString& target : { folder, QString() }) {
        SCOPED_TRACE(target.toStdString());
        const test::JobRun run = job(target.isEmpty() ? QStringList { "export" } : QStringList { "export", target });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString written = target.isEmpty() ? home().path() : folder;
        EXPECT_TRUE(run.out.contains(catalogue::catalogueexport::doneMessage(written))) << run.out.toStdString();
        const QString expected = QStringLiteral(ZENTAR_FIXTURES_DIR "/export/");
        for (const char* name : { "kszerzo.txt", "kcim.txt", "kpld.txt" }) {
            SCOPED_TRACE(name);
            EXPECT_EQ(fileBytes(QDir(written).filePath(name)), fileBytes(expected + name));
        }
        // konyv.txt differs from the stored file only in its first line, which carries the
        // version, the library code and today's date. That line is checked on its own, and the
        // rest is compared from after the stored file's first CRLF.
        QByteArray records = fileBytes(QDir(written).filePath("konyv.txt"));
        QByteArray window = fileBytes(expected + "konyv.txt");
        const QByteArray firstLine = "v3.0 ZK-001 " + QDate::currentDate().toString("yyyy.MM.dd.").toLatin1() + "\r\n";
        ASSERT_TRUE(records.startsWith(firstLine)) << records.left(40).toStdString();
        EXPECT_EQ(records.mid(firstLine.size()), window.mid(window.indexOf("\r\n") + 2));
    }
    // A target folder that does not exist ends the job with status 1 and a message on stderr.
    const test::JobRun missing = job({ "export", home().filePath("nincs") });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Nincs ilyen mappa")) << missing.err.toStdString();
}

namespace {

// Reminder fixture run through the job process, so the collected loans and levels come from the
// same database the job opens.
class RemindersJobTest : public test::JobTestOf<test::ReminderTest> {
protected:
    // Loans late as of the real today, which is the job's today.
    void addLateLoan(const QString& reader, const QString& copy, const QString& title, int daysLate)
    {
        // The loan was due daysLate days ago and was lent 21 days before that.
        const QDate due = QDate::currentDate().addDays(-daysLate);
        db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, szerzo, cim) "
                "values (?, ?, 'Könyv', 0, ?, ?, 'Ady Endre', ?)",
            { reader, copy, due.addDays(-21), due, title });
    }
};

} // namespace

// Collect, send the letters of the three levels to a real SMTP server, and raise the levels; a
// second --record on the same day raises nobody. Without a server nothing is recorded.
TEST_F(RemindersJobTest, SendsTheLettersAndRecordsTheLevels)
{
    test::SmtpServer server;
    QString error;
    bool started = false;
    // The lambda reports back whether the SMTP server started and, if not, why.
    startBesideClosedDatabase([&] { started = server.start(&error); });
    ASSERT_TRUE(started) << error.toStdString();
    // The three lines added after these blanks hold the letters' openings. Anna's first-level
    // letter begins with the first of them.
    QStringList sys { "", "", "", "", "", "" }; // lines 2 to 7
    sys << "Kérjük, hozza vissza!"
        << "Második felszólítás."
        << "Harmadik felszólítás.";
    writeSysFile(sys);
    // The fourth field is the reader's current reminder level: 0, 1 and 2 here, with loans 3, 40
    // and 70 days late. The third reader has no e-mail address.
    addReader({ 1, "Kiss Anna", "A1", 0, "anna@pelda.hu" });
    addLateLoan("A1", "K1", "Új versek", 3);
    addReader({ 2, "Őri Ödön", "B2", 1, "odon@pelda.hu" });
    addLateLoan("B2", "K2", "Toldi", 40);
    addReader({ 3, "Nincs Címe", "C3", 2 });
    addLateLoan("C3", "K3", "János vitéz", 70);

    // No department has a mail server yet: the letters cannot go, and no level is raised.
    const test::JobRun noServer = job({ "reminders", "--send", "--record" });
    // With no mail server set, the job fails and no level is raised.
    EXPECT_EQ(noServer.exitCode, 1) << noServer.out.toStdString();
    EXPECT_FALSE(noServer.err.isEmpty());
    EXPECT_EQ(level("A1"), 0);

    // The server is set for the Felnőtt department.
    setMailServer("Felnőtt", server.address(), "konyvtar@iskola.hu");
    const test::JobRun run = job({ "reminders", "--send", "--record" });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("3 olvasó, 3 késedelmes dokumentum")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("1. felszólító: 1 olvasó, 2. felszólító: 1 olvasó, 3. felszólító: 1 olvasó"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Felszólítók elküldése sikeresen megtörtént!")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("3 db késedelmi kód bejegyzése megtörtént.")) << run.out.toStdString();

    const auto received = server.messages();
    // Only two letters arrive because the third reader has no address, yet all three levels are
    // recorded.
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].rcptTo, QStringList({ "anna@pelda.hu" }));
    EXPECT_EQ(received[0].subject, "1. Felszólító");
    EXPECT_TRUE(received[0].body.startsWith("Kérjük, hozza vissza!\n\n\nAdy Endre: Új versek"))
        << received[0].body.toStdString();
    EXPECT_EQ(received[1].rcptTo, QStringList({ "odon@pelda.hu" }));
    EXPECT_EQ(received[1].subject, "2. Felszólító");
    EXPECT_EQ(level("A1"), 1);
    EXPECT_EQ(level("B2"), 2);
    EXPECT_EQ(level("C3"), 3);

    // The same day again, collecting only and recording: nobody is raised twice.
    const test::JobRun again = job({ "reminders", "--record" });
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("0 db késedelmi kód bejegyzése megtörtént.")) << again.out.toStdString();
    EXPECT_EQ(server.messages().size(), 2);
    EXPECT_EQ(level("A1"), 1);
}

// The backup: a consistent copy of the open database zipped beside it and verified, the archive
// copied where the librarian chooses, and the function-key file uploaded to a local FTP server.
#include "platform/MenuActions.h"
#include "platform/TextFile.h"
#include "shell/BackupTab.h"
#include "shell/DatabaseBackup.h"
#include "shell/LibraryWindow.h"
#include "shell/MainWindow.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace zentar;
namespace backup = shell::backup;

namespace {

// Returns an empty array when the file cannot be opened, so a missing archive or target compares
// as empty instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any existing file, so the placeholder archives and configuration files written by the
// tests hold exactly the given bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Lists every entry in the folder, hidden ones included, whose name matches one of these patterns.
// The tests expect the list to be empty after a backup, whether it succeeded or failed.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({ "zentar-mentes-*", "zentar-ellenorzes-*", "*.zip.*" },
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

class BackupTest : public test::DbTest {
protected:
    // Skips before the base setup runs. A database reached through a test server has no local file
    // to copy.
    void SetUp() override
    {
        // A backup copies the database file on its own machine: a server's database is refused.
        if (!test::testServer().isEmpty())
            GTEST_SKIP() << "backups copy the database file of this machine";
        DbTest::SetUp();
        databasePath = db.settings().databasePath;
        // Points zentar.sys at the open database so that backup::databaseFile resolves to the file
        // these tests write to. Later tests overwrite it to point elsewhere.
        platform::writeTextFile(context().folders.workFile("zentar.sys"), { databasePath });
    }
    // Reads the database's backup state from the monitoring table. The tests expect 0 when no
    // backup lock is held and 1 while the file is being copied under the lock.
    int backupState() { return db.scalar("select mon$backup_state from mon$database").toInt(); }
    // The table name is pasted into the SQL text, so it must be one of the fixed names the tests
    // pass.
    qint64 count(db::Connection& c, const QString& table)
    {
        return c.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
    }
    // Inserts rows numbered from `from` to `from + n - 1` in one committed transaction, so other
    // connections and the copied file see all of them or none. For example, (1, 500) adds rows 1
    // to 500.
    void addStatisticsRows(db::Connection& c, int from, int n)
    {
        db::Transaction t(c);
        for (int i = from; i < from + n; ++i)
            c.exec("insert into forgstat (sorszam, datum, reszleg, felnott) values (?, ?, 'Felnőtt', ?)",
                { i, QDate(2024, 3, 1), i });
        t.commit();
    }

    QString databasePath;
};

TEST_F(BackupTest, ArchiveBesideTheDatabaseHoldsOneDeflatedEntryAndTheRowsAtTheLock)
{
    addStatisticsRows(db, 1, 500);
    // Another connection keeps writing while the file is copied under the lock and while it is zipped.
    db::Connection writer;
    writer.open(db.settings());
    // Starts far above the 500 setup rows so that the writer's row numbers never collide with
    // them.
    int next = 10001;
    int writtenBeforeLock = 0;
    int writtenWhileLocked = 0;
    QList<int> percents;
    const QString archive
        = backup::makeArchive(db, backup::databaseFile(context().folders, db), [&](int percent, const QString& status) {
              percents << percent;
              // Beyond 25 percent only the percentage is recorded, so zipping and verifying run
              // without concurrent writes.
              if (percent > 25)
                  return; // the rest of the zipping, verifying
              addStatisticsRows(writer, next, 20);
              next += 20;
              // Rows committed while the status reports locking are committed before the lock
              // takes hold, so they must appear in the archive.
              if (status.startsWith("Az adatbázis zárolása"))
                  writtenBeforeLock += 20;
              else if (status.startsWith("Az adatbázis másolása")) {
                  writtenWhileLocked += 20;
                  // Queried through the writer while the copy is under way. This shows the lock
                  // allows other connections to keep committing.
                  EXPECT_EQ(writer.scalar("select mon$backup_state from mon$database").toInt(), 1)
                      << "the file is copied under the backup lock";
              }
          });
    // The archive lands in the database's own folder, which is the fixture's work directory.
    EXPECT_EQ(archive, QDir(workDir.path()).filePath("zentar3fdb.zip"));
    EXPECT_GT(writtenWhileLocked, 0);
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(backupState(), 0) << "the lock is ended";
    // The live database keeps every row, including those written under the lock. For example, ten
    // writing reports move next to 10201, giving 500 + 200 rows.
    EXPECT_EQ(count(db, "forgstat"), 500 + (next - 10001));
    EXPECT_TRUE(leftovers(workDir.path()).isEmpty()) << leftovers(workDir.path()).join(' ').toStdString();

    int error = 0;
    // ZIP_CHECKCONS makes libzip reject an archive whose directory and headers disagree.
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(za, nullptr) << error;
    ASSERT_EQ(zip_get_num_entries(za, 0), 1);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &stat), 0);
    EXPECT_STREQ(stat.name, "ZENTAR3.FDB");
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
    EXPECT_EQ(stat.encryption_method, ZIP_EM_NONE);
    // A compressed size below the stored size confirms that the deflate step actually compressed
    // the database.
    EXPECT_LT(stat.comp_size, stat.size);
    zip_discard(za);
    const QByteArray bytes = readAll(archive);
    EXPECT_FALSE(bytes.contains(QByteArray("PK\x06\x06", 4))) << "no Zip64 end record";
    EXPECT_FALSE(bytes.contains(QByteArray("PK\x06\x07", 4))) << "no Zip64 locator";
    // Nor a Zip64 extra field (id 1) in the entry's local header.
    auto word = [&bytes](int at) { return int(quint8(bytes[at])) | (int(quint8(bytes[at + 1])) << 8); };
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // The local header is 30 fixed bytes, with the name length at offset 26 and the extra-field
    // length at offset 28. The extra records therefore start at 30 plus the name length; for
    // ZENTAR3.FDB (11 bytes) that is offset 41. Each record is a 2-byte id and a 2-byte size
    // followed by its data, which is how the step of 4 + size is derived.
    for (int at = 30 + word(26), end = at + word(28); at + 4 <= end; at += 4 + word(at + 2))
        EXPECT_NE(word(at), 0x0001) << "Zip64 extra field";

    // The archived database holds exactly the rows committed before the lock, in every table.
    const backup::Verification v = backup::verifyArchive(archive, backup::tableNames(db));
    EXPECT_EQ(v.entryName, "ZENTAR3.FDB");
    // Rows written while the file was copied under the lock are absent from the copy. Only the
    // setup rows and those committed before the lock are counted.
    EXPECT_EQ(v.rowCounts.value("FORGSTAT"), 500 + writtenBeforeLock);
    EXPECT_EQ(v.rowCounts.value("KONYVTAR"), count(db, "konyvtar"));
    // Verification reports one row count per table of the database, no more and no fewer.
    EXPECT_EQ(v.rowCounts.size(), backup::tableNames(db).size());
}

TEST_F(BackupTest, ASecondBackupReplacesTheFirstAndTheDatabaseStaysWritable)
{
    addStatisticsRows(db, 1, 10);
    // The second call writes to the same path. It must replace the first archive, which requires a
    // finished archive to be removable or overwritable.
    const QString first = backup::makeArchive(db, databasePath);
    addStatisticsRows(db, 11, 5);
    const QString second = backup::makeArchive(db, databasePath);
    EXPECT_EQ(first, second);
    // The replacement holds all 15 rows committed before the second backup, not the 10 of the
    // first.
    EXPECT_EQ(backup::verifyArchive(second).rowCounts.value("FORGSTAT"), 15);
    addStatisticsRows(db, 16, 1);
    // A write after the backup succeeds, showing that the database was left writable.
    EXPECT_EQ(count(db, "forgstat"), 16);
    EXPECT_EQ(backupState(), 0);
}

TEST_F(BackupTest, AFailingStepEndsTheLockAndLeavesNoArchive)
{
    // An earlier archive beside the database stays as it was when a later backup fails.
    const QString archive = backup::archivePathFor(databasePath);
    // Placeholder content that must survive each failed attempt byte for byte.
    writeFile(archive, "earlier backup");

    // A step stops half-way (the progress report throws, as a failing read or write would):
    // while the file is copied under the lock, while it is zipped, while the archive is verified.
    for (const char* step : { "Az adatbázis másolása", "Tömörítés", "A mentés ellenőrzése" }) {
        try {
            backup::makeArchive(db, databasePath, [step](int, const QString& status) {
                if (status.startsWith(QString::fromUtf8(step)))
                    throw backup::BackupError(QString::fromUtf8(step), "megszakítva");
            });
            ADD_FAILURE() << "no failure reported: " << step;
        } catch (const backup::BackupError& e) {
            // The error's step is the text given to the thrown BackupError. This shows makeArchive
            // lets the error through unchanged.
            EXPECT_EQ(e.step(), QString::fromUtf8(step));
        }
        EXPECT_EQ(backupState(), 0) << "the lock is ended: " << step;
        EXPECT_EQ(readAll(archive), "earlier backup") << step;
        EXPECT_TRUE(leftovers(workDir.path()).isEmpty()) << step << leftovers(workDir.path()).join(' ').toStdString();
    }

    // The finished archive cannot take its place (a folder of that name stands there).
    QFile::remove(archive);
    // A directory at the archive's path blocks the final move, so the failure comes after the copy
    // and the zip are finished.
    ASSERT_TRUE(QDir(workDir.path()).mkdir("zentar3fdb.zip"));
    EXPECT_THROW(backup::makeArchive(db, databasePath), backup::BackupError);
    EXPECT_TRUE(QFileInfo(archive).isDir());
    EXPECT_TRUE(leftovers(workDir.path()).isEmpty()) << leftovers(workDir.path()).join(' ').toStdString();
    EXPECT_EQ(backupState(), 0);

    // A database file that is not there: nothing is locked, nothing written.
    QTemporaryDir elsewhere;
    const QString missing = QDir(elsewhere.path()).filePath("ZENTAR3.FDB");
    // Only the configuration changes. The open connection still works, but databaseFile now yields
    // a path with no file behind it.
    platform::writeTextFile(context().folders.workFile("zentar.sys"), { missing });
    try {
        backup::makeArchive(db, backup::databaseFile(context().folders, db));
        ADD_FAILURE() << "no failure reported";
    } catch (const backup::BackupError& e) {
        // The message names the missing path in the platform's native separators.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(missing))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("nem található")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(elsewhere.path()).filePath("zentar3fdb.zip")));
    // Nothing at all is created beside the missing file, neither an archive nor temporary files.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(BackupTest, AnArchiveThatIsNoGoodDatabaseFailsVerification)
{
    QTemporaryDir folder;
    // Builds an archive with the given entries. The buffer sources do not take ownership (last
    // argument 0), so the QByteArrays in `entries` must outlive zip_close, which runs inside this
    // lambda.
    auto makeZip = [&](const QString& name, const QList<QPair<QByteArray, QByteArray>>& entries) {
        const QString path = QDir(folder.path()).filePath(name);
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [entry, data] : entries) {
            zip_source_t* s = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
            zip_file_add(za, entry.constData(), s, 0);
        }
        EXPECT_EQ(zip_close(za), 0);
        return path;
    };
    // 64 KiB of one repeated byte: a readable zip entry whose contents are not a database.
    const QByteArray garbage(64 * 1024, 'x');
    const struct {
        QString archive;
        QString expected;
    } cases[] = {
        { makeZip("garbage.zip", { { "ZENTAR3.FDB", garbage } }), "nem olvasható" },
        { makeZip("two.zip", { { "ZENTAR3.FDB", garbage }, { "masik.txt", "x" } }), "nem egy fájl van" },
        { QDir(folder.path()).filePath("none.zip"), "nem nyitható meg" },
    };
    // The three cases cover contents that are not a database, an archive with a second entry, and
    // an archive that does not exist. Each must throw instead of returning a Verification.
    for (const auto& c : cases) {
        try {
            backup::verifyArchive(c.archive);
            ADD_FAILURE() << c.archive.toStdString();
        } catch (const backup::BackupError& e) {
            // Every verification failure reports the same step, whatever the cause.
            EXPECT_EQ(e.step(), "ellenőrzés");
            EXPECT_TRUE(e.message().contains(c.expected)) << e.message().toStdString();
        }
    }
    // Verification unpacks somewhere other than the archive's folder, or cleans up after itself,
    // since this folder stays free of leftovers.
    EXPECT_TRUE(leftovers(folder.path()).isEmpty());
}

TEST_F(BackupTest, CopyToAnUnwritablePlaceLeavesNothingThere)
{
    const QString archive = backup::makeArchive(db, databasePath);
    // The parent folder does not exist, so the copy cannot be created there.
    const QString target = QDir(workDir.path()).filePath("nincs-ilyen-mappa/mentes.zip");
    try {
        backup::copyArchive(archive, target);
        ADD_FAILURE();
    } catch (const backup::BackupError& e) {
        EXPECT_EQ(e.step(), "másolás a választott helyre");
    }
    // A failed copy leaves no partial file at the target.
    EXPECT_FALSE(QFile::exists(target));

    // An existing target is replaced whole.
    const QString existing = QDir(workDir.path()).filePath("regi.zip");
    writeFile(existing, "old");
    backup::copyArchive(archive, existing);
    // The old 3-byte target is replaced whole, not overwritten in place.
    EXPECT_EQ(readAll(existing), readAll(archive));
}

TEST(BackupPaths, DatabaseFromTheConfigurationAndTheArchiveBesideIt)
{
    QTemporaryDir work;
    // Both folders are the temporary directory, so zentar.sys is read from there.
    platform::Folders folders { work.path(), work.path() };
    // An unopened connection is enough here: the cases show the path comes from zentar.sys alone.
    db::Connection unopened;
    const struct {
        QByteArray sysFile; // empty: no zentar.sys
        QString database;
    } cases[] = {
        { "/srv/konyvtar/ZENTAR3.FDB\r\nFelszólító szöveg\r\n", "/srv/konyvtar/ZENTAR3.FDB" },
        { "  /adat/kvt.fdb  \r\n", "/adat/kvt.fdb" },
        { "localhost:/srv/zentar/ZENTAR3.FDB\r\n", "/srv/zentar/ZENTAR3.FDB" },
        { "konyvtar.local/3051:/srv/zentar/ZENTAR3.FDB\r\n", "konyvtar.local/3051:/srv/zentar/ZENTAR3.FDB" },
    };
    for (const auto& c : cases) {
        writeFile(folders.workFile("zentar.sys"), c.sysFile);
        EXPECT_EQ(backup::databaseFile(folders, unopened), c.database) << c.sysFile.constData();
    }
    // The archive name is the database file name in lower case with its dot removed, plus .zip.
    // For example, ZENTAR3.FDB becomes zentar3fdb.zip, placed in the same folder.
    EXPECT_EQ(backup::archivePathFor("/srv/konyvtar/ZENTAR3.FDB"), "/srv/konyvtar/zentar3fdb.zip");
}

// The librarian's road: a catalogue window open on the same database, the backup made from the
// settings window's last tab, saved into a folder of her choice over an older backup there.
class BackupWindowTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // The base setup may have skipped the test. In that case no window is made, and the
        // fixture's main stays null.
        if (IsSkipped())
            return;
        main = std::make_unique<shell::MainWindow>(context(), test::modules().windows);
        main->show();
        QApplication::setActiveWindow(main.get());
        // The main window must be active before menu actions and clicks reach the MDI area.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        // Closes the windows before the base teardown releases the database they use.
        main.reset();
        BackupTest::TearDown();
    }
    shell::LibraryWindow* openSettings()
    {
        // Triggers the menu action and takes the window it opened as the active sub-window. It
        // then switches that window to its backup tab and checks the tab's title.
        main->action(QString::fromLatin1(menu::LibrarySettings))->trigger();
        auto* window = qobject_cast<shell::LibraryWindow*>(main->mdiArea()->activeSubWindow()->widget());
        EXPECT_NE(window, nullptr);
        window->tabs()->setCurrentIndex(shell::LibraryWindow::Backup);
        EXPECT_EQ(window->tabs()->tabText(shell::LibraryWindow::Backup), "Mentés");
        return window;
    }

    std::unique_ptr<shell::MainWindow> main;
};

TEST_F(BackupWindowTest, BackupWhileCataloguingSavedToAChosenFolderOpensWithItsRows)
{
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (1, 'Könyv', 'Gárdonyi Géza', 'Egri csillagok')");
    db.exec("insert into konyv (id, doktipus, szerzo, fc) values (2, 'Könyv', 'Jókai Mór', 'Az arany ember')");
    // A catalogue window on the same database stays open during the backup and must survive it.
    main->action(QString::fromLatin1(menu::CatalogueBook))->trigger();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // A QPointer becomes null once the settings window is deleted, which is how its closing is
    // detected.
    QPointer<shell::LibraryWindow> window = openSettings();
    auto* tab = window->backupTab();
    EXPECT_EQ(tab->findChild<QLabel*>("backupAdvice")->text(),
        "A mentést a szervertől legtávolabbi teremben lévő kliens gépre javasoljuk elvégezni.");
    EXPECT_EQ(tab->findChild<QPushButton*>("btnUpload")->text(), "Feltöltés szerverre");

    QTemporaryDir chosen;
    const QString target = QDir(chosen.path()).filePath("hetfo.zip");
    writeFile(target, "last week's backup");
    // Queues the path that the next save-file dialog will return, so the click runs without user
    // input.
    dialogs.answerFile(target);
    QTest::mouseClick(tab->findChild<QPushButton*>("btnBackup"), Qt::LeftButton);

    EXPECT_TRUE(dialogs.texts("error").isEmpty()) << dialogs.texts("error").join('\n').toStdString();
    EXPECT_EQ(dialogs.lastFileFilter, "zip (*.zip)");
    // The save dialog proposes a path ending in the archive's own name.
    EXPECT_EQ(QFileInfo(dialogs.lastFileFolder).fileName(), "zentar3fdb.zip");
    // Lets queued events run, so a deferred close of the settings window takes effect before it is
    // checked.
    QTest::qWait(0);
    EXPECT_TRUE(window.isNull()) << "the settings window closes";
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1) << "the catalogue window stays";
    EXPECT_EQ(main->statusText(), "A mentés elkészült: " + QDir::toNativeSeparators(target));
    // The archive beside the database stays after it has been copied to the chosen place.
    EXPECT_TRUE(QFile::exists(QDir(workDir.path()).filePath("zentar3fdb.zip")));

    QProcess unzip;
    // An external unzip lists the archive, showing it opens outside libzip too.
    unzip.start("unzip", { "-l", target });
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0);
    const QString listing = QString::fromLocal8Bit(unzip.readAllStandardOutput());
    EXPECT_TRUE(listing.contains(" ZENTAR3.FDB\n")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("1 file")) << listing.toStdString();

    QTemporaryDir restored;
    unzip.start("unzip", { "-q", target, "-d", restored.path() });
    ASSERT_TRUE(unzip.waitForFinished(60000));
    ASSERT_EQ(unzip.exitCode(), 0);
    db::Connection copy;
    db::ConnectionSettings settings;
    settings.databasePath = QDir(restored.path()).filePath("ZENTAR3.FDB");
    // The extracted file opens as a database, and its rows are the two books inserted before the
    // backup.
    copy.open(settings);
    const QList<QVariantMap> rows = copy.rows("select szerzo, fc from konyv order by id");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("fc").toString(), "Egri csillagok");
    EXPECT_EQ(rows[1].value("szerzo").toString(), "Jókai Mór");
}

TEST_F(BackupWindowTest, AMissingDatabaseIsReportedAndTheWindowStays)
{
    const QString missing = QDir(workDir.path()).filePath("masik/ZENTAR3.FDB");
    // The configuration points to a file that does not exist, so the first backup step fails.
    platform::writeTextFile(context().folders.workFile("zentar.sys"), { missing });
    QPointer<shell::LibraryWindow> window = openSettings();
    QTest::mouseClick(window->backupTab()->findChild<QPushButton*>("btnBackup"), Qt::LeftButton);
    ASSERT_EQ(dialogs.texts("error").size(), 1);
    EXPECT_EQ(dialogs.texts("error").first(),
        "A mentés nem sikerült (az adatbázis másolása): az adatbázis fájl nem található: "
            + QDir::toNativeSeparators(missing));
    EXPECT_EQ(window->backupTab()->statusLine()->text(), "A mentés nem sikerült.");
    EXPECT_EQ(window->backupTab()->progressBar()->value(), 0);
    EXPECT_FALSE(window.isNull());
    // After a failure the tab resets its progress bar and re-enables its button, so the librarian
    // can try again.
    EXPECT_TRUE(window->backupTab()->findChild<QPushButton*>("btnBackup")->isEnabled());
}

// A local FTP server (pyftpdlib) on a free port of 127.0.0.1, stopped when the test ends, whatever
// the outcome.
class FtpServer {
public:
    FtpServer(const QString& root, const QString& user, const QString& password)
    {
        // The script serves the given root to one user, with the root, user and password passed as
        // arguments. It binds port 0 so the system picks a free port, then prints that port on its
        // first line before serving.
        const QString script = QStringLiteral("import sys\n"
                                              "from pyftpdlib.authorizers import DummyAuthorizer\n"
                                              "from pyftpdlib.handlers import FTPHandler\n"
                                              "from pyftpdlib.servers import FTPServer\n"
                                              "a = DummyAuthorizer()\n"
                                              "a.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm='elradfmw')\n"
                                              "FTPHandler.authorizer = a\n"
                                              "FTPHandler.passive_ports = None\n"
                                              "s = FTPServer(('127.0.0.1', 0), FTPHandler)\n"
                                              "print(s.socket.getsockname()[1], flush=True)\n"
                                              "s.serve_forever()\n");
        // Debian's own interpreter, which has the python3-pyftpdlib package.
        QString python = QStandardPaths::findExecutable("python3", { "/usr/bin" });
        if (python.isEmpty())
            python = "python3";
        process_.start(python, { "-c", script, root, user, password });
        // If the interpreter does not start, port_ stays 0, which the test checks.
        if (!process_.waitForStarted(10000))
            return;
        // Waits up to 100 × 100 ms for the printed port.
        for (int i = 0; i < 100 && !process_.canReadLine(); ++i)
            process_.waitForReadyRead(100);
        // Anything that is not a number parses as 0, so a server that failed to start reads as
        // port 0.
        port_ = process_.readLine().trimmed().toInt();
    }
    ~FtpServer()
    {
        // Kills the server even while a transfer is running, then waits so the process does not
        // outlive the test.
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

TEST_F(BackupWindowTest, FunctionKeysUploadedToTheServerAndEveryFailureSaysWhy)
{
    QTemporaryDir serverRoot;
    // The password's comma and accented letter check that it passes intact through ftp.ini.
    FtpServer server(serverRoot.path(), "zentar", "titok, jelszó");
    ASSERT_GT(server.port(), 0) << "pyftpdlib did not start";
    QByteArray keys;
    // Lines for F2 to F12, each with one byte above 127 that does not form valid UTF-8 with the
    // bytes after it, plus growing padding (F12 gets 360 bytes). The upload must therefore keep
    // the bytes exactly, with no text conversion.
    for (int i = 2; i <= 12; ++i)
        keys += "F" + QByteArray::number(i)
            + ": Magyar Nemzeti Bibliogr\xe1"
              "fia "
            + QByteArray(i * 30, 'x') + "\r\n";
    writeFile(context().folders.workFile("zentar.ini"), keys);
    ASSERT_TRUE(QDir(serverRoot.path()).mkdir("zentar"));
    // An older file already on the server, which the upload must replace.
    writeFile(QDir(serverRoot.path()).filePath("zentar/zentar.ini"), "the server's older copy");
    // Rewrites ftp.ini with an [ftp] section holding url, user and password. Each failure case
    // below rewrites or removes it.
    auto configure = [&](const QString& url, const QString& password) {
        writeFile(context().folders.workFile("ftp.ini"),
            ("; feltöltés\r\n[ftp]\r\nurl=" + url + "\r\nuser=zentar\r\npassword=" + password + "\r\n").toUtf8());
    };
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/zentar/").arg(server.port());
    QPointer<shell::LibraryWindow> window = openSettings();
    shell::BackupTab* tab = window->backupTab();
    auto* upload = tab->findChild<QPushButton*>("btnUpload");

    configure(url, "titok, jelszó");
    QList<int> values;
    // Records every progress value, so the test can check that the bar reached 100 before it was
    // reset.
    QObject::connect(tab->progressBar(), &QProgressBar::valueChanged, [&](int v) { values << v; });
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts("error").isEmpty()) << dialogs.texts("error").join('\n').toStdString();
    EXPECT_EQ(tab->statusLine()->text(), "A feltöltés befejeződött.");
    EXPECT_EQ(readAll(QDir(serverRoot.path()).filePath("zentar/zentar.ini")), keys) << "replaced, byte for byte";
    EXPECT_TRUE(values.contains(100));
    EXPECT_EQ(tab->progressBar()->value(), 0);

    // A folder not there yet is made.
    configure(QStringLiteral("ftp://127.0.0.1:%1/uj/mappa").arg(server.port()), "titok, jelszó");
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_EQ(readAll(QDir(serverRoot.path()).filePath("uj/mappa/zentar.ini")), keys);

    const struct {
        const char* what;
        std::function<void()> arrange;
        QString message;
    } failures[] = {
        { "wrong password", [&] { configure(url, "rossz"); },
            "A szerver elutasította a bejelentkezést (felhasználó: zentar)." },
        { "nobody listening", [&] { configure("ftp://127.0.0.1:1/zentar/", "titok, jelszó"); },
            "Nem sikerült kapcsolódni a szerverhez (127.0.0.1)." },
        { "no configuration", [&] { QFile::remove(context().folders.workFile("ftp.ini")); },
            "A feltöltés nincs beállítva. Adja meg a(z) "
                + QDir::toNativeSeparators(context().folders.workFile("ftp.ini")) + " fájl [ftp] szakaszában" },
        { "not an FTP address", [&] { configure("http://127.0.0.1/", "x"); },
            "A feltöltés nincs beállítva: a szerver címe hiányzik vagy hibás." },
        { "no function-key file",
            [&] {
                configure(url, "titok, jelszó");
                QFile::remove(context().folders.workFile("zentar.ini"));
            },
            "A(z) " + QDir::toNativeSeparators(context().folders.workFile("zentar.ini"))
                + " fájl nem található, nincs mit feltölteni." },
    };
    // Clears earlier dialog texts so that each case sees only its own single error.
    for (const auto& f : failures) {
        dialogs.clear();
        f.arrange();
        QTest::mouseClick(upload, Qt::LeftButton);
        ASSERT_EQ(dialogs.texts("error").size(), 1) << f.what;
        EXPECT_TRUE(dialogs.texts("error").first().startsWith(f.message))
            << f.what << ": " << dialogs.texts("error").first().toStdString();
        EXPECT_EQ(tab->statusLine()->text(), "A feltöltés nem sikerült.") << f.what;
        EXPECT_EQ(tab->progressBar()->value(), 0) << f.what;
        EXPECT_TRUE(upload->isEnabled()) << f.what;
    }
    // None of the failed attempts touched the file uploaded first.
    EXPECT_EQ(readAll(QDir(serverRoot.path()).filePath("zentar/zentar.ini")), keys);
}

} // namespace

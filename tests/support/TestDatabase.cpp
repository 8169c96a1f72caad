/*
 * Builds the database each test starts from and wires the DbTest fixture around it.
 * templateDatabase() creates the schema once into a shared template file, under a flock, so
 * parallel test processes wait for a single builder. copyTemplateTo() gives each test its own
 * copy. testDatabaseSettings() turns that file into an embedded path or a server path, depending
 * on ZENTAR_TEST_SERVER. SetUp() opens the copy and builds an AppContext from the fixture's clock,
 * dialogs, host and printer, and TearDown() undoes this.
 */
#include "support/TestDatabase.h"

#include "app/Modules.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zentar::test {

const platform::ModuleRegistry& modules()
{
    // The lambda runs once, on the first call; later calls return the same registry.
    static const platform::ModuleRegistry registry = [] {
        platform::ModuleRegistry r;
        app::registerAllModules(r);
        return r;
    }();
    return registry;
}

QString testServer()
{
    return qEnvironmentVariable("ZENTAR_TEST_SERVER").trimmed();
}

db::ConnectionSettings testDatabaseSettings(const QString& file)
{
    db::ConnectionSettings settings;
    const QString server = testServer();
    settings.databasePath = server.isEmpty() ? file : server + QLatin1Char(':') + QFileInfo(file).absoluteFilePath();
    return settings;
}

QString templateDatabase()
{
    // The server builds its own template (same schema; the file is written by the server).
    const QString dir
        = QStringLiteral(ZENTAR_TEST_TEMPLATE_DIR) + (testServer().isEmpty() ? QString() : QStringLiteral("/server"));
    const QString path = dir + QStringLiteral("/template.fdb");
    // Once the template exists, it is returned without taking the lock.
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(dir);
    const QByteArray lockPath = (dir + QStringLiteral("/template.lock")).toLocal8Bit();
    const int lock = ::open(lockPath.constData(), O_CREAT | O_RDWR, 0644);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    // The check is repeated under the lock, because another process may have finished the build
    // while this one waited.
    if (!QFileInfo::exists(path)) {
        // The template is built under another name and renamed at the end, so a half-built file is
        // never taken for the template; a leftover from an interrupted build is removed first.
        const QString building = dir + QStringLiteral("/building.fdb");
        QFile::remove(building);
        {
            db::Connection connection;
            const db::ConnectionSettings settings = testDatabaseSettings(building);
            // Only a remote database is created explicitly here, before it is opened.
            if (settings.isRemote())
                db::Connection::createDatabase(settings);
            db::openLibraryDatabase(connection, settings, modules().schema);
            connection.close();
        }
        QFile::rename(building, path);
    }
    if (lock >= 0) {
        ::flock(lock, LOCK_UN);
        ::close(lock);
    }
    return path;
}

QString copyTemplateTo(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("ZENTAR3.FDB"));
    QFile::remove(target);
    if (!QFile::copy(templateDatabase(), target))
        throw db::DbError(QStringLiteral("cannot copy the template database to ") + target);
    // QFile::copy keeps the template's permissions, so the copy is made owner-writable explicitly.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QString sharedDataDir()
{
    const QString dir = QStringLiteral(ZENTAR_SHARED_DATA_DIR);
    return QFileInfo(dir).isDir() ? QDir(dir).canonicalPath() : QString();
}

void DbTest::SetUp()
{
    // scripts/test.sh collects the tests that use a database, to run them against a server too.
    if (const QString list = qEnvironmentVariable("ZENTAR_DB_TESTS_FILE"); !list.isEmpty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QFile file(list);
        if (info && file.open(QIODevice::Append | QIODevice::Text))
            file.write(QByteArray(info->test_suite_name()) + '.' + info->name() + '\n');
    }
    ASSERT_TRUE(workDir.isValid());
    db.open(testDatabaseSettings(copyTemplateTo(workDir.path())));
    context_ = std::make_unique<platform::AppContext>(db, clock, dialogs,
                                                      platform::Folders{workDir.path(), workDir.path()});
    context_->setHost(&host);
    auto testPrinter = std::make_unique<TestPrinter>(*context_);
    printer = testPrinter.get();
    context_->setPrinter(std::move(testPrinter));
}

void DbTest::TearDown()
{
    // Windows are closed first and the database last, the reverse of the order in SetUp.
    host.closeAll();
    printer = nullptr;
    context_.reset();
    db.close();
}

} // namespace zentar::test

// "zentar refdb": builds or refreshes the ISBN reference database from MARC files.
#include "app/JobList.h"
#include "app/Startup.h"
#include "catalogue/ReferenceDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace zentar::app::jobs {

namespace {

// The default file name of the reference database is filled in from catalogue::reference.
QString help()
{
    return QStringLiteral("Használat:\n"
                          "  zentar refdb [-o <adatbázis>] <MARC fájl vagy mappa>...\n"
                          "      A könyvek referencia-adatbázisát (ISBN import) tölti fel MARC (ISO 2709) fájlokból;\n"
                          "      egy mappából a *.mrc, *.marc és *.iso fájlokat olvassa. Az adatbázis alapból a\n"
                          "      zentar.sys második sorában megadott, vagy a könyvtár adatbázisa melletti %1;\n"
                          "      ha nincs meg, létrehozza. Azonos ISBN-ű könyvnél az újabb rekord marad meg.\n"
                          "\n"
                          "  -o, --output <adatbázis>   a feltöltendő referencia-adatbázis útvonala")
        .arg(catalogue::reference::fileName());
}

// Inputs are checked, folders are expanded into MARC files, and the reference database settings
// are chosen. The build is run, its problems go to stderr and its counts to stdout. Any DbError,
// including one from choosing the settings, returns Failed.
int run(const JobArguments& job)
{
    // The job has no flags. "-o" and "--output" are two separate value options.
    const Options options = parseOptions(job.arguments, {}, { QStringLiteral("-o"), QStringLiteral("--output") });
    if (!options.error.isEmpty())
        return wrongUsage(options.error, help());
    if (options.words.isEmpty())
        return wrongUsage(QStringLiteral("Adja meg a MARC fájlokat vagy mappákat."), help());
    // When both are given, "-o" wins. When neither is, target is empty and the default place is
    // used.
    const QString target = options.values.value(QStringLiteral("-o"), options.values.value(QStringLiteral("--output")));
    for (const QString& input : options.words) {
        if (!QFileInfo::exists(input)) {
            err(QStringLiteral("Nincs ilyen fájl vagy mappa: %1").arg(QDir::toNativeSeparators(input)));
            return Failed;
        }
    }
    // Files are read from the folders named, so folders with no such files still pass the
    // existence check above and only fail here.
    const QStringList files = catalogue::reference::marcFilesIn(options.words);
    if (files.isEmpty()) {
        err(QStringLiteral("A megadott mappákban nincs MARC fájl (*.mrc, *.marc, *.iso)."));
        return Failed;
    }
    // Declared outside the try so the in-use message can name the path. It stays empty when the
    // error comes before the path is chosen.
    QString referencePath;
    try {
        db::ConnectionSettings settings;
        // An unreadable or empty zentar.sys matters only when the path comes from it. With a
        // target, the default settings are used and the path is replaced below.
        try {
            settings = resolveDatabase(job.folders()).settings;
        } catch (const db::DbError&) {
            if (target.isEmpty())
                throw; // without "-o" the reference database's place comes from zentar.sys
        }
        settings = catalogue::reference::settingsFor(job.workFolder, settings);
        if (!target.isEmpty()) {
            // A local relative target is made absolute. A remote path is kept as written, because
            // it is not a local file path.
            settings.databasePath = target;
            if (!settings.isRemote())
                settings.databasePath = QFileInfo(target).absoluteFilePath();
        }
        referencePath = settings.databasePath;
        out(QStringLiteral("Referencia-adatbázis: %1").arg(QDir::toNativeSeparators(settings.databasePath)));
        const catalogue::reference::BuildReport report
            = catalogue::reference::build(settings, files, [](const QString& line) { out(line); });
        for (const QString& problem : report.problems)
            err(problem);
        out(QStringLiteral("Kész: %1 fájl, %2 rekord; %3 könyv felvéve, %4 régebbi sor cserélve, %5 rekord ISBN nélkül "
                           "kimaradt.")
                .arg(report.files)
                .arg(report.records)
                .arg(report.written)
                .arg(report.replaced)
                .arg(report.withoutIsbn));
        // Problems reported by build do not change the exit status.
        return Done;
    } catch (const db::DbError& e) {
        err(isInUseMessage(e.message()) ? inUseMessage(referencePath) : e.message());
        return Failed;
    }
}

} // namespace

// The job is run as "refdb", so that name is what runJob matches.
Job referenceJob()
{
    return { QStringLiteral("refdb"),
        QStringLiteral("a könyvek referencia-adatbázisának (ISBN import) feltöltése MARC fájlokból"), help(), run };
}

} // namespace zentar::app::jobs

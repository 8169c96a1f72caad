#include "app/Jobs.h"

#include "app/Startup.h"
#include "catalogue/ReferenceDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace zentar::app {

namespace {

void out(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

void err(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

QString usage()
{
    return QStringLiteral("Használat:\n"
                          "  zentar refdb [-o <adatbázis>] <MARC fájl vagy mappa>...\n"
                          "      A könyvek referencia-adatbázisát (ISBN import) tölti fel MARC (ISO 2709) fájlokból;\n"
                          "      egy mappából a *.mrc, *.marc és *.iso fájlokat olvassa. Az adatbázis alapból a\n"
                          "      zentar.sys második sorában megadott, vagy a könyvtár adatbázisa melletti %1;\n"
                          "      ha nincs meg, létrehozza. Azonos ISBN-ű könyvnél az újabb rekord marad meg.")
        .arg(catalogue::reference::fileName());
}

// "zentar refdb [-o <database>] <MARC file or folder>..."
int referenceDatabaseJob(const QStringList& arguments, const QString& workFolder)
{
    QString target;
    QStringList inputs;
    for (int i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"-o" || argument == u"--output") {
            if (i + 1 >= arguments.size()) {
                err(usage());
                return 2;
            }
            target = arguments.at(++i);
        } else if (argument == u"-h" || argument == u"--help") {
            out(usage());
            return 0;
        } else {
            inputs << argument;
        }
    }
    if (inputs.isEmpty()) {
        err(usage());
        return 2;
    }
    for (const QString& input : inputs) {
        if (!QFileInfo::exists(input)) {
            err(QStringLiteral("Nincs ilyen fájl vagy mappa: %1").arg(QDir::toNativeSeparators(input)));
            return 1;
        }
    }
    const QStringList files = catalogue::reference::marcFilesIn(inputs);
    if (files.isEmpty()) {
        err(QStringLiteral("A megadott mappákban nincs MARC fájl (*.mrc, *.marc, *.iso)."));
        return 1;
    }
    try {
        db::ConnectionSettings settings;
        try {
            settings = resolveDatabase(platform::Folders { workFolder, workFolder }).settings;
        } catch (const db::DbError&) {
            if (target.isEmpty())
                throw; // without "-o" the reference database's place comes from zentar.sys
        }
        settings = catalogue::reference::settingsFor(workFolder, settings);
        if (!target.isEmpty()) {
            settings.databasePath = target;
            if (!settings.isRemote())
                settings.databasePath = QFileInfo(target).absoluteFilePath();
        }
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
        return 0;
    } catch (const db::DbError& e) {
        err(e.message());
        return 1;
    }
}

} // namespace

bool isJob(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], "refdb") == 0;
}

int runJob(const QStringList& arguments, const QString& workFolder)
{
    if (arguments.size() > 1 && arguments.at(1) == u"refdb")
        return referenceDatabaseJob(arguments, workFolder);
    err(usage());
    return 2;
}

} // namespace zentar::app

// "zentar import": MARC files loaded as new "Könyv" records through the HUNMARC field table and
// the book window's record save.
#include "app/JobList.h"
#include "catalogue/BookSession.h"
#include "catalogue/MarcBatchImport.h"
#include "retrieval/TitleKey.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace zentar::app::jobs {

namespace {

namespace marcimport = catalogue::marcimport;

// Printed to stderr with the problem on wrong usage, and to stdout by "zentar import --help"
// through importJob.
QString help()
{
    return QStringLiteral(
        "Használat:\n"
        "  zentar import [--dry-run] [--allow-duplicates] [--librarian <név>] FÁJL...\n"
        "      MARC (ISO 2709, HUNMARC vagy MARC 21) fájlok minden rekordját új \"Könyv\" típusú\n"
        "      katalógusrekordként veszi fel, a könyv katalogizálás \"Import\" gombjának mezőszabályaival:\n"
        "      raktári jelzet a Cutter-táblából, szerző- és címindex, mint a \"Mentés\" után. A rekordok\n"
        "      néhány ezrenként egy-egy tranzakcióban kerülnek be.\n"
        "      A hibás rekordok kimaradnak (a hibakimeneten a helyük és az okuk), ahogy azok is, amelyeknek\n"
        "      az ISBN-je már szerepel a katalógusban. A végén: beolvasott, felvett és kihagyott rekordok.\n"
        "\n"
        "  --dry-run            nem ír semmit (adatbázis sem kell hozzá): beolvassa és átalakítja a\n"
        "                       rekordokat, és mindegyiket kiírja olvasható sorformátumban (mező, indikátorok,\n"
        "                       almezők), ahogy a \"yaz-marcdump -o line\"; az összesítés a hibakimenetre megy\n"
        "  --allow-duplicates   a katalógusban már meglévő ISBN-ű rekordokat is felveszi\n"
        "  --librarian <név>    a rekordok rögzítőjeként beírt név (alapból \"Import\")");
}

// Unlike out, it adds no newline and does not flush. The caller flushes after each file.
void writeRaw(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// In a dry run nothing is written, so the middle count reads "felvehető" instead of "felvéve". For
// example, read 1200, imported 1180 and skipped 20 give "1200 rekord beolvasva, 1180 felvehető, 20
// kihagyva."
QString summary(const marcimport::Counts& counts, bool dryRun)
{
    return QStringLiteral("%1 rekord beolvasva, %2 %3, %4 kihagyva.")
        .arg(counts.read)
        .arg(counts.imported)
        .arg(dryRun ? QStringLiteral("felvehető") : QStringLiteral("felvéve"))
        .arg(counts.skipped);
}

// Options and file existence are checked before the database is opened. The library is opened only
// for a real import, then the callbacks are attached and the files are imported in order. After
// that, title keys are filled if anything was imported. Returns Done, or Failed when any file
// reported an error or a DbError stopped the run.
int run(const JobArguments& job)
{
    const Options options = parseOptions(job.arguments,
        { QStringLiteral("--dry-run"), QStringLiteral("--allow-duplicates") }, { QStringLiteral("--librarian") });
    if (!options.error.isEmpty())
        return wrongUsage(options.error, help());
    if (options.words.isEmpty())
        return wrongUsage(QStringLiteral("Adja meg a betöltendő MARC fájlokat."), help());
    // All files are checked before anything is read, so one mistyped path stops the job with no
    // record taken.
    for (const QString& file : options.words) {
        if (!QFileInfo(file).isFile()) {
            err(QStringLiteral("Nincs ilyen fájl: %1").arg(QDir::toNativeSeparators(file)));
            return Failed;
        }
    }
    marcimport::Options importOptions;
    importOptions.dryRun = options.has(QStringLiteral("--dry-run"));
    importOptions.allowDuplicates = options.has(QStringLiteral("--allow-duplicates"));
    // In a dry run the records go to stdout; everything else to stderr, so stdout can be
    // compared with other MARC tools' output.
    auto report = importOptions.dryRun ? err : out;

    db::Connection connection;
    // Empty in a dry run. The session is built only after the database is open, because it reads
    // the library code from the connection.
    std::optional<catalogue::book::Session> session;
    if (!importOptions.dryRun) {
        QString error;
        if (!openLibrary(connection, job.folders(), &error)) {
            err(error);
            return Failed;
        }
        // Without --librarian, records are entered as written by "Import".
        const QString librarian = options.values.value(QStringLiteral("--librarian"), QStringLiteral("Import"));
        session.emplace(catalogue::book::Session { connection, QStringLiteral("Könyv"), librarian, QDate::currentDate(),
            catalogue::book::readOwnLibraryCode(connection) });
    }

    ProgressLine line;
    marcimport::BatchImport batch(session, importOptions);
    // The progress line is cleared first, so the problem starts on its own line instead of after
    // the progress text.
    batch.onProblem = [&line](const QString& problem) {
        line.finish();
        err(problem);
    };
    QString pending;
    if (importOptions.dryRun) {
        // Dry-run text is gathered and written in chunks once it passes 64 Ki UTF-16 units
        // (65536), and after each file, not once per record.
        batch.onRecord = [&pending](const QString& text) {
            pending += text;
            if (pending.size() > 64 * 1024) {
                writeRaw(pending);
                pending.clear();
            }
        };
    }
    int lastShown = 0;
    // Shown only after at least 500 more records since the last display. For example, 499 is not
    // shown, 500 is, and the next one comes at 1000 or later. ProgressLine also limits redraws to
    // one per 200 ms.
    batch.onProgress = [&](const marcimport::Counts& counts) {
        if (counts.read - lastShown >= 500) {
            lastShown = counts.read;
            line.show(QStringLiteral("%1 rekord beolvasva, %2 %3...")
                          .arg(counts.read)
                          .arg(counts.imported)
                          .arg(importOptions.dryRun ? QStringLiteral("felvehető") : QStringLiteral("felvéve")));
        }
    };

    // A file's own error marks the job Failed but moves on to the next file. A DbError stops all
    // files.
    int status = Done;
    try {
        for (const QString& file : options.words) {
            QString error;
            const marcimport::Counts counts = batch.importFile(file, &error);
            // The file's remaining dry-run records are written and flushed before its summary, so
            // the records come before the totals on the screen.
            writeRaw(pending);
            pending.clear();
            std::fflush(stdout);
            line.finish();
            if (!error.isEmpty()) {
                err(error);
                status = Failed;
                continue;
            }
            // A per-file summary only when there are several files; the total after the loop is
            // printed either way.
            if (options.words.size() > 1)
                report(QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), summary(counts, importOptions.dryRun)));
        }
        // The new records' title keys, so that the first language search after the import does not
        // write them all.
        if (!importOptions.dryRun && batch.total().imported > 0) {
            line.show(QStringLiteral("A címek rendezőkulcsainak írása..."));
            try {
                retrieval::fillTitleKeys(connection);
            } catch (const db::DbError&) {
                // Not written now (another workstation writing them): the first search writes them.
            }
            line.finish();
        }
    } catch (const db::DbError& e) {
        // Records already gathered are still written, and the totals so far are reported, before
        // the job returns Failed.
        writeRaw(pending);
        std::fflush(stdout);
        line.finish();
        err(e.message());
        report(QStringLiteral("Összesen: %1").arg(summary(batch.total(), importOptions.dryRun)));
        return Failed;
    }
    report(QStringLiteral("Összesen: %1").arg(summary(batch.total(), importOptions.dryRun)));
    return status;
}

} // namespace

// The list entry: the name matched by runJob, the line for the overall help, the help text and
// run.
Job importJob()
{
    return { QStringLiteral("import"), QStringLiteral("MARC fájlok rekordjainak felvétele a katalógusba (\"Könyv\")"),
        help(), run };
}

} // namespace zentar::app::jobs

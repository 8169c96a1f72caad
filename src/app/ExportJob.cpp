// "zentar export": the four export files of the catalogue, as the book window's "Export" writes them.
#include "app/JobList.h"
#include "catalogue/CatalogueExport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace zentar::app::jobs {

namespace {

QString help()
{
    // The same text is shown on wrong usage and serves as the job's help.
    return QStringLiteral("Használat:\n"
                          "  zentar export [MAPPA]\n"
                          "      A katalógus exportja (mint a könyv katalogizálás \"Export\" gombja): a konyv.txt,\n"
                          "      kpld.txt, kszerzo.txt és kcim.txt fájl (Windows-1250, CR LF) a megadott mappába,\n"
                          "      alapból a munkamappába. A korábbi fájlokat csak a teljes, sikeres export váltja fel.");
}

int run(const JobArguments& job)
{
    const Options options = parseOptions(job.arguments, {}, {});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, help());
    if (options.words.size() > 1)
        return wrongUsage(QStringLiteral("Csak egy mappa adható meg."), help());
    const QString folder
        = options.words.isEmpty() ? job.workFolder : QFileInfo(options.words.first()).absoluteFilePath();
    // The folder is checked before the database is opened.
    if (!QFileInfo(folder).isDir()) {
        err(QStringLiteral("Nincs ilyen mappa: %1").arg(QDir::toNativeSeparators(folder)));
        return Failed;
    }
    db::Connection connection;
    QString error;
    if (!openLibrary(connection, job.folders(), &error)) {
        err(error);
        return Failed;
    }
    ProgressLine progress;
    try {
        const catalogue::catalogueexport::Result result = catalogue::catalogueexport::run(
            connection, folder, QDate::currentDate(), [&progress](int done, int total) {
                progress.show(QStringLiteral("Exportálás: %1 / %2 rekord").arg(done).arg(total));
            });
        progress.finish();
        // A failed export reported in the result and a thrown DbError both end with Failed, after
        // the progress line is finished.
        if (!result.ok) {
            err(result.error);
            return Failed;
        }
        out(catalogue::catalogueexport::doneMessage(folder));
        // The record and copy counts follow the done message.
        out(QStringLiteral("%1 rekord, %2 példány.").arg(result.records).arg(result.copies));
        return Done;
    } catch (const db::DbError& e) {
        progress.finish();
        err(e.message());
        return Failed;
    }
}

} // namespace

Job exportJob()
{
    // The fields are the job name, a one-line description, the help text and the function that
    // runs it.
    return { QStringLiteral("export"),
        QStringLiteral("a katalógus exportja négy szövegfájlba (konyv.txt, kpld.txt, kszerzo.txt, kcim.txt)"), help(),
        run };
}

} // namespace zentar::app::jobs

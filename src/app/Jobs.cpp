/*
 * Chooses between a window start and a job, and runs the job. isJob looks only at argv[1]. runJob
 * finds the job by name in allJobs and gives it the arguments after its name, unless they ask for
 * help. Each help path prints to stdout and returns Done. An unknown job name prints the overall
 * help to stderr and returns WrongUsage.
 */
#include "app/Jobs.h"

#include "app/JobList.h"

#include <cstring>

namespace zentar::app {

namespace {

// The list is built anew on each call, and its order is the order of the job list in overallHelp.
QList<jobs::Job> allJobs()
{
    return { jobs::backupJob(), jobs::restoreJob(), jobs::remindersJob(), jobs::importJob(), jobs::exportJob(),
        jobs::referenceJob() };
}

QString overallHelp()
{
    QString text = QStringLiteral(
        "Használat:\n"
        "  zentar                      a program ablakos indítása\n"
        "  zentar <feladat> [...]      egy feladat elvégzése ablak nélkül (például cron vagy a Windows\n"
        "                              Feladatütemező indítja)\n"
        "  zentar <feladat> --help     a feladat leírása\n"
        "\n"
        "Feladatok:\n");
    for (const jobs::Job& job : allJobs())
        text += QStringLiteral("  %1%2\n").arg(job.name.leftJustified(12), job.summary);
    text += QStringLiteral(
        "\n"
        "Az adatbázis a munkamappa zentar.sys fájljának első sorában megadott adatbázis, ahogy az ablakos\n"
        "programnak (munkamappa: a ZENTAR_HOME változó, ha meg van adva). A beágyazott adatbázist egyszerre\n"
        "egy program nyithatja meg: ha közben a Zentar ablakos része fut ezen a gépen, a feladat ezt jelzi és\n"
        "nem végez semmit.\n"
        "\n"
        "Kilépési kód: 0 kész, 1 hiba (az üzenet a hibakimeneten), 2 hibás használat.");
    return text;
}

bool isHelp(const char* argument)
{
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0
        || std::strcmp(argument, "help") == 0;
}

} // namespace

bool isJob(int argc, char** argv)
{
    if (argc < 2)
        return false;
    // An empty first argument, as in `zentar ""`, also starts the windows.
    const char* first = argv[1];
    // Options of Qt itself ("-platform offscreen", "-style ...") still start the windows; a
    // plain word is a job's name (an unknown one is wrong usage).
    return isHelp(first) || (first[0] != '-' && first[0] != '\0');
}

int runJob(const QStringList& arguments, const QString& workFolder)
{
    const QString name = arguments.value(1);
    // "zentar help reminders" prints that job's help. A missing or unknown job name after help
    // prints the overall help, still with Done.
    if (name == u"--help" || name == u"-h" || name == u"help") {
        // "zentar help <job>" describes that job.
        const QString about = arguments.value(2);
        for (const jobs::Job& job : allJobs()) {
            if (job.name == about) {
                jobs::out(job.help);
                return jobs::Done;
            }
        }
        jobs::out(overallHelp());
        return jobs::Done;
    }
    for (const jobs::Job& job : allJobs()) {
        if (job.name != name)
            continue;
        const QStringList rest = arguments.mid(2);
        // A help option anywhere among the job's arguments, even after "--", prints its help
        // instead of running it.
        if (rest.contains(QStringLiteral("--help")) || rest.contains(QStringLiteral("-h"))) {
            jobs::out(job.help);
            return jobs::Done;
        }
        return job.run(jobs::JobArguments { rest, workFolder });
    }
    // An unknown name prints the problem and the overall help to stderr and exits with 2.
    return jobs::wrongUsage(QStringLiteral("Ismeretlen feladat: %1").arg(name), overallHelp());
}

} // namespace zentar::app

// "zentar reminders": the reminders window's "Lista", " E-mail" and "Bejegyzés" without a window.
#include "app/JobList.h"
#include "circulation/Reminders.h"
#include "platform/Smtp.h"

#include <QDate>

namespace zentar::app::jobs {

namespace {

namespace reminders = circulation::reminders;

// The --record option text repeats the rule that run keeps: with --send, the levels are recorded
// only when every letter went out.
QString help()
{
    return QStringLiteral(
        "Használat:\n"
        "  zentar reminders [--send] [--record] [--department <részleg>]\n"
        "      Kigyűjti a késedelmes olvasókat (mint a Felszólítók ablak \"Lista\" gombja), és kiírja,\n"
        "      hány olvasó kap első, második és harmadik felszólítót.\n"
        "\n"
        "  --send          e-mailben elküldi a három szint felszólítóit (mint az \" E-mail\" gomb); az SMTP\n"
        "                  szerver és a feladó a részleg \"SMTP szerver\" és \"E-mail cím\" adata, a levelek\n"
        "                  szövege a zentar.sys 8-10. sora\n"
        "  --record        bejegyzi a felszólítás szintjét (mint a \"Bejegyzés\" gomb; olvasónként naponta\n"
        "                  legfeljebb egyszer); --send mellett csak akkor, ha minden levél elment\n"
        "  --department <részleg>  a levelek ennek a részlegnek a szerverén és címéről mennek (alapból az\n"
        "                  első részleg, amelynek van SMTP szervere)\n"
        "\n"
        "A szerver felhasználóneve és jelszava, ha kell: ZENTAR_SMTP_USER és ZENTAR_SMTP_PASSWORD.");
}

// Counts the rows of felszolito1 for felsz 0, 1 and 2, shown as the first, second and third
// reminder. For example, five rows with felsz 0 give "1. felszólító: 5 olvasó".
QString levelCounts(db::Connection& db)
{
    QStringList parts;
    for (int level = 0; level < 3; ++level) {
        const int n = db.scalar(QStringLiteral("select count(*) from felszolito1 where felsz = ?"), { level }).toInt();
        parts << QStringLiteral("%1. felszólító: %2 olvasó").arg(level + 1).arg(n);
    }
    return parts.join(QStringLiteral(", "));
}

// Mail settings for the department, letter texts from zentar.sys, the letters, the SMTP connection
// and then the sending, in that order. It returns Failed when the settings are missing, the
// connection fails, or the mailing does not finish, and Done only after a finished mailing.
int sendLetters(db::Connection& db, const JobArguments& job, const QString& department)
{
    QString problem;
    const std::optional<reminders::MailSettings> settings = reminders::mailSettings(db, department, &problem);
    if (!settings) {
        err(problem);
        return Failed;
    }
    const reminders::LetterTexts texts
        = reminders::readLetterTexts(job.folders().workFile(QStringLiteral("zentar.sys")));
    // A missing or damaged zentar.sys is only reported. The letters are still built from what
    // readLetterTexts returned.
    if (!texts.ok)
        err(QStringLiteral("Nincs meg a zentar.sys fájl, vagy sérült!"));
    const QList<reminders::Letter> letters = reminders::letters(db, texts);
    platform::smtp::Client client({ settings->url, settings->user, settings->password });
    QString error;
    // A failed connection happens before any letter is sent, which the message states.
    if (!client.connect(&error)) {
        err(QStringLiteral("Nem sikerült csatlakozni az SMTP szerverhez (%1).\n%2\nEgyetlen felszólító sem ment el.")
                .arg(settings->server, error));
        return Failed;
    }
    ProgressLine line;
    reminders::Progress progress;
    progress.status = [&line](const QString& text) { line.show(text); };
    const reminders::Mailing mailing = reminders::send(client, *settings, letters, progress);
    // The connection is closed before the result is judged, whether or not every letter went out.
    client.disconnect();
    line.finish();
    // An unfinished mailing's message goes to stderr with Failed. A finished one goes to stdout.
    if (!mailing.finished) {
        err(reminders::mailingMessage(mailing));
        return Failed;
    }
    out(reminders::mailingMessage(mailing));
    return Done;
}

// The library is opened and the overdue readers are collected every time. After that the letters
// are sent if --send was given, then the levels are raised if --record was given, in that order.
int run(const JobArguments& job)
{
    const Options options = parseOptions(
        job.arguments, { QStringLiteral("--send"), QStringLiteral("--record") }, { QStringLiteral("--department") });
    if (!options.error.isEmpty())
        return wrongUsage(options.error, help());
    // The job takes no plain words; only the first extra one is named.
    if (!options.words.isEmpty())
        return wrongUsage(QStringLiteral("Fölösleges argumentum: %1").arg(options.words.first()), help());
    db::Connection connection;
    QString error;
    if (!openLibrary(connection, job.folders(), &error)) {
        err(error);
        return Failed;
    }
    // The date is taken once, so collecting and raising use the same day even if the job runs past
    // midnight.
    const QDate today = QDate::currentDate();
    try {
        ProgressLine line;
        reminders::Progress progress;
        progress.status = [&line](const QString& text) { line.show(text); };
        // Collecting runs even without --send or --record, so the plain job only prints the
        // counts.
        const reminders::Collection collection = reminders::collect(connection, today, progress);
        line.finish();
        out(QStringLiteral("Felszólítók kigyűjtése megtörtént: %1 olvasó, %2 késedelmes dokumentum (%3).")
                .arg(collection.readers)
                .arg(collection.documents)
                .arg(levelCounts(connection)));
        // The codes are reported, but the job still continues.
        if (!collection.unknownCodes.isEmpty())
            err(QStringLiteral("Hibás vonalkódok (nincs ilyen olvasó): %1")
                    .arg(collection.unknownCodes.join(QStringLiteral(", "))));
        if (options.has(QStringLiteral("--send"))) {
            const int sent = sendLetters(connection, job, options.values.value(QStringLiteral("--department")));
            // Returning here skips --record, so levels are never raised after a failed mailing.
            if (sent != Done) {
                if (options.has(QStringLiteral("--record")))
                    err(QStringLiteral("A felszólítás szintjét nem jegyeztem be, mert nem ment el minden levél."));
                return sent;
            }
        }
        // Without --send, --record raises the levels right after collecting.
        if (options.has(QStringLiteral("--record"))) {
            const reminders::Raise raise = reminders::raiseLevels(connection, today, progress);
            line.finish();
            out(reminders::raiseMessage(raise));
        }
        return Done;
    } catch (const db::DbError& e) {
        err(e.message());
        return Failed;
    }
}

} // namespace

// The job is run as "reminders", so that name is what runJob matches.
Job remindersJob()
{
    return { QStringLiteral("reminders"),
        QStringLiteral("késedelmes olvasók kigyűjtése, felszólítók e-mailben (--send), szintek bejegyzése (--record)"),
        help(), run };
}

} // namespace zentar::app::jobs

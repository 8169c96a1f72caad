#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace zentar::platform::smtp {
class Client;
}

// Reminders stated without widgets: collecting the overdue readers into the work tables
// felszolito1 / felszolito2, the lists of the three reminder levels, the readers to hand over,
// raising the reminder levels, and the reminder letters sent by e-mail. The reminders window
// and the command line call the same functions.
namespace zentar::circulation::reminders {

// Progress of a long operation: a status text (may be called very often) and a count.
struct Progress {
    std::function<void(const QString&)> status;
    std::function<void(int)> count;

    void say(const QString& text) const
    {
        if (status)
            status(text);
    }
    void counted(int n) const
    {
        if (count)
            count(n);
    }
};

// ---- "Lista": collecting ----------------------------------------------------------------

struct Collection {
    int readerCodes = 0; // distinct reader codes of the loans due before today
    int readers = 0; // felszolito1 rows written
    int documents = 0; // felszolito2 rows written
    QStringList unknownCodes; // reader codes of overdue loans that no reader has
};

// Empties both work tables and collects, in one transaction, every reader with a loan due before
// `today` (readers whose fkap is 'n' excepted): one felszolito1 row per reader (key from 1, the
// reader's level, 0 when unset or negative), one felszolito2 row per late loan numbered from 1
// in author order. A failure leaves the previous collection as it was.
Collection collect(db::Connection& db, const QDate& today, const Progress& progress = {});

// The address of a reader as the letters show it: "<allirsz> <allvaros>, <allcim>" with the
// absent parts left out.
QString address(const QString& postalCode, const QString& town, const QString& street);

// ---- "1." / "2." / "3.": the lists --------------------------------------------------------

// The lines of a list: level 0 is "1. Felszólítók:" (the readers due the first reminder), 1 the
// second, 2 the third. Per reader a line with one blank, the name and address, then one line per
// document ("   author: title").
QStringList levelList(db::Connection& db, int level);
// "Első felszólítók listája rendben." / "Második ..." / "Harmadik ..."
QString levelListDone(int level);

// ---- "Régi késedelmes" --------------------------------------------------------------------

// "Végrehajtónak átadandók listája": the readers past the third reminder with their loans.
QStringList handOverList(db::Connection& db, const Progress& progress = {});

// ---- "Bejegyzés": raising the levels ------------------------------------------------------

struct Raise {
    int changed = 0; // readers whose level was raised
    QStringList unknownCodes; // reader codes of overdue loans that no reader has
};

// The level a reader moves to: unset, negative or 0 → 1; 1 → 2 when the oldest late document was
// due more than 28 days before today; 2 → 3 past 56 days; 3 stays.
int nextLevel(const QVariant& level, const QDate& oldestDue, const QDate& today);

// Raises the level of every reader with a loan due before `today`, in one transaction. A reader
// already raised today (olvaso.felszdatum) is left alone, so pressing again raises nobody.
Raise raiseLevels(db::Connection& db, const QDate& today, const Progress& progress = {});
// "<changed> db késedelmi kód bejegyzése megtörtént.  <bad> db hibás adat javításra került."
QString raiseMessage(const Raise& raise);

// ---- " E-mail": the letters ---------------------------------------------------------------

// Lines 8, 9 and 10 of "zentar.sys": the text of the first, second and third reminder.
struct LetterTexts {
    std::array<QString, 3> texts;
    bool ok = false; // false: the file is missing or unreadable (texts empty)
};
LetterTexts readLetterTexts(const QString& sysFile);

// Where the letters go from: the login department's SMTP server and sender, else those of the
// first department that has a server. `problem` names what is missing and where to set it.
struct MailSettings {
    QString department;
    QString server; // as written in the department's row
    QString url; // the server as an smtp:// or smtps:// URL
    QString sender;
    QString senderName; // the library's name, when set
    QString user; // from the environment: ZENTAR_SMTP_USER / ZENTAR_SMTP_PASSWORD
    QString password;
};
std::optional<MailSettings> mailSettings(db::Connection& db, const QString& department, QString* problem);

struct Letter {
    int level = 0; // 0: first reminder
    QString name;
    QString address;
    QString subject; // "1. Felszólító" ...
    QString body; // the level's text, two empty lines, the late documents
};
// One letter per reader of the last collection with an e-mail address, level by level (0, 1, 2)
// and in collection order.
QList<Letter> letters(db::Connection& db, const LetterTexts& texts);

struct Mailing {
    int sent = 0;
    QStringList sentTo; // "name <address>" of every letter the server accepted
    QStringList skipped; // "name: text" of readers whose e-mail field holds no address
    QString failedTo; // the address the server refused, empty when nothing failed
    QString error; // the server's answer
    bool finished = false; // every letter handed over
};

// Sends the letters one by one through a connected client; stops at the first failure.
// `progress.status` hears "Felszólító küldése: <address>", `progress.count` the running count.
Mailing send(platform::smtp::Client& client, const MailSettings& settings, const QList<Letter>& letters,
    const Progress& progress = {});

// What the librarian is told at the end: on success "Felszólítók elküldése sikeresen
// megtörtént!" with the count and the skipped readers; after a failure the address it failed on,
// the server's answer and the letters that did go out.
QString mailingMessage(const Mailing& mailing);

} // namespace zentar::circulation::reminders

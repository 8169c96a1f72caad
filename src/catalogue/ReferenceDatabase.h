#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The reference book database "ZENTARAB8.FDB" that comes with the program: table `zentar`, one
// complete bibliographic record per book (the columns of konyv that describe a book), found by
// its ISBN through table `zentarisbn` (the normalised form of every ISBN of the record). It is
// built from MARC files with the HUNMARC import's field rules and only read by the ISBN import.
namespace zentar::catalogue::reference {

inline QString fileName()
{
    return QStringLiteral("ZENTARAB8.FDB");
}

// The columns of table zentar, in order.
QStringList columns();

// Where the reference database is: the second line of "zentar.sys" in the working folder when
// it is not empty, else "ZENTARAB8.FDB" beside the library database (the same folder, or the
// same server folder for a "host:/path" database).
QString databasePath(const QString& workFolder, const QString& libraryDatabasePath);
// The connection settings of the reference database: its path with the library connection's
// user and password.
db::ConnectionSettings settingsFor(const QString& workFolder, const db::ConnectionSettings& library);

// An ISBN as compared: hyphens, blanks and a leading "ISBN" ignored, an ISBN-10 turned into its
// ISBN-13 ("963-07-1234-5" and "978-963-07-1234-1" give the same key); what follows the number
// ("(kötött)", ": 2500 Ft") is left out. Text that holds no ISBN gives its digits (possibly none).
QString isbnKey(const QString& isbn);

// The message when the reference database is not there.
QString missingMessage(const QString& path);

// The reference database opened for reading.
class ReferenceDatabase {
public:
    // Throws db::DbError with missingMessage() when a local file is not there, or with the
    // engine's message when it cannot be opened.
    explicit ReferenceDatabase(const db::ConnectionSettings& settings);

    const QString& path() const { return path_; }
    // The row (zentar columns by lower-case name) of the book with this ISBN; the newest one when
    // several share it. Nothing when the ISBN is unknown or holds no number.
    std::optional<QVariantMap> findByIsbn(const QString& isbn);

private:
    QString path_;
    db::Connection db_;
};

// What building the reference database did.
struct BuildReport {
    int files = 0; // MARC files read
    int records = 0; // records read
    int written = 0; // rows written
    int replaced = 0; // rows removed because a newer record has the same ISBN
    int withoutIsbn = 0; // records without an ISBN (not taken)
    QStringList problems; // Hungarian lines: unreadable files, skipped records, shortened fields
};

// Fills the reference database at `settings` (a local file is created when missing) from MARC
// files: one row per record with an ISBN, its fields set by the HUNMARC import's rules; a row
// already holding one of the record's ISBNs is replaced. A text longer than its column is
// shortened and named in the report. Each file is one transaction. `status` hears a line per
// file. Throws db::DbError when the database cannot be created, opened or written.
BuildReport build(const db::ConnectionSettings& settings, const QStringList& marcFiles,
    const std::function<void(const QString&)>& status = {});

// The MARC files among `paths`: files as given, folders by their *.mrc, *.marc and *.iso files
// (not their subfolders), in name order.
QStringList marcFilesIn(const QStringList& paths);

} // namespace zentar::catalogue::reference

#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// "Export" of the book window: the whole general catalogue (every document type) written into
// four text files for another system or an online catalogue — "konyv.txt" (the records),
// "kszerzo.txt" (their author forms), "kcim.txt" (their titles) and "kpld.txt" (the copies).
// Windows-1250, CR LF, each file replaced on every run. No widgets: the window and the command
// line call the same code.
namespace zentar::catalogue::catalogueexport {

// The four files in the order the closing message names them.
QStringList fileNames(); // konyv.txt, kpld.txt, kszerzo.txt, kcim.txt

QString startMessage();
// "Az exportálás a <folder>/ "konyv.txt","kpld.txt","kszerzo.txt","kcim.txt" fájlokba befejeződött!"
QString doneMessage(const QString& folder);

// konyv.txt line 1: "v3.0 ", the library code (at most 11 characters), " " and the date.
QString firstLine(const QString& libraryCode, const QDate& today);
// konyv.txt line 2: the 32 field names, each followed by "|".
QString fieldNamesLine();
// kpld.txt line 1.
QString copiesHeader();

// The konyv columns of a record line, in the order of fieldNamesLine().
QStringList recordFields();
// The kpld columns of a copy line.
QStringList copyFields();

// One line of each file for a record (konyv columns by lower-case name) or a copy (kpld columns).
QString recordLine(const QVariantMap& record);
QString authorLine(const QVariantMap& record);
QString titleLine(const QVariantMap& record);
QString copyLine(const QVariantMap& copy);

// The "#"-separated entries of a field joined by ". — " (empty entries left out).
QString joinedEntries(const QString& field);
// A price in the general number format with a decimal comma ("1500", "12,5"); empty when not
// greater than 0.
QString priceText(const QVariant& value);

struct Result {
    bool ok = false;
    QString error; // Hungarian message naming the file when !ok
    int records = 0;
    int copies = 0;
};

// Writes the four files into `folder`: every record in key order, whatever its key, with its
// copies. Records and copies are each read with one statement. The files are written under
// temporary names and renamed only after all four have been written, so a failed export never
// leaves half a file under a real name. `progress(done, total)` hears the records written.
// Throws db::DbError when reading fails (no file is then replaced).
Result run(db::Connection& db, const QString& folder, const QDate& today,
    const std::function<void(int done, int total)>& progress = {});

} // namespace zentar::catalogue::catalogueexport

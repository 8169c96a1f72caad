#pragma once

#include "catalogue/BookSession.h"
#include "catalogue/Cutter.h"
#include "catalogue/MarcReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace zentar::db {
class RowSet;
class Transaction;
} // namespace zentar::db

// Loading whole MARC (ISO 2709) files as new catalogue records of type "Könyv", without a window:
// each record goes through the HUNMARC import's field table, gets its shelf mark from the Cutter
// table and is saved by the book window's record save with its author and title index rows.
namespace zentar::catalogue::marcimport {

// One record in the readable line format of "yaz-marcdump -o line": the leader on a line of its
// own, then one line per field — a control field as "001 u27", a data field as its tag, a blank,
// its two indicators, a blank and its subfields as "$a text" separated by blanks — and an empty
// line after the record. Text is the decoded Unicode of the record.
QString lineFormat(const marc::Record& record);

// The new record a MARC record makes: the field table laid over a new record (language "magyar",
// currency ",-Ft"), the price as its number.
QVariantMap convert(const marc::Record& record);

struct Options {
    bool allowDuplicates = false; // import records whose ISBN the catalogue already holds
    bool dryRun = false; // read and convert only: nothing is written, no database is needed
    int batchSize = 2000; // records per transaction
};

struct Counts {
    int read = 0; // records found in the file, readable or not
    int imported = 0; // saved (in a dry run: would be saved)
    int skipped = 0; // unreadable, without title, duplicate ISBN, refused by the database
};

// Imports file after file. In a dry run `session` may be absent.
class BatchImport {
public:
    BatchImport(std::optional<book::Session> session, Options options);
    ~BatchImport();
    BatchImport(const BatchImport&) = delete;
    BatchImport& operator=(const BatchImport&) = delete;

    // A skipped record or a shortened field: "<file>: 3. rekord (472. bájt): <reason>".
    std::function<void(const QString&)> onProblem;
    // Dry run: the line format of every readable record, in file order.
    std::function<void(const QString&)> onRecord;
    // After every record: the counts of the whole run so far.
    std::function<void(const Counts&)> onProgress;

    // Reads every record of the file at `path`, saving the records in transactions of
    // `batchSize`. Returns this file's counts; `error` gets a Hungarian message when the file
    // cannot be read or holds no readable MARC record at all. Throws db::DbError when a
    // transaction cannot be committed (its records are then not saved; earlier batches stay).
    Counts importFile(const QString& path, QString* error);

    const Counts& total() const { return total_; }

private:
    void handle(const QString& file, marc::Record&& record, Counts& counts);
    void skip(const QString& file, int number, qsizetype offset, const QString& reason, Counts& counts);
    void loadCatalogueIsbns();
    void commitBatch();

    std::optional<book::Session> session_;
    Options options_;
    Counts total_;
    QHash<QString, int> isbns_; // normalised ISBN → record key, of the catalogue and this run
    bool isbnsLoaded_ = false;
    std::unique_ptr<db::Transaction> batch_;
    std::unique_ptr<db::RowSet> records_;
    int inBatch_ = 0;
    std::optional<cutter::LetterCodes> letterCodes_; // read once: the import does not change them
};

} // namespace zentar::catalogue::marcimport

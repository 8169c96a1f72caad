/*
 * Turns MARC records into new book rows and saves them in batched transactions. importFile maps or
 * reads a file, lets forEachRecord split it, and passes each readable record to handle. handle
 * converts the record through the HUNMARC field table, turns away records without a title and ISBN
 * duplicates, shortens over-long text, fills the shelf mark and saves through a shared row set
 * inside the open transaction. The ISBN table, the letter codes and the total counts last across
 * files, so a duplicate within one run is caught too. A batch is committed when batchSize records
 * are saved and again at the end of every file.
 */
#include "catalogue/MarcBatchImport.h"

#include "catalogue/BookRecords.h"
#include "catalogue/CodeLists.h"
#include "catalogue/Cutter.h"
#include "catalogue/HunmarcImport.h"
#include "catalogue/ReferenceDatabase.h"
#include "db/RowSet.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zentar::catalogue::marcimport {

QString lineFormat(const marc::Record& record)
{
    // The length first, then the characters written straight into the string: a record has a
    // few hundred of them, and appending one at a time cost more than reading the record.
    qsizetype length = record.leader.size() + 2;
    for (const marc::Field& field : record.fields) {
        // A 3-character tag costs 3 + 2 + 3 = 8 characters for a control field holding "u27" (tag,
        // blank, data, newline) and 3 + 2 + 2 = 7 for a data field (tag, blank, two indicators,
        // newline); each subfield then adds 4 for blank, "$", code and blank, plus its value.
        length += field.tag.size() + 2 + (field.isControl() ? field.data.size() : 2);
        if (!field.isControl())
            for (const marc::Subfield& subfield : field.subfields)
                length += 4 + subfield.value.size();
    }
    // The count must equal what the writes below produce: the string is allocated uninitialized
    // and filled through a raw pointer, so every character written here needs its share in the
    // count above.
    QString text(length, Qt::Uninitialized);
    char16_t* w = reinterpret_cast<char16_t*>(text.data());
    const auto put = [&w](const QString& part) {
        std::copy_n(reinterpret_cast<const char16_t*>(part.constData()), part.size(), w);
        w += part.size();
    };
    // Leader and indicator bytes pass through uchar, so a byte above 0x7F becomes U+0080..U+00FF
    // and not a sign-extended value.
    for (const char c : record.leader)
        *w++ = char16_t(uchar(c));
    *w++ = u'\n';
    for (const marc::Field& field : record.fields) {
        put(field.tag);
        *w++ = u' ';
        if (field.isControl()) {
            put(field.data);
        } else {
            *w++ = char16_t(uchar(field.ind1));
            *w++ = char16_t(uchar(field.ind2));
            for (const marc::Subfield& subfield : field.subfields) {
                *w++ = u' ';
                *w++ = u'$';
                *w++ = char16_t(uchar(subfield.code));
                *w++ = u' ';
                put(subfield.value);
            }
        }
        *w++ = u'\n';
    }
    *w++ = u'\n';
    return text;
}

namespace {

// The screen fields the HUNMARC field table makes of a record, over what a new record of the book
// window holds before the import lays the record over it.
hunmarc::Values fieldValues(const marc::Record& record)
{
    hunmarc::Values values;
    // Inserted before apply runs, so this is what remains under the key when apply writes no
    // language.
    values.insert(QStringLiteral("nyelv"), codes::DefaultLanguage);
    hunmarc::apply(record, values);
    return values;
}

// The record's columns: the fields that have a value, the price as a number.
QVariantMap rowOf(const hunmarc::Values& values)
{
    QVariantMap row;
    // The default currency is inserted first, so a non-empty currency from the record replaces it.
    row.insert(QStringLiteral("pnem"), codes::DefaultBookCurrency);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // Example: "2500" becomes the number 2500; "0", a negative price or text that is not a
        // number leaves the column out of the row.
        if (it.key() == u"ar") {
            bool ok = false;
            const double price = it.value().toDouble(&ok);
            if (ok && price > 0)
                row.insert(it.key(), price);
        } else {
            row.insert(it.key(), it.value());
        }
    }
    return row;
}

} // namespace

// The same conversion handle starts from, without the title check, duplicate check, shortening or
// shelf mark.
QVariantMap convert(const marc::Record& record)
{
    return rowOf(fieldValues(record));
}

BatchImport::BatchImport(std::optional<book::Session> session, Options options)
    : session_(std::move(session))
    , options_(options)
{
    // A batchSize below 1 is treated as 1: each saved record is then committed on its own.
    if (options_.batchSize < 1)
        options_.batchSize = 1;
    // Every record runs the same statements: prepared once per batch instead of once per record.
    if (session_)
        session_->db.setReuseStatements(true);
}

BatchImport::~BatchImport()
{
    // An import left by an exception rolls its unfinished batch back.
    records_.reset();
    // The transaction goes after the row set that wrote inside it, the same order commitBatch
    // keeps.
    batch_.reset();
    if (session_)
        session_->db.setReuseStatements(false);
}

void BatchImport::skip(const QString& file, int number, qsizetype offset, const QString& reason, Counts& counts)
{
    // Each skip counts once in the file's counts and once in the run total; the report is sent
    // only when onProblem is set.
    ++counts.skipped;
    ++total_.skipped;
    if (onProblem)
        onProblem(QStringLiteral("%1: %2. rekord (%3. bájt): %4").arg(file).arg(number).arg(offset).arg(reason));
}

void BatchImport::loadCatalogueIsbns()
{
    // Runs at most once per import and never without a session. Rows come in id order and only the
    // first id is kept for a key, so an ISBN held by several records maps to the lowest id; an
    // ISBN whose key is empty is not stored.
    if (isbnsLoaded_ || !session_)
        return;
    isbnsLoaded_ = true;
    for (const QVariantMap& row : session_->db.rows(
             QStringLiteral("select id, isbn from konyv where isbn is not null and isbn <> '' order by id"))) {
        const QString key = reference::isbnKey(row.value(QStringLiteral("isbn")).toString());
        if (!key.isEmpty() && !isbns_.contains(key))
            isbns_.insert(key, row.value(QStringLiteral("id")).toInt());
    }
}

void BatchImport::commitBatch()
{
    if (!batch_)
        return;
    // The row set is released before the commit, and inBatch_ is zeroed before it too, so a failed
    // commit leaves no count of a batch that no longer exists.
    records_.reset();
    const int saved = inBatch_;
    inBatch_ = 0;
    try {
        batch_->commit();
        batch_.reset();
    } catch (const db::DbError& e) {
        batch_.reset();
        // Only the run total is corrected: with 2000 records in the failed batch, 2000 move from
        // imported to skipped. This file's Counts, held by importFile, are not touched here.
        total_.imported -= saved;
        total_.skipped += saved;
        throw db::DbError(QStringLiteral("Az utolsó %1 rekord mentése nem sikerült, ezek nem kerültek be: %2")
                              .arg(saved)
                              .arg(e.message()));
    }
}

void BatchImport::handle(const QString& file, marc::Record&& record, Counts& counts)
{
    // Every readable record is reported in line format when onRecord is set, before any check.
    // From here on, each path counts the record exactly once, either as imported or as skipped.
    if (onRecord)
        onRecord(lineFormat(record));
    const hunmarc::Values values = fieldValues(record);
    const QString title = values.value(QStringLiteral("fc")).trimmed();
    if (title.isEmpty()) {
        skip(file, record.number, record.offset,
            QStringLiteral("nincs főcíme (245 $a): %1").arg(book::BookRecords::titleRequiredMessage()), counts);
        return;
    }
    // Without a session nothing is written even outside a dry run: a record with a title counts as
    // imported.
    if (options_.dryRun || !session_) {
        ++counts.imported;
        ++total_.imported;
        return;
    }
    QVariantMap row = rowOf(values);

    db::Connection& db = session_->db;
    const QString isbnKey = reference::isbnKey(row.value(QStringLiteral("isbn")).toString());
    // isbns_ holds the catalogue's ISBNs loaded at the start and those saved earlier in this run,
    // so both kinds of duplicate are caught.
    if (!options_.allowDuplicates && !isbnKey.isEmpty()) {
        const auto held = isbns_.constFind(isbnKey);
        if (held != isbns_.cend()) {
            skip(file, record.number, record.offset,
                QStringLiteral("az ISBN (%1) már szerepel a katalógusban (rekord azonosító: %2)")
                    .arg(row.value(QStringLiteral("isbn")).toString())
                    .arg(held.value()),
                counts);
            return;
        }
    }
    // Text longer than its column is shortened, as the window's fields take only what fits, and named.
    for (auto it = row.begin(); it != row.end(); ++it) {
        // Only string values are checked; the price is stored as a number and passes by unchanged.
        if (it.value().typeId() != QMetaType::QString)
            continue;
        const std::optional<db::ColumnType> type = db.columnType(QStringLiteral("konyv"), it.key());
        const QString text = it.value().toString();
        // Example: a text column of length 100 and a 130-character value keep the first 100
        // characters, and the last 30 are named in the report.
        if (type && type->kind == db::ColumnType::Kind::Text && type->length > 0 && text.size() > type->length) {
            if (onProblem)
                onProblem(QStringLiteral("%1: %2. rekord (%3. bájt): a(z) %4 mező legfeljebb %5 karakter, a vége nem "
                                         "fért el: „%6”")
                              .arg(file)
                              .arg(record.number)
                              .arg(record.offset)
                              .arg(it.key())
                              .arg(type->length)
                              .arg(text.mid(type->length)));
            it.value() = text.left(type->length);
        }
    }

    // The transaction is opened only when a record is about to be saved, so a batch that only
    // skips records never opens one and commitBatch returns at once.
    if (!batch_)
        batch_ = std::make_unique<db::Transaction>(db);
    if (!records_) {
        // The select matches no row, so the row set holds only the records appended during this
        // batch; it stays open across records until commitBatch releases it.
        records_ = std::make_unique<db::RowSet>(db);
        book::setRecordStatements(*records_);
        records_->setSelect(QStringLiteral("select * from konyv where 1 = 0"));
        records_->open();
    }
    try {
        records_->append();
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            records_->setValue(it.key(), it.value());
        // The shelf mark, as the window's import fills it after laying the record over the fields.
        if (!letterCodes_)
            letterCodes_ = cutter::readLetterCodes(db);
        // The letter codes are read on the first save and kept for the whole run. When the lookup
        // gives no mark, raktj keeps whatever the converted row already set.
        const auto mark = cutter::codedLookup(db, row.value(QStringLiteral("szerzo")).toString(), title, *letterCodes_);
        if (mark)
            records_->setValue(QStringLiteral("raktj"), mark->toUpper());
        // An empty result means the record was saved; any other text is the reason it was refused,
        // and cancel drops the appended row before the skip.
        const QString refused = book::BookRecords(*session_).save(*records_);
        if (!refused.isEmpty()) {
            records_->cancel();
            skip(file, record.number, record.offset, refused, counts);
            return;
        }
    } catch (const db::DbError& e) {
        // The record's own savepoint is rolled back; the batch goes on.
        records_->cancel();
        skip(file, record.number, record.offset, e.message(), counts);
        return;
    }
    // The key is added only after a successful save, with the id the saved row now carries, so a
    // later record with the same ISBN in this run is skipped.
    if (!isbnKey.isEmpty() && !isbns_.contains(isbnKey))
        isbns_.insert(isbnKey, records_->value(QStringLiteral("id")).toInt());
    ++counts.imported;
    ++total_.imported;
    // A full batch is committed here; a DbError from the commit propagates out of importFile.
    if (++inBatch_ >= options_.batchSize)
        commitBatch();
}

Counts BatchImport::importFile(const QString& path, QString* error)
{
    Counts counts;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("A(z) %1 fájl nem nyitható meg: %2").arg(path, file.errorString());
        return counts;
    }
    QByteArray whole;
    QByteArrayView data;
    // An empty file is neither mapped nor read: data stays empty and forEachRecord finds no
    // record.
    if (file.size() > 0) {
        // Mapped rather than read: a file of a hundred thousand records is not copied into memory.
        if (uchar* mapped = file.map(0, file.size()))
            data = QByteArrayView(reinterpret_cast<const char*>(mapped), file.size());
        else {
            // When mapping fails, the whole file is read into memory instead, and data then views
            // that copy.
            whole = file.readAll();
            if (file.error() != QFileDevice::NoError) {
                *error = QStringLiteral("A(z) %1 fájl nem olvasható: %2").arg(path, file.errorString());
                return counts;
            }
            data = whole;
        }
    }
    // A dry run never loads the catalogue's ISBNs; it also never reaches the duplicate check in
    // handle.
    if (!options_.dryRun)
        loadCatalogueIsbns();

    int readable = 0;
    marc::forEachRecord(
        data,
        [&](marc::Record&& record) {
            ++counts.read;
            ++total_.read;
            // readable counts records that parsed, including ones handle later skips; unreadable
            // records go to the second callback.
            ++readable;
            handle(name, std::move(record), counts);
            if (onProgress)
                onProgress(total_);
            // Returning true keeps forEachRecord reading to the end of the data.
            return true;
        },
        [&](const marc::Skipped& skipped) {
            ++counts.read;
            ++total_.read;
            skip(name, skipped.number, skipped.offset, skipped.reason, counts);
            if (onProgress)
                onProgress(total_);
        });
    // Each file ends with a commit, so its saved records are in the database before importFile
    // returns.
    commitBatch();
    // error is set only in these two cases. Example: a file of three broken records gives read 3,
    // readable 0 and the second message; an empty or filler-only file gives read 0 and the first.
    if (readable == 0)
        *error = counts.read == 0
            ? QStringLiteral("A(z) %1 fájlban nincs MARC rekord: %2").arg(path, hunmarc::notHunmarcMessage())
            : QStringLiteral("A(z) %1 fájlban egyetlen rekord sem olvasható be (%2 hibás rekord).")
                  .arg(path)
                  .arg(counts.read);
    return counts;
}

} // namespace zentar::catalogue::marcimport

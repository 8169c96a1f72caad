#pragma once

#include "catalogue/BookSession.h"
#include "catalogue/RecordIndex.h"

#include <QVariantMap>

namespace zentar::db {
class RowSet;
}

namespace zentar::catalogue::book {

// What tells the cataloguing windows' record saves apart: whether a title is required, which
// index the fields make, whether title rows added by hand survive a save, and whether the
// document type is the window's choice (a thesis or a dissertation), written on every save and
// taken over by the record's copies.
struct RecordKind {
    bool titleRequired = true;
    RecordIndex (*index)(const QVariantMap&) = bookRecordIndex;
    bool keepHandTitles = false;
    bool typeChosen = false;

    static RecordKind book() { return {}; }
    static RecordKind soundRecording() { return { false, soundRecordIndex, true, false }; }
    static RecordKind thesis() { return { false, thesisRecordIndex, false, true }; }
};

// The writes of the record tab and the analytic tab: saving a record with its author and title
// index, duplicating it, saving an analytic record with its "Könyv AN" index rows, and adding
// to the subject and publisher lists.
class BookRecords {
public:
    explicit BookRecords(const Session& session, const RecordKind& kind = RecordKind::book())
        : s_(session)
        , kind_(kind)
    {
    }

    static QString titleRequiredMessage() { return QStringLiteral("Főcím megadása kötelező!"); }

    // Saves the current row of `records` (inserting when it is a new row): without a title (where
    // the kind requires one) nothing is written and the message comes back; otherwise the key (new rows), the document
    // type and the stamps are set, the row is written and its index rebuilt, in one transaction (on a
    // failure nothing is written and the row stays in edit). Throws db::DbError.
    QString save(db::RowSet& records);

    // The columns "Másol" carries over into the duplicate.
    static QStringList duplicatedColumns();
    // The columns the sound-recording window's " Másolás" carries over into a new, unsaved record.
    static QStringList soundDuplicatedColumns();
    // Writes a duplicate of `record` (the duplicated columns; the language when not empty) under
    // a new key, stamped as recorded now, with its document type and index rows. Returns the key.
    int duplicate(const QVariantMap& record, const QString& language);

    // Saves the current analytic record of host `hostId` (a new key for a new one) and rewrites
    // the host's "Könyv AN" index rows from all its analytic records, in one transaction.
    // Throws db::DbError.
    void saveAnalytic(db::RowSet& analytics, int hostId);

    // "Tárgyszólistára tesz" / "Listára ment": true when the text was added (not empty and not
    // yet on the list).
    bool addSubject(const QString& text);
    bool addPublisher(const QString& text);

    // "Kiválaszt #" / "Kiválaszt -": the picked heading appended with the separator.
    static QString appendSubject(const QString& headings, const QString& picked, const QString& separator);
    // "-->": the reference field with "-->" and the author appended.
    static QString appendReference(const QString& references, const QString& author);

private:
    void rebuildIndex(int id, const QVariantMap& record, const QVariantMap& stored = {});

    Session s_;
    RecordKind kind_;
};

} // namespace zentar::catalogue::book

#pragma once

#include "oldbooks/OldBookRecords.h"

#include <QList>
#include <QPair>

#include <optional>

// "Példányadatok" without widgets: copies, their entry into the inventory book, pictures and
// the statistics lists of the old-book catalogue.
namespace zentar::oldbooks {

// The loan statuses an old-book copy may have (rkvpld.statusz), in the order offered.
QStringList copyStatuses();

// The document type of the old-book lines of the inventory book (lkonyv.doktipus).
inline QString oldBookType()
{
    return QStringLiteral("Régi könyv");
}

// What "Mentés a leltárkönyvbe" does to the line under the copy's inventory number.
struct InventoryEntry {
    enum class Action {
        Insert, // no old-book line under the number yet: a new line
        AddUnit, // the line counts one more unit (another copy or volume under the same number)
        Check, // the line's unit count is not positive: it is updated, the librarian told to check it
    };
    Action action = Action::Insert;
    QVariantMap values; // the columns to write (the whole line for Insert)
    QString message; // shown after writing (Check), or why nothing was written
    bool refused = false; // nothing written (no inventory number)
};

class OldBookCopies {
public:
    explicit OldBookCopies(const Session& session)
        : s_(session)
    {
    }

    // The stamps of a copy about to be written: every copy belongs to `recordId`; a new copy gets
    // the next key and the creator's stamp, a stored one keeps its key and gets the modifier's.
    void stamp(db::RowSet& copies, int recordId) const;

    static QString numberRequiredMessage() { return QStringLiteral("A leltári számot meg kell adnia!"); }
    static QString checkLineMessage() { return QStringLiteral("Ellenőrizze a könyvet a leltárkönyvben!"); }

    // The plan for the line: `line` is the old-book line found under the copy's number (none when
    // there is none), `copy` the copy as stored, `record` the book it belongs to.
    static InventoryEntry planInventoryEntry(const std::optional<QVariantMap>& line, const QVariantMap& copy,
        const QVariantMap& record, const Session& session);
    // Looks the line up and writes the plan in one transaction. Without an inventory number
    // nothing is written and the entry carries numberRequiredMessage(). Throws db::DbError.
    InventoryEntry enterIntoInventory(const QVariantMap& copy, const QVariantMap& record) const;

    // The volume text of a line that takes one more volume: "<kotet>+<volume>".
    static QString joinedVolumes(const QString& kotet, const QString& volume);

private:
    Session s_;
};

// Pictures: "Mentés" needs both "Mit ábrázol:" and "File név:".
struct Pictures {
    static bool complete(const QString& kepnev, const QString& kepfile)
    {
        return !kepnev.trimmed().isEmpty() && !kepfile.trimmed().isEmpty();
    }
    static QString incompleteMessage()
    {
        return QStringLiteral("A kép mentéséhez a „Mit ábrázol:” és a „File név:” mezőt is ki kell tölteni!");
    }
    // The new picture's key and its book. Throws db::DbError.
    static void stamp(db::RowSet& pictures, int recordId, db::Connection& db);
    // The picture file to show: the name as given when such a file exists, else the same name in
    // the folder "kepek" of the working folder; empty when neither exists.
    static QString locate(const QString& kepfile, const QString& workFolder);
};

// The statistics lists of the old-book catalogue: books by year, place of publication or language.
struct Statistics {
    enum class By { Year, Place, Language };

    // "Kiadási év", "Megjelenési hely", "Nyelv".
    static QStringList captions();
    static QString caption(By by) { return captions().at(int(by)); }
    static QString column(By by);
    // One pair per group, in the order of the values: the value (empty for books without one)
    // and the number of books.
    static QList<QPair<QString, int>> list(db::Connection& db, By by);
    // The lines printed to the default printer: the caption followed by "   db", then each
    // group's value, "   " and its count, cut to 100 characters (the books without a value show
    // their count after the blank).
    static QStringList printLines(By by, const QList<QPair<QString, int>>& groups);
};

} // namespace zentar::oldbooks

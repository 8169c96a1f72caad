/*
 * Handles the database side of old-book cataloguing. It stamps copy and picture rows before they
 * are saved, enters a copy into the inventory book lkonyv, finds a picture file on disk, and
 * groups catalogue records for statistics. An inventory entry is first planned by
 * planInventoryEntry, which touches no database and picks insert, add-unit or check from the
 * existing line. enterIntoInventory then carries out the plan in one transaction. Copy stamps and
 * inventory entries take the librarian and today's date from the session s_.
 */
#include "oldbooks/OldBookCopies.h"

#include "db/Keys.h"
#include "db/RowSet.h"
#include "db/Statements.h"

#include <QDir>
#include <QFileInfo>

namespace zentar::oldbooks {

namespace {

// The longest volume text that is written into an inventory line.
constexpr int kVolumeWidth = 100; // lkonyv.kotet
// The longest line of the statistics printout; longer lines are cut.
constexpr int kPrintWidth = 100;

// Only values that present() accepts are put into the map, so the generated statement leaves the
// other columns out.
void putPresent(QVariantMap& row, const QString& column, const QVariant& value)
{
    if (present(value))
        row.insert(column, value);
}

// A null, zero or negative value counts as not given, so inventory number 0 does not count.
bool positive(const QVariant& value)
{
    return !value.isNull() && value.toLongLong() > 0;
}

} // namespace

// The six loan statuses, running from not lendable to four weeks.
QStringList copyStatuses()
{
    return { QStringLiteral("Nem kölcsönözhető"), QStringLiteral("1 nap"), QStringLiteral("3 nap"),
        QStringLiteral("1 hét"), QStringLiteral("3 hét"), QStringLiteral("4 hét") };
}

// --- copies -----------------------------------------------------------------------------------

void OldBookCopies::stamp(db::RowSet& copies, int recordId) const
{
    // Every save ties the copy to its record. The sequence number and creator fields are set only
    // on insert, and the modifier fields only on update.
    copies.setValue(QStringLiteral("id"), recordId);
    if (copies.state() == db::RowSet::State::Insert) {
        copies.setValue(
            QStringLiteral("sorszam"), db::nextKey(s_.db, QStringLiteral("rkvpld"), QStringLiteral("sorszam")));
        copies.setValue(QStringLiteral("kvtaros1"), s_.librarian);
        copies.setValue(QStringLiteral("rdatum"), s_.today);
    } else {
        copies.setValue(QStringLiteral("kvtaros2"), s_.librarian);
        copies.setValue(QStringLiteral("mdatum"), s_.today);
    }
}

QString OldBookCopies::joinedVolumes(const QString& kotet, const QString& volume)
{
    // "1" and "2" give "1+2". If either side is blank, the other side is returned unchanged.
    if (volume.trimmed().isEmpty())
        return kotet;
    if (kotet.trimmed().isEmpty())
        return volume;
    return kotet + QLatin1Char('+') + volume;
}

InventoryEntry OldBookCopies::planInventoryEntry(
    const std::optional<QVariantMap>& line, const QVariantMap& copy, const QVariantMap& record, const Session& session)
{
    InventoryEntry entry;
    QVariantMap& v = entry.values;
    // When no inventory line has this number yet, a complete new line is planned with one unit,
    // marked as present.
    if (!line) {
        entry.action = InventoryEntry::Action::Insert;
        v.insert(QStringLiteral("doktipus"), oldBookType());
        v.insert(QStringLiteral("lszam"), copy.value(QStringLiteral("lszam")));
        putPresent(v, QStringLiteral("lbetu"), copy.value(QStringLiteral("lbetu")));
        if (positive(copy.value(QStringLiteral("lszam2"))))
            v.insert(QStringLiteral("lszam2"), copy.value(QStringLiteral("lszam2")));
        putPresent(v, QStringLiteral("cim"), record.value(QStringLiteral("fc")));
        putPresent(v, QStringLiteral("szerzo"), record.value(QStringLiteral("szerzo")));
        putPresent(v, QStringLiteral("kotet"), copy.value(QStringLiteral("kotszam")));
        putPresent(v, QStringLiteral("megjev"), record.value(QStringLiteral("kiadev2")));
        v.insert(QStringLiteral("egyszam"), 1);
        putPresent(v, QStringLiteral("lhely"), copy.value(QStringLiteral("lhely")));
        v.insert(QStringLiteral("megvane"), QStringLiteral("i"));
        v.insert(QStringLiteral("kelet"), session.today);
        v.insert(QStringLiteral("kvtaros1"), session.librarian);
        return entry;
    }
    // The line keeps its entry date and creator: the unit added is recorded as a change.
    const int units = line->value(QStringLiteral("egyszam")).toInt();
    // A line with zero or fewer units gets no unit added; it is only flagged for checking, with a
    // message.
    if (units > 0) {
        entry.action = InventoryEntry::Action::AddUnit;
        v.insert(QStringLiteral("egyszam"), units + 1);
    } else {
        entry.action = InventoryEntry::Action::Check;
        entry.message = checkLineMessage();
    }
    // A line volume "1+2" and a copy volume "3" give "1+2+3". A copy without a volume leaves the
    // line's volume unchanged.
    const QString volumes
        = joinedVolumes(textOf(*line, QStringLiteral("kotet")), textOf(copy, QStringLiteral("kotszam")));
    if (volumes != textOf(*line, QStringLiteral("kotet"))) {
        // A joined volume text longer than 100 characters is not written. The note is instead
        // added to any check message, each on its own line.
        if (volumes.size() <= kVolumeWidth) {
            v.insert(QStringLiteral("kotet"), volumes);
        } else {
            const QString note = QStringLiteral("A leltárkönyvi sor kötetjelzése nem bővíthető tovább "
                                                "(legfeljebb %1 karakter), a kötet számát írja be kézzel!")
                                     .arg(kVolumeWidth);
            entry.message = entry.message.isEmpty() ? note : entry.message + QLatin1Char('\n') + note;
        }
    }
    // Both update kinds mark the line as present and record the librarian and the date as the
    // modifier.
    v.insert(QStringLiteral("megvane"), QStringLiteral("i"));
    v.insert(QStringLiteral("kvtaros2"), session.librarian);
    v.insert(QStringLiteral("mdatum"), session.today);
    return entry;
}

InventoryEntry OldBookCopies::enterIntoInventory(const QVariantMap& copy, const QVariantMap& record) const
{
    // The entry is refused before any transaction or query when the copy has no positive inventory
    // number.
    if (!positive(copy.value(QStringLiteral("lszam")))) {
        InventoryEntry refused;
        refused.message = numberRequiredMessage();
        refused.refused = true;
        return refused;
    }
    db::Transaction transaction(s_.db);
    const QList<QVariantMap> lines
        = s_.db.rows(QStringLiteral("select * from lkonyv where doktipus = ? and lszam = ? order by id"),
            { oldBookType(), copy.value(QStringLiteral("lszam")) });
    const std::optional<QVariantMap> line = lines.isEmpty() ? std::nullopt : std::optional(lines.first());
    InventoryEntry entry = planInventoryEntry(line, copy, record, s_);
    if (entry.action == InventoryEntry::Action::Insert) {
        QVariantMap row = entry.values;
        // Only the columns in the plan are inserted, together with a new id.
        row.insert(QStringLiteral("id"), db::nextKey(s_.db, QStringLiteral("lkonyv"), QStringLiteral("id")));
        s_.db.execNamed(db::insertStatement(QStringLiteral("lkonyv"), row.keys()), row);
    } else {
        QStringList sets;
        // The update sets exactly the planned columns, each bound by its own name, and finds the
        // line by its id.
        for (auto it = entry.values.cbegin(); it != entry.values.cend(); ++it)
            sets << it.key() + QStringLiteral("=:") + it.key();
        QVariantMap params = entry.values;
        params.insert(QStringLiteral("old_id"), line->value(QStringLiteral("id")));
        s_.db.execNamed(
            QStringLiteral("update lkonyv set %1 where id=:old_id").arg(sets.join(QLatin1Char(','))), params);
    }
    // The entry is returned with its action and message so the caller can show them.
    transaction.commit();
    return entry;
}

// --- pictures ---------------------------------------------------------------------------------

void Pictures::stamp(db::RowSet& pictures, int recordId, db::Connection& db)
{
    // New picture rows get the next regikep id, and every save links the picture to its record
    // through konyvkod.
    if (pictures.state() == db::RowSet::State::Insert)
        pictures.setValue(QStringLiteral("id"), db::nextKey(db, QStringLiteral("regikep"), QStringLiteral("id")));
    pictures.setValue(QStringLiteral("konyvkod"), recordId);
}

QString Pictures::locate(const QString& kepfile, const QString& workFolder)
{
    // Files are looked for in this order: an existing absolute path, then the name relative to the
    // work folder, then only the file name in the work folder's "kepek" subfolder. An empty result
    // means the file was not found.
    const QString name = kepfile.trimmed();
    if (name.isEmpty())
        return {};
    const QFileInfo given(name);
    if (given.isAbsolute() && given.isFile())
        return given.absoluteFilePath();
    const QFileInfo inWork(QDir(workFolder).filePath(name));
    if (!given.isAbsolute() && inWork.isFile())
        return inWork.absoluteFilePath();
    // An absolute "/old/a.jpg" that no longer exists is looked for as "kepek/a.jpg" under the work
    // folder.
    const QFileInfo inPictures(QDir(QDir(workFolder).filePath(QStringLiteral("kepek"))).filePath(given.fileName()));
    if (inPictures.isFile())
        return inPictures.absoluteFilePath();
    return {};
}

// --- statistics -------------------------------------------------------------------------------

QStringList Statistics::captions()
{
    return { QStringLiteral("Kiadási év"), QStringLiteral("Megjelenési hely"), QStringLiteral("Nyelv") };
}

QString Statistics::column(By by)
{
    switch (by) {
    case By::Year:
        return QStringLiteral("kiadev2");
    case By::Place:
        return QStringLiteral("kiadas");
    case By::Language:
        return QStringLiteral("nyelv");
    }
    // Reached only for a By value outside the three cases, and gives an empty column name.
    return {};
}

QList<QPair<QString, int>> Statistics::list(db::Connection& db, By by)
{
    // count(*): the books without a value are counted too (count(column) would give them 0).
    const QString c = column(by);
    QList<QPair<QString, int>> groups;
    // Records without a value form their own group, whose value comes back as empty text.
    for (const QVariantMap& row :
        db.rows(QStringLiteral("select %1 as ertek, count(*) as db from rkonyv group by %1 order by %1").arg(c)))
        groups.append({ row.value(QStringLiteral("ertek")).toString(), row.value(QStringLiteral("db")).toInt() });
    return groups;
}

QStringList Statistics::printLines(By by, const QList<QPair<QString, int>>& groups)
{
    QStringList lines { caption(by) + QStringLiteral("   db") };
    for (const auto& [value, count] : groups)
        lines << (value + QStringLiteral("   ") + QString::number(count)).left(kPrintWidth);
    return lines;
}

} // namespace zentar::oldbooks

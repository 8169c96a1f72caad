/*
 * Applies the rules for the copies of a catalogue record (rows of kpld) and for their lines in the
 * inventory book (lkonyv), using the connection, document type, librarian, own library code and
 * date that the session in s_ holds. Inventory numbers come from db::nextKey over the library's
 * own copies. stamp and fillNewCopy set column values on a RowSet before it is written, and
 * saveRefusal and deleteRefusal return a message that stops a save or delete, or an empty string
 * when nothing stops it. planInventoryLine decides what to do about a line without touching the
 * database; updateInventoryLine finds the line, plans and writes it, and multiply writes copies
 * and lines in one transaction.
 */
#include "catalogue/CopyRules.h"

#include "catalogue/CodeLists.h"
#include "db/Keys.h"
#include "db/RowSet.h"

namespace zentar::catalogue::book {

namespace {

// A null value, or text that is blank after trimming, counts as absent, so whitespace typed into a
// field is neither written to a line nor carried to a new copy.
bool present(const QVariant& v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

// Puts `value` under `column` when it is present.
void putPresent(QVariantMap& row, const QString& column, const QVariant& value)
{
    if (present(value))
        row.insert(column, value);
}

} // namespace

// db::nextKey is given a filter on kpld, so only the copies matching that filter decide the
// number.
int CopyRules::nextInventoryNumber() const
{
    // Without an own code set, the copies without an owner are the library's own.
    if (s_.ownLibraryCode.isEmpty())
        return db::nextKey(s_.db, QStringLiteral("kpld"), QStringLiteral("lszam"),
            QStringLiteral("doktipus = ? and (tulaj is null or tulaj = '')"), { s_.docType });
    return db::nextKey(s_.db, QStringLiteral("kpld"), QStringLiteral("lszam"),
        QStringLiteral("doktipus = ? and tulaj = ?"), { s_.docType, s_.ownLibraryCode });
}

bool CopyRules::numberUsedByOtherRecord(qlonglong number, int recordId) const
{
    // Only the copy with the lowest sorszam under the number and type is checked. Example: number
    // 100 is held by sorszam 5 (record 7) and sorszam 9 (record 3); for recordId 3 the first row's
    // id 7 differs, giving true; for recordId 7 it gives false.
    const QList<QVariantMap> rows
        = s_.db.rows(QStringLiteral("select first 1 id from kpld where lszam = ? and doktipus = ? order by sorszam"),
            { number, s_.docType });
    return !rows.isEmpty() && rows.first().value(QStringLiteral("id")).toInt() != recordId;
}

bool CopyRules::numberUsedElsewhere(qlonglong number, int recordId) const
{
    // Unlike numberUsedByOtherRecord, there is no doktipus filter, so copies of every document
    // type are counted.
    return s_.db
               .scalar(QStringLiteral("select count(*) from kpld where lszam = ? and (id is null or id <> ?)"),
                   { number, recordId })
               .toLongLong()
        > 0;
}

QStringList CopyRules::carriedToNewCopy()
{
    return { QStringLiteral("lhely"), QStringLiteral("statusz"), QStringLiteral("tulaj") };
}

void CopyRules::fillNewCopy(db::RowSet& copies, const QVariantMap& previous) const
{
    // The acquisition year is stored as the text of the session date's year number.
    copies.setValue(QStringLiteral("beszdatum"), QString::number(s_.today.year()));
    copies.setValue(QStringLiteral("nemz"), QStringLiteral("n"));
    // The own library code is set before the loop, so a previous copy's present owner overrides
    // it.
    if (!s_.ownLibraryCode.isEmpty())
        copies.setValue(QStringLiteral("tulaj"), s_.ownLibraryCode);
    for (const QString& column : carriedToNewCopy()) {
        // Absent previous values are skipped, so they never clear the defaults set above.
        if (present(previous.value(column)))
            copies.setValue(column, previous.value(column));
    }
}

QString CopyRules::barcodeTakenMessage(const QVariant& otherNumber)
{
    const QString base = QStringLiteral("Ilyen vonalkódú példány már létezik");
    // A null number means the other copy has no inventory number, so the message leaves it out.
    if (otherNumber.isNull())
        return base + QStringLiteral("! Adjon meg másik vonalkódot.");
    return base + QStringLiteral(" (leltári szám: %1)! Adjon meg másik vonalkódot.").arg(otherNumber.toLongLong());
}

QString CopyRules::saveRefusal(const QVariantMap& copy, const QVariant& sorszam) const
{
    // The status is checked first, so a copy missing both its status and a unique barcode gets
    // only the status message.
    if (!present(copy.value(QStringLiteral("statusz"))))
        return statusRequiredMessage();
    // The desk finds a copy by the trimmed barcode, whatever its document type.
    const QString barcode = textOf(copy, QStringLiteral("vonalkod")).trimmed();
    // An empty barcode is never checked, so any number of copies may be without one.
    if (barcode.isEmpty())
        return {};
    return barcodeRefusal(barcode, sorszam);
}

QString CopyRules::barcodeRefusal(const QString& barcode, const QVariant& sorszam) const
{
    const QList<QVariantMap> others = s_.db.rows(
        QStringLiteral("select first 1 lszam from kpld where vonalkod = ? and sorszam <> ? order by sorszam"),
        { barcode, sorszam.isNull() ? QVariant(-1) : sorszam }); // a new copy has no key yet
    if (others.isEmpty())
        return {};
    return barcodeTakenMessage(others.first().value(QStringLiteral("lszam")));
}

QString CopyRules::deleteRefusal(const QVariantMap& copy) const
{
    // The loan check uses the trimmed barcode; a copy with no barcode is never refused by this
    // rule.
    const QString barcode = textOf(copy, QStringLiteral("vonalkod")).trimmed();
    if (barcode.isEmpty())
        return {};
    if (s_.db.scalar(QStringLiteral("select count(*) from kolcson where vonalkod = ?"), { barcode }).toLongLong() > 0)
        return onLoanMessage();
    return {};
}

void CopyRules::stamp(db::RowSet& copies, int recordId) const
{
    // In Insert state the copy gets its creation stamps and keys; otherwise only the modifier and
    // modification date change.
    if (copies.state() == db::RowSet::State::Insert) {
        copies.setValue(QStringLiteral("kvtaros1"), s_.librarian);
        copies.setValue(QStringLiteral("rdatum"), s_.today);
        copies.setValue(QStringLiteral("doktipus"), s_.docType);
        copies.setValue(QStringLiteral("id"), recordId);
        // The key is drawn at stamp time, just before the write, so it reflects the rows already
        // stored.
        copies.setValue(
            QStringLiteral("sorszam"), db::nextKey(s_.db, QStringLiteral("kpld"), QStringLiteral("sorszam")));
        // nemz is filled only when still null, so a value from fillNewCopy or the form is kept.
        if (copies.value(QStringLiteral("nemz")).isNull())
            copies.setValue(QStringLiteral("nemz"), QStringLiteral("n"));
    } else {
        copies.setValue(QStringLiteral("kvtaros2"), s_.librarian);
        copies.setValue(QStringLiteral("mdatum"), s_.today);
    }
}

QString CopyRules::inventoryCurrency(const QString& pnem)
{
    // Only ",-Ft" is mapped; any other text, empty included, passes through unchanged.
    return pnem == QStringLiteral(",-Ft") ? QStringLiteral("HUF") : pnem;
}

QString CopyRules::soundInventoryCurrency(const QString& pnem)
{
    if (pnem == QStringLiteral(",-Ft"))
        return QStringLiteral("HUF");
    if (pnem == QStringLiteral(",-EUR"))
        return QStringLiteral("EUR");
    if (pnem == QStringLiteral(",-lej"))
        return QStringLiteral("LEJ");
    // Codes not handled above are kept only if the sound-recording currency list contains them.
    return codes::soundRecordingCurrencies().contains(pnem) ? pnem : QString();
}

bool CopyRules::addMissingInventoryLine(const QVariantMap& copy, const QVariantMap& record) const
{
    const QString letter = textOf(copy, QStringLiteral("lbetu"));
    // With an inventory letter the line must match it too; without one, any line under the number
    // counts, whatever its letter.
    const QList<QVariantMap> lines = letter.isEmpty()
        ? s_.db.rows(QStringLiteral("select first 1 id from lkonyv where doktipus = ? and lszam = ?"),
            { s_.docType, copy.value(QStringLiteral("lszam")) })
        : s_.db.rows(QStringLiteral("select first 1 id from lkonyv where doktipus = ? and lszam = ? and lbetu = ?"),
            { s_.docType, copy.value(QStringLiteral("lszam")), letter });
    if (!lines.isEmpty())
        return false;
    QVariantMap line = newLine(copy, record);
    // The volume, date and currency that newLine set are removed; the currency is put back by the
    // sound-recording rule, so ",-lej" becomes "LEJ" and an unknown code leaves no pnem column at
    // all.
    line.remove(QStringLiteral("kotet"));
    line.remove(QStringLiteral("alldatum"));
    line.remove(QStringLiteral("pnem"));
    putPresent(line, QStringLiteral("pnem"), soundInventoryCurrency(textOf(record, QStringLiteral("pnem"))));
    insertLine(line);
    return true;
}

QString CopyRules::publicationYear(const QString& kiadev)
{
    // Example: "[1998]" gives "1998"; text without a bracket is cut to its first 10 characters.
    return kiadev.startsWith(QLatin1Char('[')) ? kiadev.mid(1, 4) : kiadev.left(10);
}

QVariantMap CopyRules::newLine(const QVariantMap& copy, const QVariantMap& record) const
{
    // egyszam 1, megvane and the creation stamps are always set; the other columns are added only
    // when present. megjev takes kiadev unchanged here, unlike an updated line.
    QVariantMap line;
    line.insert(QStringLiteral("doktipus"), s_.docType);
    line.insert(QStringLiteral("lszam"), copy.value(QStringLiteral("lszam")));
    line.insert(QStringLiteral("egyszam"), 1);
    line.insert(QStringLiteral("kvtaros1"), s_.librarian);
    line.insert(QStringLiteral("kelet"), s_.today);
    line.insert(QStringLiteral("megvane"), QStringLiteral("i"));
    putPresent(line, QStringLiteral("lbetu"), copy.value(QStringLiteral("lbetu")));
    putPresent(line, QStringLiteral("lszam2"), copy.value(QStringLiteral("lszam2")));
    putPresent(line, QStringLiteral("cim"), record.value(QStringLiteral("fc")));
    putPresent(line, QStringLiteral("szerzo"), record.value(QStringLiteral("szerzo")));
    putPresent(line, QStringLiteral("kotet"), copy.value(QStringLiteral("kotszam")));
    putPresent(line, QStringLiteral("megjev"), record.value(QStringLiteral("kiadev")));
    putPresent(line, QStringLiteral("szakj"), record.value(QStringLiteral("szakj")));
    putPresent(line, QStringLiteral("raktj"), record.value(QStringLiteral("raktj")));
    putPresent(line, QStringLiteral("beszmod"), copy.value(QStringLiteral("beszmod")));
    putPresent(line, QStringLiteral("ar"), record.value(QStringLiteral("ar")));
    putPresent(line, QStringLiteral("gynyt"), copy.value(QStringLiteral("gynyt")));
    putPresent(line, QStringLiteral("lhely"), copy.value(QStringLiteral("lhely")));
    putPresent(line, QStringLiteral("alldatum"), copy.value(QStringLiteral("alldatum")));
    putPresent(line, QStringLiteral("pnem"), inventoryCurrency(textOf(record, QStringLiteral("pnem"))));
    return line;
}

InventoryLinePlan CopyRules::planInventoryLine(const std::optional<QVariantMap>& line, const QVariantMap& copy,
    const QVariantMap& record, bool addsUnit, const Session& session)
{
    InventoryLinePlan plan;
    // No line under the number: the whole new line is planned for insertion.
    if (!line) {
        plan.action = InventoryLinePlan::Action::Insert;
        plan.values = CopyRules(session).newLine(copy, record);
        return plan;
    }
    const QString volume = textOf(copy, QStringLiteral("kotszam"));
    // A different volume under the same number. Example: the line has kotet "1" and egyszam 1, the
    // copy has kotszam "2", and addsUnit is true: egyszam becomes 2 and kotet "1-2". When egyszam
    // is 0 or not a number, only kotet is written.
    if (!volume.isEmpty() && textOf(*line, QStringLiteral("kotet")) != volume) {
        if (!addsUnit) {
            plan.action = InventoryLinePlan::Action::Keep;
            return plan;
        }
        plan.action = InventoryLinePlan::Action::AddVolume;
        const int units = line->value(QStringLiteral("egyszam")).toInt();
        if (units > 0)
            plan.values.insert(QStringLiteral("egyszam"), units + 1);
        plan.values.insert(QStringLiteral("kotet"), QStringLiteral("1-") + volume);
        return plan;
    }
    // Same volume or none: egyszam, megvane and the creation stamps stay as stored. Columns absent
    // from the copy or record leave the stored values untouched, while pnem is always written,
    // even when empty.
    plan.action = InventoryLinePlan::Action::Overwrite;
    QVariantMap& v = plan.values;
    v.insert(QStringLiteral("doktipus"), session.docType);
    v.insert(QStringLiteral("lszam"), copy.value(QStringLiteral("lszam")));
    putPresent(v, QStringLiteral("lbetu"), copy.value(QStringLiteral("lbetu")));
    putPresent(v, QStringLiteral("lszam2"), copy.value(QStringLiteral("lszam2")));
    putPresent(v, QStringLiteral("cim"), record.value(QStringLiteral("fc")));
    putPresent(v, QStringLiteral("szerzo"), record.value(QStringLiteral("szerzo")));
    putPresent(v, QStringLiteral("kotet"), copy.value(QStringLiteral("kotszam")));
    if (present(record.value(QStringLiteral("kiadev"))))
        v.insert(QStringLiteral("megjev"), publicationYear(textOf(record, QStringLiteral("kiadev"))));
    putPresent(v, QStringLiteral("szakj"), record.value(QStringLiteral("szakj")));
    putPresent(v, QStringLiteral("raktj"), record.value(QStringLiteral("raktj")));
    putPresent(v, QStringLiteral("beszmod"), copy.value(QStringLiteral("beszmod")));
    putPresent(v, QStringLiteral("ar"), record.value(QStringLiteral("ar")));
    putPresent(v, QStringLiteral("gynyt"), copy.value(QStringLiteral("gynyt")));
    putPresent(v, QStringLiteral("lhely"), copy.value(QStringLiteral("lhely")));
    v.insert(QStringLiteral("pnem"), inventoryCurrency(textOf(record, QStringLiteral("pnem"))));
    v.insert(QStringLiteral("kvtaros2"), session.librarian);
    v.insert(QStringLiteral("mdatum"), session.today);
    return plan;
}

void CopyRules::insertLine(const QVariantMap& values) const
{
    QVariantMap row = values;
    // The line's key comes from nextKey on lkonyv, and the insert names exactly the keys of the
    // map.
    row.insert(QStringLiteral("id"), db::nextKey(s_.db, QStringLiteral("lkonyv"), QStringLiteral("id")));
    s_.db.execNamed(insertStatement(QStringLiteral("lkonyv"), row.keys()), row);
}

InventoryLinePlan::Action CopyRules::updateInventoryLine(
    const QVariantMap& copy, const QVariantMap& record, bool addsUnit) const
{
    // The line with the lowest id under the document type and number is used; unlike
    // addMissingInventoryLine, the inventory letter is not compared.
    const QList<QVariantMap> lines
        = s_.db.rows(QStringLiteral("select * from lkonyv where doktipus = ? and lszam = ? order by id"),
            { s_.docType, copy.value(QStringLiteral("lszam")) });
    const std::optional<QVariantMap> line = lines.isEmpty() ? std::nullopt : std::optional(lines.first());
    const InventoryLinePlan plan = planInventoryLine(line, copy, record, addsUnit, s_);
    switch (plan.action) {
    case InventoryLinePlan::Action::Insert:
        insertLine(plan.values);
        break;
    case InventoryLinePlan::Action::AddVolume:
    case InventoryLinePlan::Action::Overwrite: {
        QStringList sets;
        // Builds "column=:column" for each planned value. line is set here, because
        // planInventoryLine returns Insert only when there is no line.
        for (auto it = plan.values.cbegin(); it != plan.values.cend(); ++it)
            sets << it.key() + QStringLiteral("=:") + it.key();
        QVariantMap params = plan.values;
        // The row key travels as old_id, a name that no planned column uses.
        params.insert(QStringLiteral("old_id"), line->value(QStringLiteral("id")));
        s_.db.execNamed(
            QStringLiteral("update lkonyv set %1 where id=:old_id").arg(sets.join(QLatin1Char(','))), params);
        break;
    }
    case InventoryLinePlan::Action::Keep:
        break;
    }
    return plan.action;
}

QList<int> CopyRules::multiply(const QVariantMap& shown, const QVariantMap& record, int count) const
{
    // vonalkod, lszam and the stamps are not in this list; they are set for each copy below.
    static const QStringList carried
        = QStringLiteral("lbetu,kotszam,lhely,statusz,rendszam,uk,beszhely,beszmod,gynyt,szlaszam,beszdatum,"
                         "alldatum,tulaj,megj")
              .split(QLatin1Char(','));
    QList<int> made;
    db::Transaction transaction(s_.db);
    // The number starts one below the next free one and is raised at the top of each pass.
    // Example: next number 120, count 3 gives 120, 121 and 122.
    int number = nextInventoryNumber() - 1;
    QVariantMap from = shown;
    const int recordId = record.value(QStringLiteral("id")).toInt();
    for (int i = 0; i < count; ++i) {
        ++number;
        QVariantMap copy;
        for (const QString& column : carried)
            copy.insert(column, from.value(column));
        const QString fromNumber = from.value(QStringLiteral("lszam")).isNull()
            ? QString()
            : QString::number(from.value(QStringLiteral("lszam")).toLongLong());
        // Example: a shown copy with lszam 120 and barcode " 120 " makes copy 121 with barcode
        // "121"; that copy then matches its own number, so the chain goes on. If the shown barcode
        // differs, every copy made gets a null barcode.
        const bool barcodeIsNumber
            = !fromNumber.isEmpty() && textOf(from, QStringLiteral("vonalkod")).trimmed() == fromNumber;
        copy.insert(QStringLiteral("vonalkod"), barcodeIsNumber ? QVariant(QString::number(number)) : QVariant());
        // A number used as barcode may already be another copy's (another document type runs
        // its own numbers): the whole run is refused rather than two copies sharing a barcode.
        if (barcodeIsNumber) {
            const QString refusal = barcodeRefusal(QString::number(number), {});
            if (!refusal.isEmpty())
                throw db::DbError(refusal);
        }
        copy.insert(QStringLiteral("lszam"), number);
        copy.insert(QStringLiteral("nemz"), QStringLiteral("n"));
        copy.insert(QStringLiteral("kvtaros1"), s_.librarian);
        copy.insert(QStringLiteral("rdatum"), s_.today);
        copy.insert(QStringLiteral("doktipus"), s_.docType);
        copy.insert(QStringLiteral("id"), recordId);
        const int key = db::nextKey(s_.db, QStringLiteral("kpld"), QStringLiteral("sorszam"));
        copy.insert(QStringLiteral("sorszam"), key);
        s_.db.execNamed(insertStatement(QStringLiteral("kpld"), copy.keys()), copy);
        // Each copy gets its own line with egyszam 1, built from the same record.
        insertLine(newLine(copy, record));
        made << key;
        // The next copy is made from this one, not from the copy shown.
        from = copy;
    }
    transaction.commit();
    return made;
}

} // namespace zentar::catalogue::book

/*
 * Turns the lines of one accession lot (lkonyv rows of one gynyt) or one discard list (selejtj
 * rows of one jegyzek) into a single entry of csoplkvgy or csoplkvt. It also builds the list
 * queries and the quarter and year summaries of those tables. Each import reads its lines, numbers
 * the entry and inserts it inside one db::Transaction, whose commit is reached only after the
 * insert. accessionEntry() and deletionEntry() only compute from the lines they are given. The
 * summary is driven by one table of SummaryCell values, from which headings, summed columns,
 * numbers and texts are all derived in the same order, so their positions stay aligned.
 */
#include "registers/GroupRegisters.h"

#include "db/DateText.h"
#include "db/Keys.h"
#include "db/Statements.h"
#include "reports/Formats.h"

#include <cfenv>
#include <cmath>

namespace zentar::registers::group {

namespace {

int units(const QVariantMap& line, const char* column)
{
    // A missing, non-numeric or negative unit count counts as 0, so -2 adds nothing.
    const int n = line.value(QLatin1String(column)).toInt();
    return n > 0 ? n : 0;
}

QString text(const QVariantMap& line, const char* column)
{
    return line.value(QLatin1String(column)).toString();
}

// Dates on or before this day count as no date, because the comparison is strict.
const QDate kEarliestEntry(1950, 1, 1);

// A running number of the register within `year`: the year's highest plus one.
int nextNumber(db::Connection& db, const QString& table, int year)
{
    return db::nextKey(db, table, QStringLiteral("sorszam"), QStringLiteral("ev = ?"), { year });
}

// Only the listed columns are written, each taken by name from `row`. A column missing from `row`
// gets an invalid QVariant, and keys not in `columns` are dropped.
void insertRow(db::Connection& db, const QString& table, const QStringList& columns, const QVariantMap& row)
{
    QVariantMap values;
    for (const QString& c : columns)
        values.insert(c, row.value(c));
    db.execNamed(db::insertStatement(table, columns), values);
}

} // namespace

// Maps a subject notation by its leading character to one of six subject slots, 0 to 5, the
// indexes of subjectColumns(); -1 means none. For example, "0" gives 0, "2" and "94" give 1, "8"
// gives 2, "5" and "913" give 3, "6" gives 4 and "7" gives 5. A leading 4 gives 2 only with
// `withFour`; otherwise, as for a letter, it gives -1.
int subjectClass(const QString& notation, bool withFour)
{
    if (notation.isEmpty())
        return -1;
    const QChar c = notation.at(0);
    const bool ninetyOne = notation.startsWith(QLatin1String("91"));
    if (c == QLatin1Char('0'))
        return 0;
    if (c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('3'))
        return 1;
    if (c == QLatin1Char('9'))
        return ninetyOne ? 3 : 1;
    if (c == QLatin1Char('8') || (withFour && c == QLatin1Char('4')))
        return 2;
    if (c == QLatin1Char('5'))
        return 3;
    if (c == QLatin1Char('6'))
        return 4;
    if (c == QLatin1Char('7'))
        return 5;
    return -1;
}

// The order of these columns matches, one for one, the labels in typeColumn().
const QStringList& typeColumns()
{
    static const QStringList columns { QStringLiteral("konyv"), QStringLiteral("av"), QStringLiteral("mmedia"),
        QStringLiteral("hangzo"), QStringLiteral("idkiadv"), QStringLiteral("szakdoli"), QStringLiteral("mfilm") };
    return columns;
}

// Only an exact label matches, so "Periodika" gives "idkiadv". Any other text, empty included,
// gives an empty name.
QString typeColumn(const QString& doktipus)
{
    static const QStringList labels { QStringLiteral("Könyv"), QStringLiteral("AV"), QStringLiteral("Multimédia"),
        QStringLiteral("Hangzó"), QStringLiteral("Periodika"), QStringLiteral("Szakdolgozat"),
        QStringLiteral("Mikrofilm") };
    const int i = labels.indexOf(doktipus);
    return i < 0 ? QString() : typeColumns().at(i);
}

QVariant grantValue(bool ticked)
{
    // Unticked gives a null value of string type rather than an empty string, so the column is
    // bound as null.
    return ticked ? QVariant(QStringLiteral("P")) : QVariant(QMetaType(QMetaType::QString));
}

bool isGrant(const QVariant& value)
{
    // "True" is also read as ticked, next to the "P" that grantValue() writes; anything else, null
    // included, is not.
    const QString v = value.toString();
    return v == QLatin1String("P") || v == QLatin1String("True");
}

double roundHalfEven(double value)
{
    // nearbyint rounds by the current mode, so the mode is set to nearest with ties to even, then
    // put back. So 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded;
}

// ----------------------------------------------------------------------------------------------
// Accessions

QVariantMap accessionEntry(const QList<QVariantMap>& lines, QStringList* warnings)
{
    // Sums the lot's lines into one entry: purchase and gift units, units per subject slot,
    // fiction and youth units, and the value. The text fields come from the last line, and the
    // item range from the first and last inventory numbers.
    int purchase = 0;
    int gift = 0;
    std::array<int, 6> subject {};
    int fiction = 0;
    int youth = 0;
    double value = 0;
    bool missingLocation = false;
    QVariant previousNumber;
    for (const QVariantMap& line : lines) {
        const int n = units(line, "egyszam");
        const QString mode = text(line, "beszmod");
        // A line with an empty acquisition mode counts in neither purchases nor gifts, so it is
        // left out of the type column's total too.
        if (!mode.isEmpty()) {
            // Only the first 20 characters are searched, case-insensitively. "Ajándék
            // könyvtárközi" counts as a gift, and any other non-empty mode counts as a purchase.
            if (mode.toLower().left(20).contains(QStringLiteral("ajándék")))
                gift += n;
            else
                purchase += n;
        }
        const QString location = text(line, "lhely");
        // One line without location is enough for the single warning added after the loop.
        if (location.isEmpty())
            missingLocation = true;
        const QString lowered = location.toLower();
        const QString notation = text(line, "szakj");
        // A youth location wins over the notation. A notation that subjectClass() cannot place,
        // such as one starting with 4, counts in no slot and not in fiction either; only a line
        // with no notation is fiction.
        if (lowered == QLatin1String("gyerek") || lowered == QStringLiteral("ifjúsági")) {
            youth += n;
        } else if (!notation.isEmpty()) {
            const int c = subjectClass(notation, false);
            if (c >= 0)
                subject[c] += n;
        } else {
            fiction += n;
        }
        // One price per inventory number: a line repeating the number before it adds none.
        const QVariant number = line.value(QStringLiteral("lszam"));
        // importAccessions() orders the lines by inventory number, so repeats are neighbours, and
        // a number of 0 or less never counts as repeated. For example, 101 at 500, 101 at 500 and
        // 102 at 300 give 800.
        const bool repeated
            = number.toLongLong() > 0 && previousNumber.isValid() && previousNumber.toLongLong() == number.toLongLong();
        const double price = line.value(QStringLiteral("ar")).toDouble();
        if (price > 0 && !repeated)
            value += price;
        previousNumber = number;
    }
    if (missingLocation && warnings)
        *warnings << QStringLiteral("Nincs megadva lelőhely!");

    QVariantMap entry;
    // importAccessions() returns before calling this with no lines.
    if (lines.isEmpty())
        return entry;
    const QVariantMap& first = lines.first();
    const QVariantMap& last = lines.last();
    // Supplier, date, document type and currency are taken from the last line only.
    if (!text(last, "beszmod").isEmpty())
        entry.insert(QStringLiteral("szallito"), text(last, "beszmod"));
    const QDate kelet = last.value(QStringLiteral("kelet")).toDate();
    // A date on 1950-01-01 or earlier is left out, and importAccessions() then numbers the entry
    // 1.
    if (kelet.isValid() && kelet > kEarliestEntry)
        entry.insert(QStringLiteral("kelet"), kelet);
    entry.insert(QStringLiteral("vetel"), purchase);
    entry.insert(QStringLiteral("ajandek"), gift);
    for (const QString& c : typeColumns())
        entry.insert(c, 0);
    // The last line's document type gets the lot's purchase and gift units, and the other type
    // columns stay 0. An unknown type leaves them all 0.
    const QString type = typeColumn(text(last, "doktipus"));
    if (!type.isEmpty())
        entry.insert(type, purchase + gift);
    int subjects = 0;
    for (int i = 0; i < 6; ++i) {
        entry.insert(subjectColumns().at(i), subject[i]);
        subjects += subject[i];
    }
    entry.insert(QStringLiteral("szakossz"), subjects);
    entry.insert(QStringLiteral("szepir"), fiction);
    entry.insert(QStringLiteral("ifj"), youth);
    entry.insert(QStringLiteral("ar"), value);
    if (!text(last, "pnem").isEmpty())
        entry.insert(QStringLiteral("pnem"), text(last, "pnem"));
    // A first number of 101 and a last of 130 give "101 - 130". A number of 0 or less leaves its
    // side empty, as in " - 130". The text is cut to 20 characters, the grid's limit.
    const qint64 from = first.value(QStringLiteral("lszam")).toLongLong();
    const qint64 to = last.value(QStringLiteral("lszam")).toLongLong();
    const QString items = (from > 0 ? QString::number(from) : QString()) + QStringLiteral(" - ")
        + (to > 0 ? QString::number(to) : QString());
    entry.insert(QStringLiteral("tetelsz"), items.left(20));
    return entry;
}

// An empty or blank number returns only the message, and the database is not touched.
AccessionImport importAccessions(db::Connection& db, int year, int quarter, const QString& gynyt, bool grant)
{
    AccessionImport result;
    if (gynyt.trimmed().isEmpty()) {
        result.message = QStringLiteral(
            "Adja meg a gyarapodási nyilvántartási számot (Gynyt:), például 2024/1, majd nyomja meg az Import gombot!");
        return result;
    }
    db::Transaction transaction(db);
    const QList<QVariantMap> lines
        = db.rows(QStringLiteral("select * from lkonyv where gynyt = ? order by lszam, id"), { gynyt.trimmed() });
    result.lines = int(lines.size());
    if (lines.isEmpty()) {
        result.result = AccessionImport::Result::NoLines;
        result.message = QStringLiteral("Nincs ilyen rekord!");
        return result;
    }
    const QVariantMap& last = lines.last();
    // Only the last line's unit count is checked; a zero on another line just counts as 0. The
    // message names that line's inventory number.
    if (units(last, "egyszam") <= 0) {
        result.result = AccessionImport::Result::NoUnits;
        result.message = QStringLiteral("Az egységszám nincs kitöltve!\nLeltári szám: ")
            + reports::positiveInteger(last.value(QStringLiteral("lszam")));
        return result;
    }
    QVariantMap entry = accessionEntry(lines, &result.warnings);
    entry.insert(QStringLiteral("ev"), year);
    entry.insert(QStringLiteral("nev"), quarter);
    // Without a date the entry cannot be placed in the year's order: it is number 1.
    const int number = entry.contains(QStringLiteral("kelet")) ? nextNumber(db, QStringLiteral("csoplkvgy"), year) : 1;
    entry.insert(QStringLiteral("sorszam"), number);
    // The trimmed number goes into kisjegyz, which the accessions list sorts by.
    entry.insert(QStringLiteral("kisjegyz"), gynyt.trimmed());
    entry.insert(QStringLiteral("palyazat"), grantValue(grant));
    insertRow(db, QStringLiteral("csoplkvgy"), columnsOf(Register::Accessions), entry);
    // Committed only here; every earlier return or thrown error leaves the transaction
    // uncommitted.
    transaction.commit();
    result.entry = entry;
    result.result = AccessionImport::Result::Imported;
    return result;
}

// ----------------------------------------------------------------------------------------------
// Deletions

const QStringList& deletionReasonColumns()
{
    // Same order as the indexes 0 to 4 that reasonIndex() returns.
    static const QStringList columns { QStringLiteral("elhaszn"), QStringLiteral("elavulas"),
        QStringLiteral("folospld"), QStringLiteral("elveszett"), QStringLiteral("vismajor") };
    return columns;
}

namespace {

// Both "Elveszett" and "Áll. ell. hiány" go to the lost column, index 3. Any other text, other
// spellings included, gives -1.
int reasonIndex(const QString& reason)
{
    if (reason == QStringLiteral("Elhasználódás"))
        return 0;
    if (reason == QStringLiteral("Elavulás"))
        return 1;
    if (reason == QStringLiteral("Fölös példány"))
        return 2;
    if (reason == QStringLiteral("Elveszett") || reason == QStringLiteral("Áll. ell. hiány"))
        return 3;
    if (reason == QStringLiteral("Vis major"))
        return 4;
    return -1;
}

} // namespace

// Sums a discard list's lines into one entry: units per reason, per subject slot, fiction and
// youth, the total for the document type and the summed value.
QVariantMap deletionEntry(const QList<QVariantMap>& lines)
{
    std::array<int, 5> reasons {};
    int total = 0;
    std::array<int, 6> subject {};
    int fiction = 0;
    int youth = 0;
    double value = 0;
    for (const QVariantMap& line : lines) {
        const int n = units(line, "db");
        const int r = reasonIndex(text(line, "torles"));
        // A line with an unknown reason still adds its units to the total, so the reason columns
        // may sum to less than the total.
        if (r >= 0)
            reasons[r] += n;
        total += n;
        // Every positive price is added, repeated inventory numbers included, unlike
        // accessionEntry().
        const double price = line.value(QStringLiteral("ar")).toDouble();
        if (price > 0)
            value += price;
        const QString notation = text(line, "szakj");
        // Here the notation is checked before the location, and 4 counts with 8. Youth needs the
        // exact text "Gyerek", and a notation that subjectClass() cannot place counts nowhere.
        if (!notation.isEmpty()) {
            const int c = subjectClass(notation, true);
            if (c >= 0)
                subject[c] += n;
        } else if (text(line, "lhely") == QLatin1String("Gyerek")) {
            youth += n;
        } else {
            fiction += n;
        }
    }
    QVariantMap entry;
    for (int i = 0; i < 5; ++i)
        entry.insert(deletionReasonColumns().at(i), reasons[i]);
    for (const QString& c : typeColumns())
        entry.insert(c, 0);
    // With no lines, type and currency are left out, but the reason and type columns still get
    // zeros.
    if (!lines.isEmpty()) {
        const QString type = typeColumn(text(lines.last(), "doktipus"));
        if (!type.isEmpty())
            entry.insert(type, total);
        // The currency is cut to 3 characters, the grid's limit for this register.
        const QString currency = text(lines.last(), "pnem").left(3);
        if (!currency.isEmpty())
            entry.insert(QStringLiteral("pnem"), currency);
    }
    int subjects = 0;
    for (int i = 0; i < 6; ++i) {
        entry.insert(subjectColumns().at(i), subject[i]);
        subjects += subject[i];
    }
    entry.insert(QStringLiteral("szakossz"), subjects);
    entry.insert(QStringLiteral("szepir"), fiction);
    entry.insert(QStringLiteral("ifj"), youth);
    entry.insert(QStringLiteral("ar"), value);
    // The range only counts lines: 12 lines give "1 - 12", and none give "1 - 0".
    entry.insert(QStringLiteral("tetelsz"), QStringLiteral("1 - %1").arg(lines.size()));
    return entry;
}

// The list number is checked first and the date second, both before any database access; a failure
// returns only the message.
DeletionImport importDeletions(db::Connection& db, int year, int quarter, const QString& list, const QString& dateText)
{
    DeletionImport result;
    if (list.trimmed().isEmpty()) {
        result.message = QStringLiteral("Adja meg a selejtjegyzék számát, majd nyomja meg az Import gombot!");
        return result;
    }
    const QDate date = db::datetext::parse(dateText.trimmed());
    if (!date.isValid()) {
        result.result = DeletionImport::Result::BadDate;
        result.message = QStringLiteral("Hibás dátum (Dátum:): %1. A dátumot év.hó.nap. formában írja be, "
                                        "például 2024.03.15.")
                             .arg(dateText.trimmed());
        return result;
    }
    db::Transaction transaction(db);
    // Ordered by the list's own line numbers, then id, so the last line is the highest-numbered
    // one.
    const QList<QVariantMap> lines
        = db.rows(QStringLiteral("select * from selejtj where jegyzek = ? order by sorszam, id"), { list.trimmed() });
    result.lines = int(lines.size());
    if (lines.isEmpty()) {
        result.result = DeletionImport::Result::NoLines;
        result.message = QStringLiteral("Nincs ilyen rekord!");
        return result;
    }
    QVariantMap entry = deletionEntry(lines);
    entry.insert(QStringLiteral("ev"), year);
    entry.insert(QStringLiteral("nev"), quarter);
    // The running number follows the year of the write-off's date, which may differ from the
    // register's year (a December list entered in January).
    entry.insert(QStringLiteral("sorszam"), nextNumber(db, QStringLiteral("csoplkvt"), date.year()));
    // The parsed date, not the register year, becomes kelet.
    entry.insert(QStringLiteral("kelet"), date);
    entry.insert(QStringLiteral("tjegyzek"), list.trimmed());
    insertRow(db, QStringLiteral("csoplkvt"), columnsOf(Register::Deletions), entry);
    // Committed only after the insert, as in importAccessions().
    transaction.commit();
    result.entry = entry;
    result.result = DeletionImport::Result::Imported;
    return result;
}

// ----------------------------------------------------------------------------------------------
// Lists and summaries

QString tableName(Register reg)
{
    // Accessions use csoplkvgy, and the other register uses csoplkvt.
    return reg == Register::Accessions ? QStringLiteral("csoplkvgy") : QStringLiteral("csoplkvt");
}

const QStringList& columnsOf(Register reg)
{
    // Built once. This order is used for insertion and for the row set's statements, and it
    // matches the grid columns.
    static const QStringList accessions = QStringLiteral(
        "ev,nev,sorszam,kelet,szallito,kisjegyz,vetel,ajandek,konyv,av,mmedia,hangzo,mfilm,idkiadv,szakdoli,"
        "szj0,szj13,szj48,szj59,szj6,szj7,szakossz,szepir,ifj,ar,pnem,tetelsz,palyazat")
                                              .split(QLatin1Char(','));
    static const QStringList deletions = QStringLiteral(
        "ev,nev,sorszam,kelet,tjegyzek,elhaszn,elavulas,folospld,elveszett,vismajor,konyv,av,mmedia,hangzo,"
        "idkiadv,szakdoli,mfilm,szj0,szj13,szj48,szj59,szj6,szj7,szakossz,szepir,ifj,ar,pnem,tetelsz")
                                             .split(QLatin1Char(','));
    return reg == Register::Accessions ? accessions : deletions;
}

// Quarter 0 selects the whole year. Accessions are ordered by quarter, then lot number (kisjegyz),
// then running number; deletions are ordered by running number.
Statement listStatement(Register reg, int year, int quarter)
{
    const QString table = tableName(reg);
    if (reg == Register::Accessions) {
        if (quarter == 0)
            return { QStringLiteral("select * from csoplkvgy where ev = ? order by nev, kisjegyz, sorszam"), { year } };
        return { QStringLiteral("select * from csoplkvgy where ev = ? and nev = ? order by kisjegyz, sorszam"),
            { year, quarter } };
    }
    if (quarter == 0)
        return { QStringLiteral("select * from csoplkvt where ev = ? order by sorszam, nev"), { year } };
    return { QStringLiteral("select * from csoplkvt where ev = ? and nev = ? order by sorszam"), { year, quarter } };
}

namespace {

// One cell of a summary row: a summed column, a computed sum, or a fixed text.
struct SummaryCell {
    // Column sums `column`, Subjects adds the six subject columns, Units adds purchases and gifts,
    // and Fixed prints `column` as literal text.
    enum class Kind { Column, Subjects, Units, Fixed };
    QString heading;
    Kind kind = Kind::Column;
    QString column;
};

// This order is the order of the headings after the label column and of every value list.
// Accessions get 21 cells and deletions 23. "Egyéb" is fixed: empty for accessions and "0" for
// deletions.
QList<SummaryCell> summaryCells(Register reg)
{
    using K = SummaryCell::Kind;
    QList<SummaryCell> cells;
    if (reg == Register::Accessions) {
        cells << SummaryCell { QStringLiteral("Vétel"), K::Column, QStringLiteral("vetel") }
              << SummaryCell { QStringLiteral("Ajándék"), K::Column, QStringLiteral("ajandek") };
    } else {
        const QStringList headings { QStringLiteral("Elh"), QStringLiteral("Elavul"), QStringLiteral("Fölös"),
            QStringLiteral("Elvesz"), QStringLiteral("Vis m") };
        for (int i = 0; i < 5; ++i)
            cells << SummaryCell { headings.at(i), K::Column, deletionReasonColumns().at(i) };
    }
    cells << SummaryCell { QStringLiteral("Könyv"), K::Column, QStringLiteral("konyv") }
          << SummaryCell { reg == Register::Accessions ? QStringLiteral("Id") : QStringLiteral("id.kiadv."), K::Column,
                 QStringLiteral("idkiadv") }
          << SummaryCell { reg == Register::Accessions ? QStringLiteral("Szakd") : QStringLiteral("Szakd."), K::Column,
                 QStringLiteral("szakdoli") }
          << SummaryCell { QStringLiteral("Mfilm"), K::Column, QStringLiteral("mfilm") }
          << SummaryCell { QStringLiteral("AV"), K::Column, QStringLiteral("av") }
          << SummaryCell { QStringLiteral("Mmédia"), K::Column, QStringLiteral("mmedia") }
          << SummaryCell { QStringLiteral("Hg"), K::Column, QStringLiteral("hangzo") }
          << SummaryCell { QStringLiteral("Egyéb"), K::Fixed,
                 reg == Register::Accessions ? QString() : QStringLiteral("0") };
    const QStringList subjectHeadings { QStringLiteral("0"), QStringLiteral("1,3"), QStringLiteral("4,8"),
        QStringLiteral("5,9"), QStringLiteral("6"), QStringLiteral("7") };
    for (int i = 0; i < 6; ++i)
        cells << SummaryCell { subjectHeadings.at(i), K::Column, subjectColumns().at(i) };
    cells << SummaryCell { QStringLiteral("Szkö"), K::Subjects, {} }
          << SummaryCell { QStringLiteral("Szép"), K::Column, QStringLiteral("szepir") }
          << SummaryCell { QStringLiteral("Ifj"), K::Column, QStringLiteral("ifj") };
    if (reg == Register::Accessions)
        cells << SummaryCell { QStringLiteral("Össz"), K::Units, {} };
    cells << SummaryCell { QStringLiteral("Ár"), K::Column, QStringLiteral("ar") };
    return cells;
}

// These columns, in this order, become the select list of quarterSums(), and the query values are
// read back by the same positions.
QStringList summedColumns(Register reg)
{
    QStringList columns;
    for (const SummaryCell& cell : summaryCells(reg))
        if (cell.kind == SummaryCell::Kind::Column)
            columns << cell.column;
    return columns;
}

// The numbers of one summary row: every cell's value (Fixed cells hold nothing).
QList<double> rowValues(Register reg, const QVariantMap& sums)
{
    // Gives one value per cell, at the same index as in summaryCells(). Units and Subjects are
    // computed from the column sums, which quarterSums() has already clamped.
    QList<double> values;
    for (const SummaryCell& cell : summaryCells(reg)) {
        switch (cell.kind) {
        case SummaryCell::Kind::Column:
            values << sums.value(cell.column).toDouble();
            break;
        case SummaryCell::Kind::Subjects: {
            double s = 0;
            for (const QString& c : subjectColumns())
                s += sums.value(c).toDouble();
            values << s;
            break;
        }
        case SummaryCell::Kind::Units:
            values << sums.value(QStringLiteral("vetel")).toDouble() + sums.value(QStringLiteral("ajandek")).toDouble();
            break;
        case SummaryCell::Kind::Fixed:
            values << 0;
            break;
        }
    }
    return values;
}

// `values` must follow the order of summaryCells(). The value column uses reports::decimalText,
// and other numbers are cut to integers by the qint64 cast, so 12.0 gives "12".
QStringList rowTexts(Register reg, const QString& label, const QList<double>& values)
{
    QStringList texts { label };
    const QList<SummaryCell> cells = summaryCells(reg);
    for (int i = 0; i < cells.size(); ++i) {
        if (cells.at(i).kind == SummaryCell::Kind::Fixed)
            texts << cells.at(i).column;
        else if (cells.at(i).column == QLatin1String("ar"))
            texts << reports::decimalText(values.at(i));
        else
            texts << QString::number(qint64(values.at(i)));
    }
    return texts;
}

} // namespace

// Runs one aggregate query per call, over the entries of `year` whose quarter column equals
// `quarter`.
QVariantMap quarterSums(db::Connection& db, Register reg, int year, int quarter)
{
    const QStringList columns = summedColumns(reg);
    QStringList sums;
    for (const QString& c : columns)
        sums << QStringLiteral("sum(%1)").arg(c);
    QSqlQuery query
        = db.exec(QStringLiteral("select %1 from %2 where ev = ? and nev = ?").arg(sums.join(','), tableName(reg)),
            { year, quarter });
    const bool found = query.next();
    QVariantMap result;
    for (int i = 0; i < columns.size(); ++i) {
        // A sum over no entries (null) or not above 0 shows as 0.
        const double value = found ? query.value(i).toDouble() : 0;
        result.insert(columns.at(i), value > 0 ? value : 0.0);
    }
    return result;
}

QStringList summaryHeadings(Register reg)
{
    // The leading empty heading belongs to the label column, so there is one more heading than
    // there are cells.
    QStringList headings { QString() };
    for (const SummaryCell& cell : summaryCells(reg))
        headings << cell.heading;
    return headings;
}

// A quarter from 1 to 4 gives one row, labelled for example "2.n.év". Quarter 0 gives four quarter
// rows plus "Év össz.", whose numbers add the quarters' values instead of running a yearly query.
Summary summary(db::Connection& db, Register reg, int year, int quarter)
{
    Summary result;
    result.headings = summaryHeadings(reg);
    const auto label = [](int q) { return QStringLiteral("%1.n.év").arg(q); };
    if (quarter != 0) {
        result.rows << rowTexts(reg, label(quarter), rowValues(reg, quarterSums(db, reg, year, quarter)));
        return result;
    }
    const QList<SummaryCell> cells = summaryCells(reg);
    QList<double> year4(cells.size(), 0.0);
    for (int q = 1; q <= 4; ++q) {
        const QList<double> values = rowValues(reg, quarterSums(db, reg, year, q));
        result.rows << rowTexts(reg, label(q), values);
        for (int i = 0; i < cells.size(); ++i) {
            // The accessions' yearly value adds the quarters' values rounded to whole numbers.
            const bool rounded = reg == Register::Accessions && cells.at(i).column == QLatin1String("ar");
            // For example, accession values of 100.5 and 200.5 in two quarters give 100 + 200 =
            // 300 in the year row, while the quarter rows show the unrounded values.
            year4[i] += rounded ? roundHalfEven(values.at(i)) : values.at(i);
        }
    }
    result.rows << rowTexts(reg, QStringLiteral("Év össz."), year4);
    return result;
}

// Text shown by the accessions window's "Súgó" button.
QString accessionsHelp()
{
    return QStringLiteral("Először adja meg az évet és a negyedévet.\n"
                          "Ha az egész évet szeretné lekérdezni, negyedévnek állítson be nullát.\n"
                          "Ezután nyomja meg a Lista vagy az Összesítés gombot.\n"
                          "Az adatoknak a leltárkönyvből való átemeléséhez,\n"
                          "adja meg a gyarapodási nyilvántartási számot (gynyt) majd nyomja meg az Import gombot!\n"
                          "Ekkor az adatok átemelésre kerülnek és a program el is menti a csoportos leltárkönyvbe.\n"
                          "Kézzel is kitöltheti a mezőket: ekkor az Új tétel gombbal tud üres mezők létrehozni,\n"
                          "majd az adatok kitöltése után a Mentés gombbal mentsen.");
}

// Text shown by the deletions window's "Súgó" button.
QString deletionsHelp()
{
    return QStringLiteral("Az adatoknak a selejtjegyzékből való átemeléséhez (Import)\n"
                          "adja meg a selejtjegyzék számát, a negyedévet és a selejtezés dátumát.\n"
                          "Ezután nyomja meg az Import gombot.\n"
                          "Ekkor az adatok átemelésre kerülnek és a program el is menti a csoportos leltárkönyvbe.\n"
                          "Lekérdezéshez válassza ki az évet és a negyedévet, majd nyomja meg a Lista gombot!\n"
                          "Teljes év listázásához negyedévnek állítson be nullát.\n"
                          "Kézzel is kitöltheti a mezőket: ekkor az Új tétel gombbal tud üres mezők létrehozni,\n"
                          "majd az adatok kitöltése után a Mentés gombbal mentsen.");
}

} // namespace zentar::registers::group

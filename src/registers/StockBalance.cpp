/*
 * Computes the group inventory book's balance lines in csoplkvo, plus the minority stock line in
 * csoplkvossz, in steps that build on each other. closeQuarter sums a quarter's accession
 * (csoplkvgy) and deletion (csoplkvt) entries per document type. closeYear adds up the lines
 * closeQuarter wrote, and summariseStock adds the year lines from closeYear to the previous year's
 * stock. Each step refuses to run when its marker line already exists for the period. Otherwise it
 * inserts all its lines inside one transaction through LineWriter, committed at the end. Counts
 * carries one line's figures from the rows read to the row written.
 */
#include "registers/StockBalance.h"

#include "db/Keys.h"
#include "db/Statements.h"
#include "registers/GroupRegisters.h"

#include <array>

namespace zentar::registers::balance {

namespace {

// The numbers of one balance line.
struct Counts {
    int db = 0;
    // The six subject figures, in the order of group::subjectColumns(), which both reading and
    // writing index by position.
    std::array<int, 6> subject {};
    // The subject total, which callers recompute from subject with subjects() rather than trusting
    // read values, except where addLine is told withTotal.
    int szakossz = 0;
    int szepir = 0;
    int ifj = 0;
    double ar = 0;

    // Example: subject figures 3, 0, 2, 0, 1, 0 give 6.
    int subjects() const
    {
        int s = 0;
        for (int v : subject)
            s += v;
        return s;
    }
    // Adds a stored line's columns (its own szakossz when `withTotal`, else the subject sum).
    void addLine(const QVariantMap& line, bool withTotal)
    {
        db += line.value(QStringLiteral("db")).toInt();
        for (int i = 0; i < 6; ++i)
            subject[i] += line.value(group::subjectColumns().at(i)).toInt();
        szakossz += withTotal ? line.value(QStringLiteral("szakossz")).toInt() : 0;
        szepir += line.value(QStringLiteral("szepir")).toInt();
        ifj += line.value(QStringLiteral("ifj")).toInt();
        ar += line.value(QStringLiteral("ar")).toDouble();
    }
    void add(const Counts& other)
    {
        db += other.db;
        for (int i = 0; i < 6; ++i)
            subject[i] += other.subject[i];
        szakossz += other.szakossz;
        szepir += other.szepir;
        ifj += other.ifj;
        ar += other.ar;
    }
    // Field by field, so a result can be negative: 10 units added and 12 deleted give db -2.
    Counts minus(const Counts& other) const
    {
        Counts c = *this;
        c.db -= other.db;
        for (int i = 0; i < 6; ++i)
            c.subject[i] -= other.subject[i];
        c.szakossz -= other.szakossz;
        c.szepir -= other.szepir;
        c.ifj -= other.ifj;
        c.ar -= other.ar;
        return c;
    }
};

// Inserts one balance row per write. Each write fetches a fresh key with db::nextKey, and written
// counts the rows for StepResult.
struct LineWriter {
    db::Connection& db;
    QString table;
    int written = 0;

    void write(int year, const QVariant& quarter, const QString& megn, const QString& type, const Counts& c,
        const QString& pnem, const QVariant& nemz = {})
    {
        QVariantMap row;
        row.insert(QStringLiteral("id"), db::nextKey(db, table, QStringLiteral("id")));
        row.insert(QStringLiteral("ev"), year);
        // A missing quarter is stored as a typed null, so year lines have null nev; closeYear
        // tells the quarters' total lines apart by "nev is not null".
        row.insert(QStringLiteral("nev"), quarter.isValid() ? quarter : QVariant(QMetaType(QMetaType::Int)));
        row.insert(QStringLiteral("megn"), megn);
        row.insert(QStringLiteral("doktipus"), type);
        row.insert(QStringLiteral("db"), c.db);
        for (int i = 0; i < 6; ++i)
            row.insert(group::subjectColumns().at(i), c.subject[i]);
        row.insert(QStringLiteral("szakossz"), c.szakossz);
        row.insert(QStringLiteral("szepir"), c.szepir);
        row.insert(QStringLiteral("ifj"), c.ifj);
        row.insert(QStringLiteral("ar"), c.ar);
        row.insert(QStringLiteral("pnem"), pnem.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(pnem));
        row.insert(QStringLiteral("nemz"), nemz.isValid() ? nemz : QVariant(QMetaType(QMetaType::QString)));
        // The row map carries exactly the keys of columns(), the column list of the insert
        // statement.
        db.execNamed(db::insertStatement(table, columns()), row);
        ++written;
    }
};

void say(const Progress& progress, const QString& text)
{
    // The progress callback is optional; an empty one is skipped.
    if (progress)
        progress(text);
}

const QString kHuf = QStringLiteral("HUF");

// The quarter's units per document type from one register's entries: an entry counts for each
// of the four types whose column is above 0 (an imported entry has one such column).
std::array<Counts, 4> registerCounts(db::Connection& db, const QString& table, int year, int quarter)
{
    static const QStringList typeColumns { QStringLiteral("konyv"), QStringLiteral("av"), QStringLiteral("mmedia"),
        QStringLiteral("hangzo") };
    std::array<Counts, 4> counts;
    const QList<QVariantMap> entries = db.rows(
        QStringLiteral("select * from %1 where ev = ? and nev = ? order by sorszam").arg(table), { year, quarter });
    for (const QVariantMap& entry : entries) {
        for (int t = 0; t < 4; ++t) {
            const int units = entry.value(typeColumns.at(t)).toInt();
            if (units <= 0)
                continue;
            Counts& c = counts[t];
            c.db += units;
            for (int i = 0; i < 6; ++i)
                c.subject[i] += entry.value(group::subjectColumns().at(i)).toInt();
            c.szepir += entry.value(QStringLiteral("szepir")).toInt();
            c.ifj += entry.value(QStringLiteral("ifj")).toInt();
            c.ar += entry.value(QStringLiteral("ar")).toDouble();
        }
    }
    for (Counts& c : counts)
        c.szakossz = c.subjects();
    return counts;
}

bool exists(db::Connection& db, const QString& sql, const db::Params& params)
{
    return !db.rows(sql, params).isEmpty();
}

} // namespace

// The insert order of every balance row in both tables.
const QStringList& columns()
{
    static const QStringList list
        = QStringLiteral("id,ev,nev,megn,doktipus,db,szj0,szj13,szj48,szj59,szj6,szj7,szakossz,szepir,ifj,ar,pnem,nemz")
              .split(QLatin1Char(','));
    return list;
}

// Index t matches typeColumns[t] in registerCounts: konyv, av, mmedia, hangzo.
const QStringList& quarterTypes()
{
    static const QStringList list { QStringLiteral("Könyv"), QStringLiteral("AV (h.film)"),
        QStringLiteral("Multimédia"), QStringLiteral("Hangzó (zene)") };
    return list;
}

const QStringList& yearTypes()
{
    static const QStringList list { QStringLiteral("Könyv"), QStringLiteral("Időszaki k."), QStringLiteral("Szakdolg."),
        QStringLiteral("Mikrofilm"), QStringLiteral("AV (h.film)"), QStringLiteral("Multimédia"),
        QStringLiteral("Hangzó (zene)") };
    return list;
}

const QStringList& pickTypes()
{
    static const QStringList list { QStringLiteral("Könyv"), QStringLiteral("Időszaki kiadv."),
        QStringLiteral("Szakdolgozat"), QStringLiteral("Mikrofilm"), QStringLiteral("AV (h.film)"),
        QStringLiteral("Multimédia"), QStringLiteral("Hangzó (zene)"), QStringLiteral("Egyéb") };
    return list;
}

StepResult closeQuarter(db::Connection& db, int year, int quarter, const Progress& progress)
{
    StepResult result;
    // Only quarters 1 to 4 are closed.
    if (quarter < 1 || quarter > 4) {
        result.message = QStringLiteral("Importálni csak negyedévet lehet!");
        return result;
    }
    // Any csoplkvo line for the year and quarter blocks a second closing.
    if (exists(db, QStringLiteral("select first 1 id from csoplkvo where ev = ? and nev = ?"), { year, quarter })) {
        result.message = QStringLiteral(
            "A negyedév zárása már megtörtént!\nHa új zárást akar csinálni, előbb törölje az adatokat");
        return result;
    }
    db::Transaction transaction(db);
    LineWriter out { db, QStringLiteral("csoplkvo") };
    say(progress, QStringLiteral("Gyarapodás összesítése. Kérem várjon!"));
    const std::array<Counts, 4> added = registerCounts(db, QStringLiteral("csoplkvgy"), year, quarter);
    say(progress, QStringLiteral("Gyarapodás..."));
    say(progress, QStringLiteral("Gyarapodás mentése"));
    // One quarter writes 4 accession lines, 4 deletion lines, 4 net lines and one overall total:
    // 13 lines in all.
    for (int t = 0; t < 4; ++t)
        out.write(year, quarter, QStringLiteral("Gyarapodás"), quarterTypes().at(t), added[t], kHuf);
    say(progress, QStringLiteral("Gyarapodás kész."));
    say(progress, QStringLiteral("Törlés"));
    const std::array<Counts, 4> deleted = registerCounts(db, QStringLiteral("csoplkvt"), year, quarter);
    say(progress, QStringLiteral("Törlés kiírása."));
    for (int t = 0; t < 4; ++t)
        out.write(year, quarter, QStringLiteral("Törlés"), quarterTypes().at(t), deleted[t], kHuf);
    say(progress, QStringLiteral("Negyedév összesítése."));
    Counts total;
    for (int t = 0; t < 4; ++t) {
        // Net per type is accessions minus deletions. Example: 10 books added and 3 deleted give
        // 7, which is also added to the overall total.
        const Counts net = added[t].minus(deleted[t]);
        total.add(net);
        out.write(year, quarter, QStringLiteral("Összesen"), quarterTypes().at(t), net, kHuf);
    }
    out.write(year, quarter, QStringLiteral("Összesen"), QStringLiteral("Összesen"), total, kHuf);
    transaction.commit();
    result.done = true;
    result.written = out.written;
    result.message = QStringLiteral("A negyedévi zárás kész, az adatok mentése megtörtént!");
    return result;
}

StepResult closeYear(db::Connection& db, int year, const Progress& progress)
{
    StepResult result;
    // The marker is the 'Év összesen' line written by the last kind below.
    if (exists(db, QStringLiteral("select first 1 id from csoplkvo where ev = ? and megn = 'Év összesen'"), { year })) {
        result.message = QStringLiteral("Az éves zárás már megtörtént!");
        return result;
    }
    db::Transaction transaction(db);
    LineWriter out { db, QStringLiteral("csoplkvo") };
    const QList<QPair<QString, QString>> kinds { { QStringLiteral("Gyarapodás"), QStringLiteral("Gyar. össz") },
        { QStringLiteral("Törlés"), QStringLiteral("Törlés össz") },
        { QStringLiteral("Összesen"), QStringLiteral("Év összesen") } };
    for (const auto& [quarterly, yearly] : kinds) {
        Counts total;
        QString totalCurrency;
        // Sums every quarter's line of this kind and type; year lines carry other megn values, so
        // they are not re-read.
        for (const QString& type : yearTypes()) {
            say(progress, type);
            Counts sum;
            QString currency;
            const QList<QVariantMap> lines = db.rows(
                QStringLiteral("select * from csoplkvo where ev = ? and megn = ? and doktipus = ? order by id"),
                { year, quarterly, type });
            for (const QVariantMap& line : lines) {
                sum.addLine(line, false);
                // The line's currency is that of the last line by id, even an empty one; only
                // non-empty currencies update the kind's total currency.
                currency = line.value(QStringLiteral("pnem")).toString().left(15);
            }
            sum.szakossz = sum.subjects();
            total.add(sum);
            if (!currency.isEmpty())
                totalCurrency = currency;
            out.write(year, {}, yearly, type, sum, currency);
        }
        // The net year total is taken from the quarters' own total lines rather than the per-type
        // sums. Each kind therefore writes 7 type lines and one total, 24 lines for the year.
        if (quarterly == QLatin1String("Összesen")) {
            // The year's net total adds the quarters' own total lines.
            total = Counts();
            const QList<QVariantMap> lines = db.rows(QStringLiteral("select * from csoplkvo where ev = ? and "
                                                                    "megn = 'Összesen' and doktipus = 'Összesen' "
                                                                    "and nev is not null order by id"),
                { year });
            for (const QVariantMap& line : lines) {
                total.addLine(line, false);
                const QString currency = line.value(QStringLiteral("pnem")).toString().left(15);
                if (!currency.isEmpty())
                    totalCurrency = currency;
            }
            total.szakossz = total.subjects();
        }
        out.write(year, {}, yearly, QStringLiteral("Összesen"), total, totalCurrency);
    }
    transaction.commit();
    result.done = true;
    result.written = out.written;
    return result;
}

StepResult summariseStock(db::Connection& db, int year, const Progress& progress)
{
    StepResult result;
    if (exists(db, QStringLiteral("select first 1 id from csoplkvo where ev = ? and megn = 'Állomány összesen'"),
            { year })) {
        result.message = QStringLiteral("Az összesítés már megtörént!");
        return result;
    }
    db::Transaction transaction(db);
    LineWriter out { db, QStringLiteral("csoplkvo") };
    Counts grand;
    QString lastCurrency;
    for (const QString& type : yearTypes()) {
        say(progress, type);
        // Types are matched by their first two letters: "Könyv" gives "Kö%" and "AV (h.film)"
        // gives "AV%". 'Év %' selects the 'Év összesen' net lines.
        const QString prefix = type.left(2) + QLatin1Char('%');
        Counts stock;
        const QList<QVariantMap> previous
            = db.rows(QStringLiteral("select * from csoplkvo where ev = ? and megn = "
                                     "'Állomány összesen' and doktipus like ? order by id"),
                { year - 1, prefix });
        // Only the first previous stock line by id is taken, with its own stored subject total.
        if (!previous.isEmpty())
            stock.addLine(previous.first(), true);
        say(progress, type + QStringLiteral(" állomány"));
        const QList<QVariantMap> net = db.rows(
            QStringLiteral("select * from csoplkvo where ev = ? and megn like 'Év %' and doktipus like ? order by id"),
            { year, prefix });
        // A type with stock last year but no net line this year still gets no line, and nothing of
        // it reaches the grand total.
        if (net.isEmpty())
            continue; // no net change of the type this year: no stock line
        Counts change;
        change.addLine(net.first(), true);
        stock.add(change);
        grand.add(change);
        lastCurrency = net.first().value(QStringLiteral("pnem")).toString().left(20);
        out.write(year, {}, QStringLiteral("Állomány összesen"), type, stock, lastCurrency);
    }
    say(progress, QStringLiteral("Mindösszesen"));
    // Mindösszesen is written only when the previous year has one, adding this year's net changes
    // to it.
    const QList<QVariantMap> previousTotal = db.rows(
        QStringLiteral("select * from csoplkvo where ev = ? and megn = 'Mindösszesen' order by id"), { year - 1 });
    if (!previousTotal.isEmpty()) {
        Counts total;
        total.addLine(previousTotal.first(), true);
        total.add(grand);
        out.write(year, {}, QStringLiteral("Mindösszesen"), QStringLiteral("Összesen"), total, lastCurrency);
    }
    transaction.commit();
    result.done = true;
    result.written = out.written;
    return result;
}

StepResult minorityStock(db::Connection& db, int year, const Progress& progress)
{
    StepResult result;
    if (exists(db, QStringLiteral("select first 1 id from csoplkvossz where ev = ? and nemz = 'i'"), { year })) {
        result.message = QStringLiteral("A nemzetiségi állomány összesítése erre az évre már megtörtént!\n"
                                        "Ha új összesítést akar csinálni, előbb törölje az adatokat");
        return result;
    }
    say(progress, QStringLiteral("Nemzetiségi állomány összesítése. Kérem várjon!"));
    db::Transaction transaction(db);
    Counts c;
    const QList<QVariantMap> lines = db.rows(
        QStringLiteral("select * from lkonyv where nemz = 'i' and (statusz is null or statusz <> 's') order by id"));
    for (const QVariantMap& line : lines) {
        // Negative unit counts are treated as 0, and only positive prices are summed.
        const int units = qMax(0, line.value(QStringLiteral("egyszam")).toInt());
        const QString location = line.value(QStringLiteral("lhely")).toString().toLower();
        const QString notation = line.value(QStringLiteral("szakj")).toString();
        // Example: egyszam 3 with lhely "Gyerekrészleg" lowercases to contain "gyerek" and adds 3
        // to ifj. A line with a notation whose subjectClass is negative counts only in db.
        if (location.contains(QStringLiteral("gyerek")) || location == QStringLiteral("ifjúsági")) {
            c.ifj += units;
        } else if (!notation.isEmpty()) {
            const int k = group::subjectClass(notation, false);
            if (k >= 0)
                c.subject[k] += units;
        } else {
            c.szepir += units;
        }
        c.db += units;
        const double price = line.value(QStringLiteral("ar")).toDouble();
        if (price > 0)
            c.ar += price;
    }
    c.szakossz = c.subjects();
    LineWriter out { db, QStringLiteral("csoplkvossz") };
    // The one line written carries nemz 'i', which is the marker checked at the start.
    out.write(year, {}, QStringLiteral("Állomány összesen"), QStringLiteral("Könyv"), c, kHuf, QStringLiteral("i"));
    transaction.commit();
    result.done = true;
    result.written = out.written;
    result.message = QStringLiteral("A nemzetiségi állomány összesítése kész.");
    return result;
}

QString helpText()
{
    // Hungarian usage steps for the balance window, returned as one string with embedded line
    // breaks.
    return QStringLiteral("Először adja meg az évet és a negyedévet.\n"
                          "Ha az egész évet szeretné lekérdezni, negyedévnek állítson be nullát.\n"
                          "Ezután nyomja meg a Lista gombot.\n"
                          "Az összesítéshez válassza ki az évet és negyedévet, majd nyomja meg az Import gombot!\n"
                          "Ekkor az adatok átemelésre kerülnek és a program el is menti a csoportos leltárkönyvbe.\n"
                          "Kézzel is kitöltheti a mezőket: ekkor az Új tétel gombbal tud üres mezők létrehozni,\n"
                          "majd az adatok kitöltése után a Mentés gombbal mentsen.");
}

} // namespace zentar::registers::balance

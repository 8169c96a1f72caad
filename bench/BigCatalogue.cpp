/*
 * Builds the timing catalogue with batched bulk inserts: each record gets its copies, one
 * inventory line per copy, and author and title index rows, all drawn from a fixed-seed generator
 * so that every build produces the same data. ensureCatalogue builds only when konyv holds fewer
 * than kRecords rows. It then always calls fillSearchColumns, which returns at once if any record
 * already has an ISBN. Each batch of records is written and committed in its own transaction.
 */
#include "BigCatalogue.h"

#include "catalogue/BulkInsert.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

namespace zentar::bench {

namespace {

// Records per transaction; the id <= kRecords test cuts the last batch short, so 100,000 records
// make exactly ten batches.
constexpr int kBatch = 10000;

const QStringList kSurnames = { "Nagy", "Kovács", "Tóth", "Szabó", "Horváth", "Varga", "Kiss", "Molnár", "Németh",
    "Farkas", "Balogh", "Papp", "Takács", "Juhász", "Lakatos", "Mészáros", "Oláh", "Simon", "Rácz", "Fekete",
    "Szilágyi", "Török", "Fehér", "Balázs", "Gál", "Kis", "Szűcs", "Kocsis", "Orsós", "Pintér", "Fodor", "Szalai",
    "Sipos", "Magyar", "Lukács", "Gulyás", "Biró", "Király", "Katona", "László", "Jakab", "Bogdán", "Balog", "Sándor",
    "Boros", "Fazekas", "Kelemen", "Antal", "Orosz", "Somogyi", "Fülöp", "Veres", "Budai", "Vincze", "Hegedűs", "Deák",
    "Pap", "Bálint", "Illés", "Pál", "Vass", "Szőke", "Fábián", "Vörös", "Lengyel", "Bognár", "Jónás", "Szücs", "Hajdu",
    "Halász", "Máté", "Székely", "Gáspár", "Kozma", "Pásztor", "Bakos", "Dudás", "Major", "Virág", "Hegedüs", "Orbán",
    "Barta", "Vida", "Kántor", "Ács", "Soós", "Bozsik", "Vadász", "Erdős", "Csonka", "Pongrácz", "Győri", "Mohácsi",
    "Ujvári", "Rigó", "Bodnár", "Szekeres", "Benkő", "Zsigmond", "Dobos" };
const QStringList kGiven = { "Anna", "Béla", "Csaba", "Dezső", "Erzsébet", "Ferenc", "Gábor", "Hajnalka", "István",
    "János", "Katalin", "László", "Mária", "Nándor", "Orsolya", "Péter", "Réka", "Sándor", "Tamás", "Zoltán" };
const QStringList kWords
    = { "kert", "tenger", "város", "erdő", "hegy", "ház", "nyár", "tél", "ősz", "tavasz", "fény", "árnyék", "út", "híd",
          "folyó", "álom", "dal", "mese", "titok", "kapu", "csillag", "hold", "nap", "szél", "vihar", "virág", "madár",
          "kő", "tűz", "víz", "idő", "élet", "könyv", "levél", "ablak", "torony", "kastély", "malom", "sziget", "vár" };
const QStringList kLocations = { "Felnőtt", "Gyerek", "Olvasóterem", "Raktár" };
// "Könyv" fills six of the ten entries, so about six records in ten are books.
const QStringList kTypes
    = { "Könyv", "Könyv", "Könyv", "Könyv", "Könyv", "Könyv", "AV", "Multimédia", "Hangzó", "Szakdolgozat" };

QString pick(QRandomGenerator& random, const QStringList& list)
{
    // bounded(n) yields 0 to n-1, so the index always stays inside the list.
    return list.at(int(random.bounded(quint32(list.size()))));
}

// Gives one to four words: the first is capitalised and zero to three more follow, e.g. "Torony
// kert hold".
QString title(QRandomGenerator& random)
{
    QString t = pick(random, kWords);
    t[0] = t[0].toUpper();
    const int more = int(random.bounded(4u));
    for (int i = 0; i < more; ++i)
        t += QLatin1Char(' ') + pick(random, kWords);
    return t;
}

void build(db::Connection& db)
{
    // A fixed seed gives every build the same names, titles and types, so timings from separate
    // builds compare on the same data.
    QRandomGenerator random(20240315);
    QElapsedTimer timer;
    timer.start();
    // These keys keep counting across batches, so sorszam values and copy numbers are unique over
    // the whole catalogue, not just within one batch.
    int copyKey = 0;
    int authorKey = 0;
    int titleKey = 0;
    for (int start = 1; start <= kRecords; start += kBatch) {
        db::Transaction transaction(db);
        catalogue::BulkInsert records(db,
            QStringLiteral("insert into konyv (id, doktipus, szakj, raktj, szerzo, fc, "
                           "ac, kiadas, kiadev, tszo, nyelv) values (?,?,?,?,?,?,?,?,?,?,?)"));
        catalogue::BulkInsert copies(db,
            QStringLiteral("insert into kpld (sorszam, id, vonalkod, lszam, lhely, "
                           "statusz, beszdatum, doktipus) values (?,?,?,?,?,?,?,?)"));
        catalogue::BulkInsert authors(db,
            QStringLiteral("insert into kszerzo (sorszam, doktipus, id, szerzo) "
                           "values (?,?,?,?)"));
        catalogue::BulkInsert inventory(db,
            QStringLiteral("insert into lkonyv (id, doktipus, lszam, cim, szerzo, "
                           "egyszam, ar, pnem, lhely, megvane) "
                           "values (?,?,?,?,?,1,1500,'HUF',?,'i')"));
        catalogue::BulkInsert titles(
            db, QStringLiteral("insert into kcim (sorszam, doktipus, id, cim) values (?,?,?,?)"));
        for (int id = start; id < start + kBatch && id <= kRecords; ++id) {
            const QString type = pick(random, kTypes);
            const QString author = pick(random, kSurnames) + QLatin1Char(' ') + pick(random, kGiven);
            const QString fc = title(random);
            // About one record in three gets a subtitle; otherwise ac stays empty and is stored as
            // a null QVariant.
            const bool subtitle = random.bounded(3u) == 0;
            const QString ac = subtitle ? title(random).toLower() : QString();
            // szakj is 0 to 899, raktj is the author's initial plus 0 to 98, and the year is 1950
            // to 2024.
            records.run({ id, type, QString::number(random.bounded(900u)),
                author.left(1).toUpper() + QString::number(random.bounded(99u)), author, fc,
                subtitle ? QVariant(ac) : QVariant(),
                QStringLiteral("Budapest : ") + pick(random, kSurnames) + QStringLiteral(" Kiadó"),
                QString::number(1950 + random.bounded(75u)), pick(random, kWords), QStringLiteral("magyar") });
            // Every record has one author row; about one in four gets a second row with another
            // random name.
            authors.run({ ++authorKey, type, id, author });
            if (random.bounded(4u) == 0)
                authors.run(
                    { ++authorKey, type, id, pick(random, kSurnames) + QLatin1Char(' ') + pick(random, kGiven) });
            titles.run({ ++titleKey, type, id, fc.left(500) });
            if (subtitle)
                titles.run({ ++titleKey, type, id, ac.left(500) });
            // Half of the records have a second copy: 150,000 copies in all.
            const int copyCount = id % 2 == 0 ? 2 : 1;
            // Even ids get two copies and odd ids one.
            for (int c = 0; c < copyCount; ++c) {
                ++copyKey;
                const QString location = pick(random, kLocations);
                // The barcode is 100000 plus the copy key, and the inventory number equals the
                // key, so copy 1 has barcode 100001 and inventory number 1.
                copies.run({ copyKey, id, QString::number(100000 + copyKey), copyKey, location, QStringLiteral("3 hét"),
                    QStringLiteral("2024"), type });
                // The inventory line uses the copy key both as its id and as its lszam, so it
                // matches its copy one to one.
                inventory.run({ copyKey, type, copyKey, fc.left(500), author, location });
            }
        }
        transaction.commit();
    }
    std::printf("built %d records, %d copies and inventory lines, %d author rows, %d title rows in %.1f s\n", kRecords,
        copyKey, authorKey, titleKey, timer.elapsed() / 1000.0);
}

} // namespace

// The columns the first catalogues of this program were built without (ISBN, ISSN, UDC, printer,
// TMT), filled from the record key so that every search criterion has something to find.
void fillSearchColumns(db::Connection& db)
{
    // Any filled ISBN means the update already ran, so a later run skips it.
    if (db.scalar(QStringLiteral("select count(*) from konyv where isbn is not null")).toInt() > 0)
        return;
    QElapsedTimer timer;
    timer.start();
    db::Transaction transaction(db);
    // Derives every value from the id in one update. For id 12: ISBN 978-963-95028-012-2, UDC
    // 34.12, Kossuth Nyomda 12, Debrecen 12. Only ids divisible by ten get an ISSN; id 10 gets
    // 0010-0310.
    db.exec(QStringLiteral(
        "update konyv set "
        "isbn = '978-963-' || lpad(mod(id * 7919, 100000), 5, '0') || '-' || lpad(mod(id, 1000), 3, '0') || '-' || "
        "mod(id, 10), "
        "issn = iif(mod(id, 10) = 0, lpad(mod(id, 10000), 4, '0') || '-' || lpad(mod(id * 31, 10000), 4, '0'), null), "
        "eto = mod(id, 9) || mod(id * 7, 10) || '.' || mod(id, 100), "
        "nyomda = iif(mod(id, 3) = 0, 'Alföldi Nyomda', iif(mod(id, 3) = 1, 'Kossuth Nyomda', 'Dürer Nyomda')) || ' ' "
        "|| mod(id, 50), "
        "tmt = iif(mod(id, 4) = 0, 'Budapest', iif(mod(id, 4) = 1, 'Szeged', iif(mod(id, 4) = 2, 'Debrecen', 'Pécs'))) "
        "|| ' ' || mod(id, 300)"));
    transaction.commit();
    std::printf("filled ISBN, ISSN, UDC, printer and TMT in %.1f s\n", timer.elapsed() / 1000.0);
}

void ensureCatalogue(db::Connection& db)
{
    // The catalogue is built only when konyv holds fewer than kRecords rows.
    if (db.scalar(QStringLiteral("select count(*) from konyv")).toInt() < kRecords)
        build(db);
    fillSearchColumns(db);
}

} // namespace zentar::bench

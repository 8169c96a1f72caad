/*
 * Extends the database fixture with helpers that insert readers, loans and visits directly into
 * olvaso, kolcsdok and latogato, so each statistics test builds exactly the rows it counts. Loan
 * and visit ids come from two per-fixture counters that start at 0 and grow by one before each
 * insert, so callers pass no id and rows never collide within a test.
 */
#pragma once

#include "support/TestDatabase.h"

#include <QDate>

namespace zentar::test {

// Readers, lending events, visits, internet uses, events and catalogue searches written straight
// into their tables, as the circulation windows write them.
class StatisticsTest : public DbTest {
protected:
    // Each reader gets nyilvszam equal to id, the barcode "B" followed by id, keskod 0 and the
    // same city and street, so readers differ only in the fields a test passes.
    void addReader(int id, const QString& name, const QString& department, const QDate& registered = {},
        const QDate& born = {}, const QString& sex = QStringLiteral("n"), const QString& occupation = {})
    {
        db.exec("insert into olvaso (id, nyilvszam, nev, vonalkod, reszleg, keskod, beirdatum, szulido, neme, fogl, "
                "allvaros, allcim) values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 'Pécs', 'Fő utca 1.')",
            { id, id, name, QStringLiteral("B%1").arg(id), department, registered, born, sex, occupation });
    }
    // olvkat follows the department: 'g' only for Gyerek and 'f' for any other, the empty
    // department included; the document code and type are fixed.
    void addLoan(int reader, const QDate& day, const QString& department,
        const QString& title = QStringLiteral("Egri csillagok"))
    {
        const QString kind = department == QLatin1String("Gyerek") ? QStringLiteral("g") : QStringLiteral("f");
        db.exec("insert into kolcsdok (id, olvid, olvkat, dokvkod, cim, doktipus, datum, reszleg) "
                "values (?, ?, ?, 'K1', ?, 'Könyv', ?, ?)",
            { ++lastLoan, reader, kind, title, day, department });
    }
    // Writes one visit row with separate child and adult counts; the usage tests show several rows
    // of a day and department being summed.
    void addVisit(const QDate& day, const QString& department, int children, int adults)
    {
        db.exec("insert into latogato (id, datum, reszleg, gyerek, felnott) values (?, ?, ?, ?, ?)",
            { ++lastVisit, day, department, children, adults });
    }
    // Last id given to a loan; it is pre-incremented, so the first loan of a test gets id 1.
    int lastLoan = 0;
    int lastVisit = 0;
};

} // namespace zentar::test

#pragma once

#include "support/TestDatabase.h"

#include <QDate>
#include <QVariant>

namespace zentar::test {

// Readers and their loans for the reminder tests; today is 2024.03.15.
class ReminderTest : public DbTest {
protected:
    struct Reader {
        int id;
        QString name;
        QString barcode;
        QVariant level = 0; // keskod; QVariant() for none
        QString email = {};
        QString fkap = QStringLiteral("i");
    };
    void addReader(const Reader& r)
    {
        db.exec("insert into olvaso (id, nev, vonalkod, keskod, email, fkap, allirsz, allvaros, allcim, reszleg) "
                "values (?, ?, ?, ?, ?, ?, '1111', 'Budapest', ?, 'Felnőtt')",
            { r.id, r.name, r.barcode, r.level, r.email.isEmpty() ? QVariant() : QVariant(r.email), r.fkap,
                QStringLiteral("Fő utca %1.").arg(r.id) });
    }
    // A loan `daysLate` days past its due date (0: due today, not late; negative: due later).
    void addLoan(const QString& reader, const QString& copy, const QString& author, const QString& title, int daysLate,
        const QString& inventoryNumber = {})
    {
        const QDate due = clock.today().addDays(-daysLate);
        db.exec("insert into kolcson (olvkod, vonalkod, doktipus, statusz, kolcsdatum, lejardatum, szerzo, cim, lszam) "
                "values (?, ?, 'Könyv', 0, ?, ?, ?, ?, ?)",
            { reader, copy, due.addDays(-21), due, author.isEmpty() ? QVariant() : QVariant(author), title,
                inventoryNumber.isEmpty() ? QVariant() : QVariant(inventoryNumber) });
    }
    int level(const QString& barcode)
    {
        return db.scalar("select keskod from olvaso where vonalkod = ?", { barcode }).toInt();
    }
    // The department that sends the letters.
    void setMailServer(const QString& department, const QString& server, const QString& sender)
    {
        db.exec("update reszleg set smtp = ?, email = ? where reszleg = ?", { server, sender, department });
    }
};

} // namespace zentar::test

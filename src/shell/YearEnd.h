#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zentar::shell::yearend {

// The year-end steps in the order their buttons stand. Readers' registration numbers
// (olvaso.nyilvszam) form generations: positive this year's, 0 last year's, -1 .. -4 older.
enum class Step {
    DeleteOld, // readers at -4 without late code and without loans are deleted
    ToMinus4, // -3 -> -4
    ToMinus3, // -2 -> -3
    ToMinus2, // -1 -> -2
    ToMinus1, // 0 -> -1 (readers with a barcode)
    ResetCurrent, // positive -> 0, except readers whose barcode another reader has too
};
inline constexpr Step kSteps[]
    = { Step::DeleteOld, Step::ToMinus4, Step::ToMinus3, Step::ToMinus2, Step::ToMinus1, Step::ResetCurrent };

// The button caption of a step.
QString caption(Step step);
// What the librarian is asked before the step runs.
QString confirmation(Step step);
// The select of the rows a step works on (sorszam, nyilvszam, vonalkod, nev), as the grid shows them.
QString rowsSelect(Step step);
// The status text with the number of rows found ("Négy éve beiratkozott olvasók: 12").
QString foundStatus(Step step, int count);

struct Result {
    int found = 0; // rows the step worked on
    int changed = 0; // renumbered or deleted
    int withoutSerial = 0; // left alone: no serial number ("Nincs sorszáma")
    QStringList sharedBarcodes; // step 6: barcodes of two or more readers, each once
    QString finalStatus;
};

// Runs one step in one transaction: a failure leaves every reader of the step as it was, so the
// step can simply be run again. `status` hears the progress texts of the status line.
Result run(db::Connection& db, Step step, const std::function<void(const QString&)>& status = {});

// "Régi statisztikák törlése": January 1 of the year four years before today's.
QDate statisticsLimit(const QDate& today);
// Deletes the forgstat and keresstat rows dated before the limit, in one transaction; returns
// how many rows went.
int deleteOldStatistics(db::Connection& db, const QDate& today);

// "Éves olvasói lista készítés": readers registered in the year, by name, one line each.
QList<QVariantMap> yearlyReaders(db::Connection& db, int year);
QString yearlyLine(int number, const QVariantMap& reader);
QStringList yearlyList(db::Connection& db, int year);
// "Régi olvasók listája": readers of earlier years (registration number 0 and below).
inline QString oldReadersHeading()
{
    return QStringLiteral("Sorszám  Név             Lakcím              vonalkód Hány éve iratkozott be?");
}
QString oldReaderLine(int number, const QVariantMap& reader);
QStringList oldReadersList(db::Connection& db);
// "tavaly", "2 éve" .. "5 éve" for 0 .. -4; empty for other numbers.
QString generationLabel(int registrationNumber);

// Saves lines as a rich-text list (font size 10, fixed pitch so the columns stay aligned).
bool saveList(const QStringList& lines, const QString& path, QString* error = nullptr);

} // namespace zentar::shell::yearend

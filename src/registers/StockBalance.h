#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The stock balance (tables csoplkvo and csoplkvossz): the closing steps that turn the two group
// registers into summary lines — quarter close, year close, stock at the end of the year — and
// the stock line of the national-minority collection. Each step writes all its lines in one
// transaction: a failure leaves none, so the step can simply be run again.
namespace zentar::registers::balance {

// Progress texts of a step, for the window's status line. A callback may throw to stop a step.
using Progress = std::function<void(const QString&)>;

struct StepResult {
    bool done = false; // false: refused by its guard, nothing written
    int written = 0; // lines written
    QString message; // the guard's or the closing message (empty when the step says nothing)
};

// Every column of csoplkvo / csoplkvossz, in table order.
const QStringList& columns();

// The document-type labels of the quarter close and of the year close / stock summary.
const QStringList& quarterTypes();
const QStringList& yearTypes();
// The pick list of the grid's "Dokumentum típus" for hand entry.
const QStringList& pickTypes();

// "N.év &zárás": the quarter's accessions, deletions and net change per document type.
StepResult closeQuarter(db::Connection& db, int year, int quarter, const Progress& progress = {});
// "&Év összesítés": the year's totals of the quarterly lines.
StepResult closeYear(db::Connection& db, int year, const Progress& progress = {});
// "Állomány összesítés": the stock at the end of the year from the previous year's and the
// year's net change.
StepResult summariseStock(db::Connection& db, int year, const Progress& progress = {});
// "N": the stock line of the national-minority collection for `year` in csoplkvossz.
StepResult minorityStock(db::Connection& db, int year, const Progress& progress = {});

QString helpText();

} // namespace zentar::registers::balance

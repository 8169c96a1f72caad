#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QTableWidget;

namespace zentar::platform {
class AppContext;
class DataForm;
} // namespace zentar::platform

// Small pieces the visitor, internet and event tabs share.
namespace zentar::circulation::tabs {

// Runs a database action; a failure is shown to the librarian and gives false.
bool attempt(platform::AppContext& context, const std::function<void()>& action);

// A read-only list: one row per map, the given columns under the given titles. Dates show as
// "yyyy.MM.dd.", other values trimmed; `text` may change a column's text.
void fillList(QTableWidget* table, const QStringList& titles, const QStringList& columns,
    const QList<QVariantMap>& rows,
    const std::function<QString(const QString& column, const QVariant& value)>& text = {});

// Names a form's editors and labels "<prefix><column>": the circulation window holds several
// forms over tables with the same column names (nev, reszleg, datum), and a search for a
// field by name must find the one of its own tab.
void prefixNames(platform::DataForm* form, const QString& prefix);

// A list widget set up for reading: whole rows selected, no editing.
QTableWidget* makeList(const QString& objectName, QWidget* parent);

} // namespace zentar::circulation::tabs

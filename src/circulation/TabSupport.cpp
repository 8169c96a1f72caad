/*
 * Helpers the circulation tabs share. attempt wraps a database action so that a failure becomes a
 * dialog and a false result. makeList and fillList build and fill read-only row lists, and
 * prefixNames renames a form's widgets for each tab. None of them keeps state between calls.
 */
#include "circulation/TabSupport.h"

#include "db/DateText.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/DataForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace zentar::circulation::tabs {

bool attempt(platform::AppContext& context, const std::function<void()>& action)
{
    // Only db::DbError and std::exception are caught here; any other exception type passes on to
    // the caller.
    try {
        action();
        return true;
    } catch (const db::DbError& error) {
        context.dialogs.showDbError(error);
    } catch (const std::exception& error) {
        context.dialogs.error(QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void fillList(QTableWidget* table, const QStringList& titles, const QStringList& columns,
    const QList<QVariantMap>& rows, const std::function<QString(const QString&, const QVariant&)>& text)
{
    // clear() also drops the header labels, so the titles are set again after the column count.
    table->clear();
    table->setColumnCount(int(columns.size()));
    table->setHorizontalHeaderLabels(titles);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant value = rows.at(r).value(columns.at(c));
            QString shown;
            // A null string from text means "use the default", while an empty but non-null string
            // is shown as blank. A callback that returns QString() for every column leaves every
            // cell as a date or trimmed text.
            if (text)
                shown = text(columns.at(c), value);
            if (shown.isNull()) {
                // A QDateTime shows only its date part.
                if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                    shown = db::datetext::display(
                        value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate());
                else
                    shown = value.toString().trimmed();
            }
            auto* item = new QTableWidgetItem(shown);
            // Alignment follows the value's type, not the shown text, so a number the callback
            // turned into words still sits on the right.
            if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
}

void prefixNames(platform::DataForm* form, const QString& prefix)
{
    for (const QString& column : form->columns()) {
        if (QWidget* editor = form->editor(column))
            editor->setObjectName(prefix + column);
        if (QWidget* label = form->label(column))
            label->setObjectName(prefix + column + QStringLiteral("Label"));
    }
}

QTableWidget* makeList(const QString& objectName, QWidget* parent)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(objectName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    return table;
}

} // namespace zentar::circulation::tabs

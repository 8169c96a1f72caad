/*
 * Base of the register windows: it holds a row set over one table and a data form bound to it,
 * reads a year's entries into them, and writes the current entry back with its number and
 * librarian. The subclass must create navigator_ and save_ before calling openYear or writeEntry,
 * because both use navigator_ and writeEntry also disables save_.
 */
#include "ill/EntryWindow.h"

#include "ill/InterLibrary.h"
#include "platform/AppContext.h"
#include "platform/RecordNavigator.h"
#include "platform/UnsavedChanges.h"

#include <QCloseEvent>
#include <QPushButton>

namespace zentar::ill {

EntryWindow::EntryWindow(platform::AppContext& context, QString table, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , rows_(context.db, this)
    , form_(rows_, this)
    , table_(std::move(table))
{
}

void EntryWindow::openYear(const QString& year)
{
    // The year is bound as a parameter, while the table name is put into the text.
    rows_.setSelect(QStringLiteral("select * from %1 where ev = ? order by sorszam").arg(table_), { year });
    try {
        rows_.open();
    } catch (const db::DbError& e) {
        // On a failed open the error is shown and the form is not reloaded.
        context_.dialogs.showDbError(e);
        return;
    }
    // The select orders by sorszam, so the last row is the year's highest number.
    rows_.last();
    form_.load();
    navigator_->update();
}

bool EntryWindow::writeEntry(const QString& year, const std::function<void()>& beforeWrite)
{
    QString error;
    if (!form_.writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    try {
        // nextNumber reads the highest sorszam of the entry's own year, so an entry moved to
        // another year is numbered within that year: a highest of 41 gives 42.
        if (isNewEntry()) {
            QString entryYear = rows_.value(QStringLiteral("ev")).toString();
            if (entryYear.isEmpty())
                entryYear = year;
            rows_.setValue(QStringLiteral("ev"), entryYear);
            rows_.setValue(QStringLiteral("sorszam"), nextNumber(context_.db, table_, entryYear));
        }
        if (beforeWrite)
            beforeWrite();
        const QString librarian = context_.login.librarianName();
        // An empty librarian name is stored as null, not as an empty text.
        rows_.setValue(QStringLiteral("kvtaros"), librarian.isEmpty() ? QVariant() : QVariant(librarian));
        rows_.apply();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
    // Reloading after apply shows the values as written, the new number included; save_ stays
    // disabled until the form is modified again.
    form_.load();
    save_->setEnabled(false);
    navigator_->update();
    return true;
}

bool EntryWindow::keepChanges()
{
    // A new entry that nothing was typed into yet is simply dropped.
    return platform::keepChanges(context_.dialogs, form_.isModified(), [this] { return save(); });
}

void EntryWindow::closeEvent(QCloseEvent* event)
{
    // When keepChanges answers false, for a refused save or a cancelled question, the window stays
    // open.
    if (keepChanges())
        event->accept();
    else
        event->ignore();
}

} // namespace zentar::ill

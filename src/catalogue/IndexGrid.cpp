/*
 * Builds the one-column editable grid over the title or author index rows of the record shown,
 * with append, save and delete buttons. Just before an inserted row is saved, it fills that row's
 * own key, the record's key and the window's document type.
 */
#include "catalogue/IndexGrid.h"

#include "db/Keys.h"

namespace zentar::catalogue::book {

platform::RowSetGrid* makeIndexGrid(BookShared& shared, db::RowSet& rows, const QString& column, const QString& heading,
    const QString& newCaption, const QString& name, QWidget* parent)
{
    auto* grid = new platform::RowSetGrid(shared.ctx, rows, { platform::GridColumn(column, heading, 300) }, parent);
    grid->setObjectName(name);
    grid->addButton(platform::RowSetGrid::Action::Append, newCaption);
    grid->addButton(platform::RowSetGrid::Action::Save, QStringLiteral("Mentés"));
    grid->addButton(platform::RowSetGrid::Action::Delete, QStringLiteral("Törlés"));
    // Any column other than "cim" selects kszerzo.
    const QString table = column == QLatin1String("cim") ? QStringLiteral("kcim") : QStringLiteral("kszerzo");
    // `shared` is captured by reference, so it must outlive the grid. Rows already saved keep
    // their key, record and document type when edited.
    grid->setBeforeSave([&shared, table](db::RowSet& r) {
        if (r.state() != db::RowSet::State::Insert)
            return;
        r.setValue(QStringLiteral("sorszam"), db::nextKey(shared.ctx.db, table, QStringLiteral("sorszam")));
        r.setValue(QStringLiteral("id"), shared.recordId());
        r.setValue(QStringLiteral("doktipus"), shared.session.docType);
    });
    return grid;
}

} // namespace zentar::catalogue::book

/*
 * Edits the visitor group names kept in table latogat2 through a RowSetGrid with append, delete
 * and save buttons. The name column is also the key: update and delete match on the old name, so
 * renaming a row rewrites its key. Before a save the name is trimmed, and an empty name is refused
 * with a DbError. The rows are opened in the constructor and refreshed each time the tab is shown,
 * unless editing is in progress.
 */
#include "circulation/MaintenanceTab.h"

#include "circulation/TabSupport.h"
#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/RowSetGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentar::circulation {

using platform::GridColumn;
using platform::RowSetGrid;

MaintenanceTab::MaintenanceTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , kinds_(context.db)
{
    setObjectName(QStringLiteral("maintenanceTab"));
    kinds_.setSelect(QStringLiteral("select latogato from latogat2 order by latogato"));
    kinds_.setInsertSql(QStringLiteral("insert into latogat2 (latogato) values (:latogato)"));
    kinds_.setUpdateSql(QStringLiteral("update latogat2 set latogato = :latogato where latogato = :old_latogato"));
    kinds_.setDeleteSql(QStringLiteral("delete from latogat2 where latogato = :old_latogato"));

    auto* box = new QGroupBox(QStringLiteral("Látogatók"), this);
    grid_ = new RowSetGrid(context_, kinds_,
        { GridColumn(QStringLiteral("latogato"), QStringLiteral("Látogató"), 300).maxLength(60) }, box);
    grid_->setObjectName(QStringLiteral("gridLatogat2"));
    grid_->setTitle(QStringLiteral("Látogató csoportok"));
    grid_->setConfirmDelete(true);
    grid_->addButton(RowSetGrid::Action::Append, QStringLiteral("Új"), QStringLiteral("btnGroupKindNew"));
    grid_->addButton(RowSetGrid::Action::Delete, QStringLiteral("Törlés"), QStringLiteral("btnGroupKindDelete"));
    grid_->addButton(RowSetGrid::Action::Save, QStringLiteral("Mentés"), QStringLiteral("btnGroupKindSave"));
    // The trimmed name is written back, so "  Diák " is saved as "Diák". A blank name throws, and
    // the DbError carries the message asking for a name.
    grid_->setBeforeSave([](db::RowSet& rows) {
        const QString name = rows.value(QStringLiteral("latogato")).toString().trimmed();
        if (name.isEmpty())
            throw db::DbError(QStringLiteral("Adja meg a látogató csoport megnevezését!"));
        rows.setValue(QStringLiteral("latogato"), name);
    });
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(grid_, 1);
    boxLayout->addWidget(new QLabel(
        QStringLiteral("A látogatási űrlap „Csoport:” listája és a csoportok összesítése ezeket a neveket használja."),
        box));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addStretch(1);
    tabs::attempt(context_, [this] { kinds_.open(); });
}

void MaintenanceTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The refresh is skipped while a row is being edited, so showing the tab again does not
    // discard edits that have not been saved.
    if (!kinds_.isEditing())
        tabs::attempt(context_, [this] { kinds_.refresh(); });
}

} // namespace zentar::circulation

/*
 * Provides two read-only grid tabs over desid, each with its own RowSet and its own order combo.
 * The list tab selects the current entries and shows the price total in its status label. Its
 * print, file, delete, arrival and archive actions all work on the rows loaded at that moment: the
 * whole set, or the current row for delete and arrival. The archive tab lists the archived entries
 * and deletes every loaded one in a single action. Database errors are caught in each action and
 * shown through the shared dialogs, so a failure leaves the tab open with its previous rows.
 */
#include "acquisition/DesiderataListTabs.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zentar::acquisition {

using platform::GridColumn;
using platform::makeButton;

namespace {

QList<GridColumn> listColumns()
{
    // The first argument of each column is the desid column shown; db and ar are marked numeric.
    return {
        GridColumn("szerzo", "Szerző", 150),
        GridColumn("cim", "Cím", 220),
        GridColumn("db", "db", 40).numeric(),
        GridColumn("ar", "Ár", 70).numeric(),
        GridColumn("kiado", "Kiadó", 120),
        GridColumn("kiadev", "Kiad. év", 60),
        GridColumn("beszhely", "Beszerzési hely", 120),
        GridColumn("megj", "Megjegyzés", 150),
        GridColumn("datum", "Dátum", 85),
        GridColumn("doktipus", "Dok. típus", 100),
    };
}

QComboBox* orderBox(QWidget* parent)
{
    auto* order = new QComboBox(parent);
    order->setObjectName(QStringLiteral("sorrend"));
    // The item order must follow desiderata::Order, because orderOf turns the index directly into
    // that enum.
    order->addItems({ QStringLiteral("Szerző"), QStringLiteral("Cím"), QStringLiteral("Beszerzési hely") });
    return order;
}

desiderata::Order orderOf(const QComboBox* box)
{
    // qBound keeps the value inside the enum: an index of -1 (no selection) becomes Author.
    return desiderata::Order(qBound(0, box->currentIndex(), 2));
}

platform::RowSetGrid* readOnlyGrid(platform::AppContext& ctx, db::RowSet& rows, QWidget* parent)
{
    auto* grid = new platform::RowSetGrid(ctx, rows, listColumns(), parent);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setReadOnly(true);
    return grid;
}

QList<int> keysOf(const db::RowSet& rows)
{
    QList<int> ids;
    // A closed row set gives no keys, so archive and deleteAll do nothing before the first
    // listing.
    if (!rows.isOpen())
        return ids;
    for (int i = 0; i < rows.count(); ++i)
        ids << rows.valueAt(i, QStringLiteral("id")).toInt();
    return ids;
}

void openEmpty(db::RowSet& rows)
{
    // Key -1 empties the grid while the statements set on the row set stay in place.
    rows.setSelect(QStringLiteral("select * from desid where id = ?"), { -1 });
    rows.open();
}

} // namespace

DesiderataListTab::DesiderataListTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("listTab"));
    // The statements are set here because remove deletes through this row set.
    desiderata::setStatements(rows_);
    order_ = orderBox(this);
    auto* list = makeButton(QStringLiteral(" Lista"), QStringLiteral("btnList"), this);
    auto* print = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrint"), this);
    auto* save = makeButton(QStringLiteral("Lista mentése"), QStringLiteral("btnSaveList"), this);
    auto* del = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDelete"), this);
    auto* arrive = makeButton(QStringLiteral("Érkeztetés"), QStringLiteral("btnArrive"), this,
        QStringLiteral("Bibliográfiai leírás elkészítése"));
    auto* arriveAll = makeButton(QStringLiteral("Érkeztetés: mind"), QStringLiteral("btnArriveAll"), this);
    auto* archive = makeButton(QStringLiteral("Lista arhíválása"), QStringLiteral("btnArchive"), this);
    connect(list, &QPushButton::clicked, this, &DesiderataListTab::list);
    connect(print, &QPushButton::clicked, this, &DesiderataListTab::print);
    connect(save, &QPushButton::clicked, this, &DesiderataListTab::saveFile);
    connect(del, &QPushButton::clicked, this, &DesiderataListTab::remove);
    connect(arrive, &QPushButton::clicked, this, &DesiderataListTab::arrive);
    connect(archive, &QPushButton::clicked, this, &DesiderataListTab::archive);
    // "Érkeztetés: mind" has no operation yet.

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Sorrend:"), this));
    top->addWidget(order_);
    for (QPushButton* b : { list, print, save, del, arrive, arriveAll, archive })
        top->addWidget(b);
    top->addStretch();

    grid_ = readOnlyGrid(ctx_, rows_, this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addWidget(status_);
}

QString DesiderataListTab::status() const
{
    return status_->text();
}

QList<QVariantMap> DesiderataListTab::listed() const
{
    QList<QVariantMap> out;
    // When nothing has been listed, print and saveFile receive no rows and produce only their
    // header lines.
    if (!rows_.isOpen())
        return out;
    for (int i = 0; i < rows_.count(); ++i)
        out << rows_.rowAt(i);
    return out;
}

void DesiderataListTab::list()
{
    try {
        // The total is set before the select runs, and it covers archived entries as well. If the
        // select fails, the total is still shown.
        status_->setText(desiderata::priceTotalText(ctx_.db));
        const desiderata::Statement statement = desiderata::currentList(orderOf(order_));
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void DesiderataListTab::print()
{
    // The confirmation is shown only when printLines reports success.
    if (ctx_.printer().printLines(desiderata::printLines(listed()), 10, QStringLiteral("Desiderata")))
        ctx_.dialogs.information(QStringLiteral("A nyomtatás megtörtént"));
}

void DesiderataListTab::saveFile()
{
    // The file always gets the same name inside the export folder.
    const QString path = ctx_.folders.exportFile(desiderata::fileName());
    QString error;
    if (!platform::writeTextFile(path, desiderata::fileLines(listed()), &error)) {
        ctx_.dialogs.warning(error);
        return;
    }
    ctx_.dialogs.information(QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path));
}

void DesiderataListTab::remove()
{
    // A row deleted by a mis-click would be lost: the shared confirmation first.
    if (!rows_.isOpen() || rows_.currentIndex() < 0 || !ctx_.dialogs.confirmDelete())
        return;
    try {
        // The delete goes through the statements that desiderata::setStatements set on rows_.
        rows_.remove();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void DesiderataListTab::arrive()
{
    // Cleared first, so a return with no current row does not leave an earlier message behind.
    status_->clear();
    if (!rows_.isOpen() || rows_.currentIndex() < 0)
        return;
    try {
        const desiderata::Arrival arrival
            = desiderata::arrive(ctx_.db, rows_.rowAt(rows_.currentIndex()), ctx_.login.librarianName(), ctx_.today());
        status_->setText(arrival.status);
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void DesiderataListTab::archive()
{
    // Every loaded row is archived, not only the selected one.
    const QList<int> ids = keysOf(rows_);
    if (ids.isEmpty())
        return;
    try {
        desiderata::archive(ctx_.db, ids);
        openEmpty(rows_); // the list is closed: its entries are in the archive now
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

// ---------------------------------------------------------------------------------------------

DesiderataArchiveTab::DesiderataArchiveTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , ctx_(context)
    , rows_(context.db, this)
{
    setObjectName(QStringLiteral("archiveTab"));
    // Set for symmetry with the list tab, although this tab deletes by key through
    // desiderata::deleteEntries.
    desiderata::setStatements(rows_);
    order_ = orderBox(this);
    auto* list = makeButton(QStringLiteral("Lista"), QStringLiteral("btnArchiveList"), this);
    auto* del = makeButton(QStringLiteral("Archív lista törlése"), QStringLiteral("btnDeleteArchive"), this);
    connect(list, &QPushButton::clicked, this, &DesiderataArchiveTab::list);
    connect(del, &QPushButton::clicked, this, &DesiderataArchiveTab::deleteAll);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Sorrend:"), this));
    top->addWidget(order_);
    top->addWidget(list);
    top->addWidget(del);
    top->addStretch();
    grid_ = readOnlyGrid(ctx_, rows_, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
}

void DesiderataArchiveTab::list()
{
    try {
        const desiderata::Statement statement = desiderata::archiveList(orderOf(order_));
        rows_.setSelect(statement.sql, statement.params);
        rows_.open();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

void DesiderataArchiveTab::deleteAll()
{
    const QList<int> ids = keysOf(rows_);
    // The confirmation is asked only when there is something to delete.
    if (ids.isEmpty() || !ctx_.dialogs.confirmDelete())
        return;
    try {
        desiderata::deleteEntries(ctx_.db, ids);
        // Rerunning the archive select makes the deleted rows leave the grid.
        rows_.refresh();
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
    }
}

} // namespace zentar::acquisition

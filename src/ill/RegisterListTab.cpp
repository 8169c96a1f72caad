/*
 * Builds the year list shared by both inter-library registers. Setup supplies the table name, grid
 * columns and captions, and a row set over that table feeds a read-only grid. The buttons list a
 * year, delete one entry or every old entry, open a print preview and close the window. A deletion
 * first asks the owner through canChange and then the shared confirmation, and a successful one
 * emits entriesDeleted so the owner can read its own entries again.
 */
#include "ill/RegisterListTab.h"

#include "ill/InterLibrary.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zentar::ill {

RegisterListTab::RegisterListTab(platform::AppContext& context, Setup setup, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , setup_(std::move(setup))
    , rows_(context.db, this)
{
    // A read-only list: the one write is deleting an entry.
    rows_.setDeleteSql(
        QStringLiteral("delete from %1 where ev = :old_ev and sorszam = :old_sorszam").arg(setup_.table));

    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("listYear"));
    year_->setRange(2000, 9999);
    // The tab opens on the current calendar year, and the list stays empty until "Lista" is
    // pressed.
    year_->setValue(context_.today().year());
    auto* yearLabel = new QLabel(QStringLiteral("Év:"), this);
    yearLabel->setBuddy(year_);

    auto* listButton = platform::makeButton(QStringLiteral("Lista"), QStringLiteral("btnList"), this);
    auto* deleteButton = platform::makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDelete"), this);
    auto* oldButton = platform::makeButton(setup_.deleteOldCaption, QStringLiteral("btnDeleteOld"), this);
    auto* printButton = platform::makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrintList"), this);
    auto* exitButton = platform::makeButton(setup_.exitCaption, QStringLiteral("btnListExit"), this);

    grid_ = new platform::RowSetGrid(context_, rows_, setup_.columns, this);
    grid_->setObjectName(QStringLiteral("listGrid"));
    grid_->setReadOnly(true);
    grid_->setTitle(setup_.printTitle);

    auto* top = new QHBoxLayout;
    top->addWidget(yearLabel);
    top->addWidget(year_);
    top->addWidget(listButton);
    top->addStretch(1);
    top->addWidget(deleteButton);
    top->addWidget(oldButton);
    top->addWidget(printButton);
    top->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);

    connect(listButton, &QPushButton::clicked, this, &RegisterListTab::list);
    connect(deleteButton, &QPushButton::clicked, this, &RegisterListTab::removeCurrent);
    connect(oldButton, &QPushButton::clicked, this, &RegisterListTab::deleteOld);
    connect(printButton, &QPushButton::clicked, this, [this] { context_.printer().preview(grid_->printDocument()); });
    connect(exitButton, &QPushButton::clicked, this, &RegisterListTab::exitRequested);
}

int RegisterListTab::year() const
{
    return year_->value();
}

void RegisterListTab::setYear(int year)
{
    year_->setValue(year);
}

void RegisterListTab::list()
{
    // The year is bound as text, so 2023 becomes "2023", and rows come back in sequence-number
    // order.
    rows_.setSelect(QStringLiteral("select * from %1 where ev = ? order by sorszam").arg(setup_.table),
        { QString::number(year_->value()) });
    try {
        rows_.open();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void RegisterListTab::removeCurrent()
{
    // Without an open list and a selected row there is nothing to delete, and no question is
    // asked.
    if (!rows_.isOpen() || rows_.currentIndex() < 0)
        return;
    // If canChange is unset, there is no owner check.
    if (canChange && !canChange())
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    try {
        rows_.remove();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return;
    }
    // This is emitted only after a successful delete, so a failed delete leaves the entry tab as
    // it was.
    emit entriesDeleted();
}

void RegisterListTab::deleteOld()
{
    if (canChange && !canChange())
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    try {
        // The cutoff is worked out from today's year, not from the year shown in the spin box. The
        // list is refreshed only if it was already open, so a list that was never opened stays
        // closed.
        deleteOlderThanThreeYears(context_.db, setup_.table, context_.today().year());
        if (rows_.isOpen())
            rows_.refresh();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return;
    }
    context_.dialogs.information(QStringLiteral("A törlés rendben megtörtént!"));
    emit entriesDeleted();
}

} // namespace zentar::ill

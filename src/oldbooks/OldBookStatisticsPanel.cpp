/*
 * Builds a "Statistisztika" group with a choice of grouping, "Lista" and "Nyomtatás" buttons and a
 * two-column read-only table. list() fetches the chosen grouping through Statistics::list into
 * groups_ and fills the table with one row per group and its count. print() sends the last listed
 * groups to the printer under that grouping's caption, listing first when nothing has been listed
 * yet.
 */
#include "oldbooks/OldBookStatisticsPanel.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::oldbooks {

using platform::makeButton;

OldBookStatisticsPanel::OldBookStatisticsPanel(platform::AppContext& context, QWidget* parent)
    : QGroupBox(QStringLiteral("Statisztika"), parent)
    , ctx_(context)
{
    setObjectName(QStringLiteral("statisticsPanel"));
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("statisticsChoice"));
    choice_->addItems(Statistics::captions());
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnStatisticsList"), this);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnStatisticsPrint"), this);
    connect(listButton, &QPushButton::clicked, this, &OldBookStatisticsPanel::list);
    connect(printButton, &QPushButton::clicked, this, &OldBookStatisticsPanel::print);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("statisticsGrid"));
    grid_->setHorizontalHeaderLabels({ choice_->currentText(), QStringLiteral("db") });
    grid_->setColumnWidth(0, 240);
    grid_->setColumnWidth(1, 40);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->setMinimumWidth(300);

    auto* bar = new QHBoxLayout;
    bar->addWidget(choice_, 1);
    bar->addWidget(listButton);
    bar->addWidget(printButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);
}

void OldBookStatisticsPanel::list()
{
    // With no item chosen, currentIndex is -1, and qMax turns it into 0.
    listed_ = Statistics::By(qMax(0, choice_->currentIndex()));
    try {
        groups_ = Statistics::list(ctx_.db, listed_);
    } catch (const db::DbError& e) {
        ctx_.dialogs.showDbError(e);
        return;
    }
    grid_->setHorizontalHeaderLabels({ Statistics::caption(listed_), QStringLiteral("db") });
    // The row count follows the groups, and each cell gets a fresh item. Counts are aligned right.
    grid_->setRowCount(int(groups_.size()));
    for (int row = 0; row < groups_.size(); ++row) {
        grid_->setItem(row, 0, new QTableWidgetItem(groups_.at(row).first));
        auto* count = new QTableWidgetItem(QString::number(groups_.at(row).second));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(row, 1, count);
    }
}

void OldBookStatisticsPanel::print()
{
    // With nothing listed yet, list() runs first. If it finds no groups or fails, what groups_
    // holds is printed.
    if (groups_.isEmpty())
        list();
    // The 11 is the print size. The caption of the grouping listed is used as the title.
    ctx_.printer().printLines(Statistics::printLines(listed_, groups_), 11, Statistics::caption(listed_));
}

} // namespace zentar::oldbooks

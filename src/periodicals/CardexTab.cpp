/*
 * Builds the read-only cardex overview: a year combo box, the title text, a subscription grid and
 * a fixed table of OverviewRows by OverviewColumns cells. The cells are created once in the
 * constructor and only have their text rewritten afterwards. activate fills the years and
 * subscriptions while activating_ and a signal blocker keep the handlers quiet, then calls
 * fillOverview once. fillOverview blanks every cell and writes each received issue number into the
 * cell that Cardex::overviewCell gives for it.
 */
#include "periodicals/CardexTab.h"

#include "periodicals/Subscriptions.h"
#include "platform/RowSetGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::periodicals {

CardexTab::CardexTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , cardex_(shared.ctx.db)
    , subscriptions_(shared.ctx.db, this)
{
    setObjectName(QStringLiteral("cardexTab"));

    year_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("cardexOverviewYear"));
    year_->setEditable(true);
    year_->setMinimumWidth(90);
    // activated is emitted for user choices, so the setCurrentIndex and setEditText calls in
    // activate do not refill the table through it.
    connect(year_, &QComboBox::activated, this, &CardexTab::fillOverview);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("cardexTitle"));
    title_->setReadOnly(true);
    auto* list = makeButton(QStringLiteral("Cardex lista"), QStringLiteral("btnCardexList"), this);
    connect(list, &QPushButton::clicked, this, &CardexTab::fillOverview);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Év:"), this));
    header->addWidget(year_);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("Főcím:"), this));
    header->addWidget(title_, 1);
    header->addWidget(list);

    subscriptionGrid_ = subscriptionGrid(shared, subscriptions_, QStringLiteral("Megőrzés dátum"), this);
    subscriptionGrid_->setObjectName(QStringLiteral("cardexOverviewSubscriptions"));
    subscriptionGrid_->setFixedHeight(110);
    // Outside activate, choosing a subscription row stores its id in Shared, which CardexSheetTab
    // also reads, and refills the table.
    connect(&subscriptions_, &db::RowSet::currentChanged, this, [this](int index) {
        if (activating_ || index < 0)
            return;
        shared_.subscriptionId = subscriptions_.value(QStringLiteral("id")).toInt();
        fillOverview();
    });

    // Every cell gets an item here, so clearOverview and fillOverview can call item(r, c) without
    // checking for null.
    overview_ = new QTableWidget(Cardex::OverviewRows, Cardex::OverviewColumns, this);
    overview_->setObjectName(QStringLiteral("cardexOverview"));
    overview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overview_->setSelectionMode(QAbstractItemView::NoSelection);
    overview_->horizontalHeader()->setDefaultSectionSize(38);
    overview_->horizontalHeader()->hide();
    overview_->verticalHeader()->setDefaultSectionSize(22);
    overview_->verticalHeader()->hide();
    // The minimum height fits every row at the 22-pixel default height, plus 6 pixels.
    overview_->setMinimumHeight(Cardex::OverviewRows * 22 + 6);
    for (int r = 0; r < Cardex::OverviewRows; ++r)
        for (int c = 0; c < Cardex::OverviewColumns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            overview_->setItem(r, c, item);
        }

    auto* note1 = new QLabel(QStringLiteral("A cardex táblázat csak az adatok áttekintésére szolgál!"), this);
    auto* note2 = new QLabel(QStringLiteral("Az oldal csak tájékozódásra szolgál! Az egyes számok adatait a "
                                            "Lapadatok oldalon tudja felvinni!"),
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(subscriptionGrid_);
    layout->addWidget(overview_);
    layout->addWidget(note1);
    layout->addWidget(note2);
    layout->addStretch();

    // The subscriptions start closed until activate opens those of the current title.
    try {
        closeRows(subscriptions_, QStringLiteral("pelofiz"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

// Rebuilds the year list from the title's years. It then sets no current item and shows today's
// year as the edit text, so the overview starts at the current year even when that year is not in
// the list.
void CardexTab::activate()
{
    const int titleId = shared_.titleId();
    title_->setText(titleId > 0 ? shared_.titles.value(QStringLiteral("fc")).toString() : QString());
    activating_ = true;
    {
        const QSignalBlocker block(year_);
        year_->clear();
        try {
            if (titleId > 0) {
                for (int year : cardex_.years(titleId))
                    year_->addItem(QString::number(year));
                Subscriptions(shared_.ctx.db).open(subscriptions_, titleId);
                for (int i = 0; i < subscriptions_.count(); ++i)
                    if (subscriptions_.valueAt(i, QStringLiteral("id")).toInt() == shared_.subscriptionId)
                        subscriptions_.setCurrentIndex(i);
            } else {
                closeRows(subscriptions_, QStringLiteral("pelofiz"));
            }
        } catch (const db::DbError& e) {
            shared_.ctx.dialogs.showDbError(e);
        }
        // Runs inside the blocker scope, so clearing and refilling the combo box emits nothing.
        year_->setCurrentIndex(-1);
        year_->setEditText(QString::number(shared_.ctx.today().year()));
    }
    activating_ = false;
    fillOverview();
}

// Blanks every cell's text and keeps the items.
void CardexTab::clearOverview()
{
    for (int r = 0; r < Cardex::OverviewRows; ++r)
        for (int c = 0; c < Cardex::OverviewColumns; ++c)
            overview_->item(r, c)->setText(QString());
}

// Leaves the table blank without a title, without a current subscription, or when the trimmed year
// text is not a whole number. Numbers for which overviewCell returns nothing are skipped. The
// cell's x is used as the column and y as the row.
void CardexTab::fillOverview()
{
    clearOverview();
    const int titleId = shared_.titleId();
    if (titleId <= 0 || subscriptions_.currentIndex() < 0)
        return;
    bool ok = false;
    const int year = year_->currentText().trimmed().toInt(&ok);
    if (!ok)
        return;
    try {
        const int subscription = subscriptions_.value(QStringLiteral("id")).toInt();
        for (int number : cardex_.issueNumbers(titleId, subscription, year))
            if (const auto cell = Cardex::overviewCell(number))
                overview_->item(cell->y(), cell->x())->setText(QString::number(number));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

} // namespace zentar::periodicals

/*
 * A three-tab window. On "Keresés" a criterion search fills model_, and clicking a row selects a
 * title. "Lapadatok" and "Cardex" then list that title's issues for a chosen year. selectedId_ is
 * the shared state: rowClicked sets it, clearHits resets it together with every view that depends
 * on it, and titleSelected gates both tab lists. Each action catches db::DbError and reports it
 * through context_.dialogs, so the window stays open.
 */
#include "retrieval/PeriodicalSearchWindow.h"

#include "periodicals/Cardex.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/Printer.h"
#include "platform/WaitCursor.h"
#include "retrieval/DescriptionEditor.h"
#include "retrieval/HitListText.h"
#include "retrieval/HitModel.h"
#include "retrieval/PeriodicalDescription.h"
#include "retrieval/PeriodicalQuery.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::retrieval {

namespace {

using platform::makeButton;

// These bounds limit both year spin boxes.
constexpr int kFirstYear = 1800;
constexpr int kLastYear = 9999;

QSpinBox* yearBox(const QString& name, int year, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(kFirstYear, kLastYear);
    box->setValue(year);
    return box;
}

// Each grid selects one whole row at a time, cannot be edited and stretches its last column.
QTableView* readOnlyGrid(const QString& name, HitModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

// A width of 0 hides a column and a positive width sets it. A negative width changes neither.
void applyWidths(QTableView* grid, const QList<GridColumn>& columns)
{
    for (int i = 0; i < columns.size(); ++i) {
        grid->setColumnHidden(i, columns.at(i).width == 0);
        if (columns.at(i).width > 0)
            grid->setColumnWidth(i, columns.at(i).width);
    }
}

} // namespace

PeriodicalSearchWindow::PeriodicalSearchWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , tabs_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("periodicalSearchWindow"));
    setWindowTitle(QStringLiteral("Keresés: Időszaki kiadványok"));
    // Both models must exist before the tabs are built, because readOnlyGrid binds each grid to
    // its model.
    model_ = new HitModel(this);
    issues_ = new HitModel(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(buildSearchTab(), QStringLiteral("Keresés"));
    tabs_->addTab(buildIssuesTab(), QStringLiteral("Lapadatok"));
    tabs_->addTab(buildCardexTab(), QStringLiteral("Cardex"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    resize(900, 600);
}

QWidget* PeriodicalSearchWindow::buildSearchTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("searchTab"));
    text_ = new QLineEdit(page);
    text_->setObjectName(QStringLiteral("searchText"));
    criterion_ = new QComboBox(page);
    criterion_->setObjectName(QStringLiteral("criterion"));
    criterion_->addItems(periodical::criterionCaptions());
    // Shows all ten criteria in the drop-down without scrolling.
    criterion_->setMaxVisibleItems(periodical::kCriterionCount);
    criterion_->setCurrentIndex(0);
    auto* searchButton = makeButton(QStringLiteral(" Keresé&s"), QStringLiteral("searchButton"), page);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Keresés:"), page));
    top->addWidget(text_, 3);
    top->addWidget(new QLabel(QStringLiteral("szerint:"), page));
    top->addWidget(criterion_, 1);
    top->addWidget(searchButton);

    grid_ = readOnlyGrid(QStringLiteral("hitGrid"), model_, page);

    descriptionButton_ = makeButton(QStringLiteral("Bibliográfia"), QStringLiteral("descriptionButton"), page);
    showButton_ = makeButton(QStringLiteral("Megjelenítés"), QStringLiteral("showButton"), page);
    auto* printButton = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("printButton"), page);
    auto* exitButton = makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("exitButton"), page);
    // "Megjelenítés" has no operation of its own yet: it follows the selection like "Bibliográfia".
    descriptionButton_->setEnabled(false);
    showButton_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(descriptionButton_);
    buttons->addWidget(showButton_);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(exitButton);

    status_ = new QLabel(page);
    status_->setObjectName(QStringLiteral("status"));
    status_->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    layout->addWidget(status_);

    connect(text_, &QLineEdit::returnPressed, this, &PeriodicalSearchWindow::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &PeriodicalSearchWindow::runSearch);
    connect(grid_, &QTableView::clicked, this, &PeriodicalSearchWindow::rowClicked);
    connect(descriptionButton_, &QPushButton::clicked, this, &PeriodicalSearchWindow::showDescription);
    connect(printButton, &QPushButton::clicked, this, &PeriodicalSearchWindow::printList);
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    return page;
}

QWidget* PeriodicalSearchWindow::buildIssuesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("issuesTab"));
    issuesTitle_ = new QLabel(page);
    issuesTitle_->setObjectName(QStringLiteral("titleId"));
    // Both year boxes start at the year of context_.today().
    issuesYear_ = yearBox(QStringLiteral("issuesYear"), context_.today().year(), page);
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("issuesListButton"), page);
    auto* exitButton = makeButton(QStringLiteral("Kilépés"), QStringLiteral("issuesExitButton"), page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Sorszám:"), page));
    top->addWidget(issuesTitle_);
    top->addSpacing(20);
    top->addWidget(new QLabel(QStringLiteral("Év:"), page));
    top->addWidget(issuesYear_);
    top->addWidget(listButton);
    top->addStretch();
    top->addWidget(exitButton);
    issuesGrid_ = readOnlyGrid(QStringLiteral("issuesGrid"), issues_, page);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(issuesGrid_, 1);
    connect(listButton, &QPushButton::clicked, this, &PeriodicalSearchWindow::listIssues);
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    return page;
}

QWidget* PeriodicalSearchWindow::buildCardexTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cardexTab"));
    cardexYear_ = yearBox(QStringLiteral("cardexYear"), context_.today().year(), page);
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("cardexListButton"), page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Év:"), page));
    top->addWidget(cardexYear_);
    top->addWidget(listButton);
    top->addStretch();
    // The grid's size comes from the Cardex overview constants; listCardex places numbers in it
    // through overviewCell.
    cardex_ = new QTableWidget(periodicals::Cardex::OverviewRows, periodicals::Cardex::OverviewColumns, page);
    cardex_->setObjectName(QStringLiteral("cardexGrid"));
    cardex_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardex_->horizontalHeader()->setDefaultSectionSize(32);
    cardex_->verticalHeader()->setDefaultSectionSize(22);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(cardex_, 1);
    connect(listButton, &QPushButton::clicked, this, &PeriodicalSearchWindow::listCardex);
    return page;
}

void PeriodicalSearchWindow::clearHits()
{
    selectedId_ = 0;
    descriptionButton_->setEnabled(false);
    showButton_->setEnabled(false);
    issuesTitle_->clear();
    model_->clear();
    // The issues shown belonged to the title selected before.
    issues_->clear();
    cardex_->clearContents();
}

void PeriodicalSearchWindow::runSearch()
{
    // std::max turns a currentIndex of -1 (no current item) into Title.
    const auto criterion = periodical::Criterion(std::max(0, criterion_->currentIndex()));
    const QString problem = periodical::checkText(criterion, text_->text());
    if (!problem.isEmpty()) {
        // The hits of the last search stay.
        context_.dialogs.information(problem);
        return;
    }
    // Clearing comes before the query, so a failed query leaves an empty grid rather than old hits
    // with an old selection.
    clearHits();
    try {
        platform::WaitCursor wait;
        // The same column list goes to the model and to applyWidths, so captions, widths and the
        // hidden key stay aligned.
        const QList<GridColumn> columns = periodical::gridColumns(criterion);
        model_->setHits(periodical::search(context_.db, criterion, text_->text()), columns);
        applyWidths(grid_, columns);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
    // The status text is set even after a database error.
    status_->setText(periodical::afterSearchStatus());
}

void PeriodicalSearchWindow::rowClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The id is read from the hit row's key column.
    selectedId_ = model_->hits().recordId(index.row());
    descriptionButton_->setEnabled(selectedId_ > 0);
    showButton_->setEnabled(selectedId_ > 0);
    // The "Sorszám" label on Lapadatok shows the selected id, or nothing when there is none.
    issuesTitle_->setText(selectedId_ > 0 ? QString::number(selectedId_) : QString());
}

// Both year lists call this first. Without a selection it shows a message telling the user to pick
// a title on the search tab.
bool PeriodicalSearchWindow::titleSelected()
{
    if (selectedId_ > 0)
        return true;
    context_.dialogs.information(QStringLiteral("Kattintással jelölje ki a folyóiratot a Keresés oldalon!"));
    return false;
}

void PeriodicalSearchWindow::showDescription()
{
    // With no selection the call does nothing, since the button is disabled in that case.
    if (selectedId_ <= 0)
        return;
    try {
        const OutputLines lines = periodical::describe(context_.db, selectedId_);
        // An empty result means the title was deleted after the search.
        if (lines.isEmpty()) {
            context_.dialogs.warning(QStringLiteral("A kijelölt folyóirat már nincs az adatbázisban."));
            return;
        }
        openDescription(context_, QStringLiteral("Periodika bibliográfiai leírás"), lines);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void PeriodicalSearchWindow::printList()
{
    // Prints whatever the hit model holds, with its current columns, even after a rejected or
    // failed search.
    context_.printer().preview(hitListDocument(
        QStringLiteral("Időszaki kiadványok"), context_.today(), model_->hits(), model_->gridColumns()));
}

void PeriodicalSearchWindow::listIssues()
{
    if (!titleSelected())
        return;
    try {
        HitList rows = runStatement(context_.db, periodical::issuesStatement(selectedId_, issuesYear_->value()));
        QList<GridColumn> columns;
        const QStringList captions = periodical::issueCaptions();
        // Eight captions at width 90 plus a hidden id line up with the eight issueColumns and id
        // of issuesStatement.
        for (const QString& caption : captions)
            columns << GridColumn { caption, 90 };
        columns << GridColumn { QStringLiteral("id"), 0 };
        issues_->setHits(std::move(rows), columns);
        applyWidths(issuesGrid_, columns);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void PeriodicalSearchWindow::listCardex()
{
    if (!titleSelected())
        return;
    // Clearing first removes the numbers of an earlier title or year. Because cardexNumbers
    // returns before any cell is written, a database error leaves the grid empty.
    cardex_->clearContents();
    try {
        for (int number : periodical::cardexNumbers(context_.db, selectedId_, cardexYear_->value())) {
            // A number that has no overview cell is skipped. The cell's y is the row and its x is
            // the column.
            if (const auto cell = periodicals::Cardex::overviewCell(number))
                cardex_->setItem(cell->y(), cell->x(), new QTableWidgetItem(QString::number(number)));
        }
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void openPeriodicalSearchWindow(platform::AppContext& context)
{
    auto* window = new PeriodicalSearchWindow(context);
    context.host().showChild(window);
    // Finds the search field by the object name "searchText" set in buildSearchTab.
    window->findChild<QLineEdit*>(QStringLiteral("searchText"))->setFocus();
}

} // namespace zentar::retrieval

/*
 * Implements the old-book search window: the librarian types text, picks a criterion and runs a
 * search whose hits fill a HitModel shown in a table. Clicking a row stores its record key and
 * enables the buttons that follow the selection. The description button then reads that record
 * again and opens it in a card editor. Print and save use whatever the model currently holds,
 * through the shared hit-list text functions. Every search first clears the previous hits and the
 * selection.
 */
#include "retrieval/OldBookSearchWindow.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/WaitCursor.h"
#include "retrieval/DescriptionEditor.h"
#include "retrieval/HitListText.h"
#include "retrieval/HitModel.h"
#include "retrieval/OldBookDescription.h"
#include "retrieval/OldBookQuery.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::retrieval {

namespace {

using platform::makeButton;

// The title shared by the printed and the saved list.
const QString kListTitle = QStringLiteral("Régi könyvek");
const QString kListFile = QStringLiteral("regikonyv.txt");

} // namespace

OldBookSearchWindow::OldBookSearchWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , text_(new QLineEdit(this))
    , criterion_(new QComboBox(this))
    , grid_(new QTableView(this))
    , model_(new HitModel(this))
{
    setObjectName(QStringLiteral("oldBookSearchWindow"));
    setWindowTitle(QStringLiteral("Keresés: Régi könyvek"));

    text_->setObjectName(QStringLiteral("searchText"));
    criterion_->setObjectName(QStringLiteral("criterion"));
    criterion_->addItems(oldbook::criterionCaptions());
    // With 15 criteria, showing 14 items leaves the last one reachable by scrolling.
    criterion_->setMaxVisibleItems(14);
    criterion_->setCurrentIndex(0);
    auto* searchButton = makeButton(QStringLiteral(" Keresé&s"), QStringLiteral("searchButton"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    top->addWidget(text_, 3);
    top->addWidget(new QLabel(QStringLiteral("szerint"), this));
    top->addWidget(criterion_, 1);
    top->addWidget(searchButton);

    grid_->setObjectName(QStringLiteral("hitGrid"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true); // the criterion's column takes the rest

    auto* note = new QLabel(
        QStringLiteral("Kattintással jelölje ki a könyvet, majd nyomja meg a Bibliográfia vagy a Megjelenítés gombot!"),
        this);
    note->setObjectName(QStringLiteral("note"));
    note->setWordWrap(true);

    descriptionButton_ = makeButton(QStringLiteral("&Bibliográfia"), QStringLiteral("descriptionButton"), this);
    showButton_ = makeButton(QStringLiteral(" &Megjelenítés"), QStringLiteral("showButton"), this);
    picturesButton_ = makeButton(QStringLiteral("Képek"), QStringLiteral("picturesButton"), this);
    auto* printButton = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("printButton"), this);
    auto* saveButton = makeButton(QStringLiteral(" &Lista mentése"), QStringLiteral("saveListButton"), this);
    auto* exitButton = makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("exitButton"), this);
    // " &Megjelenítés" and "Képek" have no operation of their own yet: they follow the selection
    // like "&Bibliográfia" does.
    for (QPushButton* button : { descriptionButton_, showButton_, picturesButton_ })
        button->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(descriptionButton_);
    buttons->addWidget(showButton_);
    buttons->addWidget(picturesButton_);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(text_, &QLineEdit::returnPressed, this, &OldBookSearchWindow::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &OldBookSearchWindow::runSearch);
    // The selection is tracked through clicks only, so moving between rows with the keyboard does
    // not change selectedId_.
    connect(grid_, &QTableView::clicked, this, &OldBookSearchWindow::rowClicked);
    connect(descriptionButton_, &QPushButton::clicked, this, &OldBookSearchWindow::showDescription);
    connect(printButton, &QPushButton::clicked, this, &OldBookSearchWindow::printList);
    connect(saveButton, &QPushButton::clicked, this, &OldBookSearchWindow::saveList);
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    resize(960, 600);
}

int OldBookSearchWindow::hitCount() const
{
    // Counts the rows shown so far, which for a page-by-page list can be fewer than the statement
    // would return.
    return model_->rowCount();
}

void OldBookSearchWindow::clearHits()
{
    // Reset together with the model, so no button stays enabled for a record that has left the
    // grid.
    selectedId_ = 0;
    for (QPushButton* button : { descriptionButton_, showButton_, picturesButton_ })
        button->setEnabled(false);
    model_->clear();
}

void OldBookSearchWindow::runSearch()
{
    // The inputs are checked before clearHits, but the old hits are cleared even when the check
    // fails, so a rejected search leaves an empty grid.
    const QString problem = oldbook::checkText(criterion_->currentIndex(), text_->text());
    clearHits();
    if (!problem.isEmpty()) {
        context_.dialogs.information(problem);
        return;
    }
    // The combo index is a valid Criterion here, because checkText rejects any index outside 0 to
    // 14, including -1 when nothing is chosen.
    const auto criterion = oldbook::Criterion(criterion_->currentIndex());
    try {
        platform::WaitCursor wait;
        HitList hits = oldbook::search(context_.db, criterion, text_->text());
        const QList<GridColumn> columns = oldbook::gridColumns(criterion, hits.columns);
        // The hits are moved into the model, so the grid columns were computed from hits.columns
        // just before.
        model_->setHits(std::move(hits), columns);
        // setHits has reset the model, so these indices match the new list. Width 0 columns (the
        // record key) are hidden, and the others get their fixed width.
        for (int i = 0; i < columns.size(); ++i) {
            grid_->setColumnHidden(i, columns.at(i).width == 0);
            if (columns.at(i).width > 0)
                grid_->setColumnWidth(i, columns.at(i).width);
        }
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void OldBookSearchWindow::rowClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    selectedId_ = model_->hits().recordId(index.row());
    for (QPushButton* button : { descriptionButton_, showButton_, picturesButton_ })
        button->setEnabled(selectedId_ > 0);
}

void OldBookSearchWindow::showDescription()
{
    if (selectedId_ <= 0)
        return;
    try {
        const OutputLines lines = oldbook::describe(context_.db, selectedId_);
        // The record is read anew, so one deleted since the search yields no lines and only a
        // warning.
        if (lines.isEmpty()) {
            context_.dialogs.warning(QStringLiteral("A kijelölt könyv már nincs az adatbázisban."));
            return;
        }
        openDescription(context_, QStringLiteral("Régi könyvek bibliográfiai leírása"), lines);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void OldBookSearchWindow::printList()
{
    // Prints what the model holds now, even an empty list, with today's date in the page heading
    // and the default landscape orientation.
    context_.printer().preview(hitListDocument(kListTitle, context_.today(), model_->hits(), model_->gridColumns()));
}

void OldBookSearchWindow::saveList()
{
    // The file name is fixed, so every save writes to the same path in the work folder.
    const QString path = context_.folders.workFile(kListFile);
    QString error;
    // On failure the error text filled in by writeTextFile is shown, and no path is reported.
    if (!platform::writeTextFile(path, hitListLines(kListTitle, model_->hits(), model_->gridColumns()), &error)) {
        context_.dialogs.error(error);
        return;
    }
    context_.dialogs.information(
        QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(QDir::toNativeSeparators(path)));
}

void openOldBookSearchWindow(platform::AppContext& context)
{
    // The search field is found by object name after the host shows the window, so focus lands
    // there once the window is visible.
    auto* window = new OldBookSearchWindow(context);
    context.host().showChild(window);
    window->findChild<QLineEdit*>(QStringLiteral("searchText"))->setFocus();
}

} // namespace zentar::retrieval

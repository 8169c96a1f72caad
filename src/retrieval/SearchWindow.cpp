/*
 * Runs the catalogue search window: a request built from the criterion, the text, the second
 * value, the location and the match type goes to search(), the hits fill a HitModel grid, and a
 * zero-interval timer keeps fetching further pages until the list is complete. Each search that
 * returns without a database error adds one to the day's search count. A click stores that row's
 * record key for the display button, while the card-text button and a double click use every
 * selected row. Printing and saving read the whole hit list, and the wheel over the grid moves the
 * current row instead of scrolling.
 */
#include "retrieval/SearchWindow.h"
#include "retrieval/SearchCounter.h"

#include "catalogue/CardEditor.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/FunctionKeyInput.h"
#include "platform/Printer.h"
#include "platform/TextFile.h"
#include "platform/WaitCursor.h"
#include "retrieval/HitModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace zentar::retrieval {

namespace {

using platform::makeButton;

// Longest text accepted in either search field.
constexpr int kTextLength = 30;
constexpr int kWindowWheelStep = 10;

// Hands the lines to a new card editor.
catalogue::CardEditor* openEditor(platform::AppContext& context, const OutputLines& lines)
{
    auto* editor = catalogue::CardEditor::open(context);
    for (const OutputLine& line : lines)
        editor->addLine(line.text, line.bold);
    return editor;
}

} // namespace

SearchWindow::SearchWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
{
    setObjectName(QStringLiteral("catalogueSearchWindow"));
    setWindowTitle(QStringLiteral("Keresés: könyv, AV (video), multimédia, hangzó (zene, hangoskönyv), "
                                  "szakdolgozat, disszertáció, analitikus kiadvány"));
    model_ = new HitModel(this);
    // An interval of 0 makes the timer fire on each pass of the event loop, so listNextPage
    // fetches one page at a time between other events.
    listing_ = new QTimer(this);
    listing_->setInterval(0);
    connect(listing_, &QTimer::timeout, this, &SearchWindow::listNextPage);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("tabs"));
    // buildSearchTab creates grid_, which the event-filter line below dereferences, so it must run
    // first.
    tabs_->addTab(buildSearchTab(), QStringLiteral("Keresés"));
    tabs_->addTab(buildPrintTab(), QStringLiteral("Nyomtatás"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(tabs_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto* wheel = new platform::WheelScroll(scroll, kWindowWheelStep, this);
    wheel->install(tabs_);
    grid_->viewport()->installEventFilter(this); // the grid's own wheel handling comes first

    // The login state is left alone: the search is no place to change who is logged in.
    loadLocations();
    resize(1200, 760);
}

SearchWindow::~SearchWindow() = default;

QWidget* SearchWindow::buildSearchTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("searchTab"));

    criterion_ = new QComboBox(page);
    criterion_->setObjectName(QStringLiteral("criterion"));
    // The combo index is cast straight to Criterion in request() and criterionChanged(), so the
    // captions must stay in enum order.
    criterion_->addItems(criterionCaptions());
    criterion_->setMaxVisibleItems(12);
    criterion_->setCurrentIndex(0);
    text_ = new QLineEdit(page);
    text_->setObjectName(QStringLiteral("searchText"));
    text_->setMaxLength(kTextLength);
    second_ = new QLineEdit(page);
    second_->setObjectName(QStringLiteral("secondValue"));
    second_->setMaxLength(kTextLength);
    second_->setToolTip(QStringLiteral("Ha mindkét esetben kiadási évet ad meg, a program a két dátum között keres!"));
    location_ = new QComboBox(page);
    location_->setObjectName(QStringLiteral("lhely"));
    docType_ = new QComboBox(page);
    docType_->setObjectName(QStringLiteral("doktipus"));
    docType_->addItems(documentTypeChoices());

    auto* matchBox = new QGroupBox(QStringLiteral("Keresés típusa:"), page);
    matchBox->setObjectName(QStringLiteral("matchType"));
    auto* matchLayout = new QVBoxLayout(matchBox);
    // Button ids are the list positions, which request() reads back as MatchType values; button 0
    // starts checked.
    match_ = new QButtonGroup(this);
    const QStringList matchCaptions = matchTypeCaptions();
    const char* matchNames[] = { "matchSubstring", "matchExact", "matchPrefix" };
    for (int i = 0; i < matchCaptions.size(); ++i) {
        auto* radio = new QRadioButton(matchCaptions.at(i), matchBox);
        radio->setObjectName(QLatin1String(matchNames[i]));
        match_->addButton(radio, i);
        matchLayout->addWidget(radio);
    }
    match_->button(0)->setChecked(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("A keresés szempontja: "), criterion_);
    form->addRow(QStringLiteral("Írja be a keresett adat első néhány betűjét:"), text_);
    form->addRow(QStringLiteral("Összetett keresés (cím vagy kiadási év):"), second_);
    form->addRow(QStringLiteral("Lelőhely:"), location_);
    form->addRow(QStringLiteral("Dok. típus:"), docType_);

    auto* searchButton = makeButton(QStringLiteral(" Keresé&s"), "searchButton", page);
    auto* exitButton = makeButton(QStringLiteral(" &Kilépés"), "exitButton", page);
    auto* newestButton = makeButton(QStringLiteral("Ú&jdonságok"), "newestButton", page);
    showButton_ = makeButton(QStringLiteral(" &Megjelenítés"), "showButton", page);
    cardButton_ = makeButton(QStringLiteral(" Katalógus &cédula formátum"), "cardButton", page);
    auto* printButton = makeButton(QStringLiteral("  &Nyomtatás"), "printButton", page);
    auto* saveButton = makeButton(QStringLiteral("Lista &mentése"), "saveListButton", page);
    // Both stay disabled until a row is clicked, and clearHits disables them again.
    showButton_->setEnabled(false);
    cardButton_->setEnabled(false);

    count_ = new QLabel(QStringLiteral("0 db"), page);
    count_->setObjectName(QStringLiteral("hitCount"));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Találatok száma:"), page));
    countRow->addWidget(count_);
    countRow->addStretch();

    auto* buttons = new QGridLayout;
    buttons->addWidget(searchButton, 0, 0);
    buttons->addWidget(newestButton, 0, 1);
    buttons->addWidget(exitButton, 0, 2);
    buttons->addWidget(showButton_, 1, 0);
    buttons->addWidget(cardButton_, 1, 1);
    buttons->addWidget(printButton, 2, 0);
    buttons->addWidget(saveButton, 2, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addWidget(matchBox, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addLayout(countRow);
    right->addStretch();
    top->addLayout(right, 2);

    grid_ = new QTableView(page);
    grid_->setObjectName(QStringLiteral("hitGrid"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setMinimumHeight(380);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);

    connect(criterion_, &QComboBox::currentIndexChanged, this, &SearchWindow::criterionChanged);
    connect(text_, &QLineEdit::returnPressed, this, &SearchWindow::runSearch);
    connect(searchButton, &QPushButton::clicked, this, &SearchWindow::runSearch);
    connect(newestButton, &QPushButton::clicked, this, &SearchWindow::listNewest);
    connect(exitButton, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    connect(showButton_, &QPushButton::clicked, this, &SearchWindow::showRecord);
    connect(cardButton_, &QPushButton::clicked, this, &SearchWindow::makeCardText);
    connect(printButton, &QPushButton::clicked, this, &SearchWindow::printList);
    connect(saveButton, &QPushButton::clicked, this, &SearchWindow::saveList);
    connect(grid_, &QTableView::clicked, this, &SearchWindow::rowClicked);
    // A double click first takes the row like a click, then builds the card text from the whole
    // selection.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        rowClicked(index);
        makeCardText();
    });
    // The index was set before the signal was connected, so this call sets the second field's
    // state for the first criterion.
    criterionChanged();
    return page;
}

QWidget* SearchWindow::buildPrintTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("printTab"));
    auto* layout = new QVBoxLayout(page);
    auto* about = new QLabel(QStringLiteral("A találati lista nyomtatási képe: A4 álló, 10 mm margók, Arial 10 pont.\n"
                                            "Fejléc: a lista címe, a nyomtatás dátuma és az oldalszám; "
                                            "minden oszlop fölött a címkéje."),
        page);
    about->setObjectName(QStringLiteral("printLayout"));
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(about);
    layout->addStretch();
    return page;
}

void SearchWindow::loadLocations()
{
    // The first entry stands for all locations; a failing query leaves only that entry after the
    // error is shown.
    location_->addItem(kEverywhere);
    try {
        for (const QVariantMap& row : context_.db.rows(
                 QStringLiteral("select lhely from lhely where lhely is not null and lhely <> '' order by lhely")))
            location_->addItem(row.value(QStringLiteral("lhely")).toString());
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void SearchWindow::criterionChanged()
{
    second_->setEnabled(takesSecondValue(Criterion(criterion_->currentIndex())));
}

SearchRequest SearchWindow::request() const
{
    SearchRequest r;
    // std::max turns -1, given when no item is current or no button is checked, into the first
    // criterion and match type.
    r.criterion = Criterion(std::max(0, criterion_->currentIndex()));
    r.text = text_->text();
    // A disabled second field contributes nothing even if it still holds text.
    r.second = second_->isEnabled() ? second_->text() : QString();
    r.location = location_->currentText();
    r.match = MatchType(std::max(0, match_->checkedId()));
    return r;
}

const HitList& SearchWindow::hits() const
{
    return model_->hits();
}

void SearchWindow::clearHits()
{
    selectedId_ = 0;
    showButton_->setEnabled(false);
    cardButton_->setEnabled(false);
    // The timer stops before the model is cleared, so no later page lands in the emptied list.
    listing_->stop();
    model_->clear();
}

void SearchWindow::listNextPage()
{
    // listMore tells whether hits remain; the count is refreshed after every page.
    const bool more = model_->listMore();
    showCount();
    if (more)
        return;
    listing_->stop();
    // A database error met while paging is held by the hit list and shown only once paging stops.
    if (const std::optional<db::DbError> error = model_->hits().error())
        context_.dialogs.showDbError(*error);
}

void SearchWindow::showCount()
{
    const HitList& hits = model_->hits();
    // "..." while the rest of the hits is being listed.
    count_->setText(QString::number(hits.available())
        + (hits.complete() ? QStringLiteral(" db") : QStringLiteral(" db...")));
}

void SearchWindow::showHits(HitList hits, const QList<GridColumn>& columns)
{
    model_->setHits(std::move(hits), columns);
    for (int i = 0; i < model_->columnCount(); ++i) {
        // Columns without a width entry get 64; a width of 0 hides the column, so widths {120, 0}
        // show the first and hide the second.
        const int width = i < columns.size() ? columns.at(i).width : 64;
        grid_->setColumnHidden(i, width == 0);
        if (width > 0)
            grid_->setColumnWidth(i, width);
    }
}

void SearchWindow::runSearch()
{
    const SearchRequest r = request();
    // An empty message means the request is acceptable; otherwise the message is shown and the old
    // hits stay.
    const QString problem = checkRequest(r);
    if (!problem.isEmpty()) {
        context_.dialogs.information(problem);
        return;
    }
    clearHits();
    try {
        platform::WaitCursor wait;
        HitList found = search(context_.db, r);
        showHits(std::move(found), searchColumns(r.criterion));
        // Only an incomplete first page starts the paging timer.
        if (!model_->hits().complete())
            listing_->start();
        // Counted as a librarian search when someone is logged in; a database error in search()
        // skips the count.
        countSearch(context_.db, context_.today(), context_.login.isLoggedIn());
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
    // Refreshed even after an error, showing what the cleared model holds.
    showCount();
}

void SearchWindow::listNewest()
{
    clearHits();
    try {
        platform::WaitCursor wait;
        // The newest list filters by document type and location; it neither starts the paging
        // timer nor counts a search.
        showHits(newest(context_.db, docType_->currentText(), location_->currentText()), newestColumns());
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void SearchWindow::rowClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // Only the clicked row's key is stored; the display button uses it, while the card text reads
    // the whole selection.
    selectedId_ = model_->hits().recordId(index.row());
    showButton_->setEnabled(true);
    cardButton_->setEnabled(true);
}

void SearchWindow::showRecord()
{
    // 0 means no row was taken since the last clear.
    if (selectedId_ <= 0)
        return;
    try {
        RecordOutput output(context_.db);
        openEditor(context_, output.display(selectedId_));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
    // Focus returns to the grid after the editor opens.
    grid_->setFocus();
}

void SearchWindow::makeCardText()
{
    QList<int> rows;
    // Every selected row counts, whatever was clicked last; with none selected the editor opens
    // with no lines.
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows << index.row();
    try {
        RecordOutput output(context_.db);
        OutputLines lines;
        for (int id : cardRecordIds(model_->hits(), rows))
            lines << output.cardText(id);
        auto* editor = openEditor(context_, lines);
        editor->setWindowTitle(QStringLiteral("Bibliográfiai leírás katalógus cédula formátum"));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void SearchWindow::printList()
{
    // A list still being listed is completed first: every hit is printed.
    platform::WaitCursor wait;
    context_.printer().preview(
        platform::report::layout(listReportDefinition(context_.today()), listReportRows(model_->hits())));
}

void SearchWindow::saveList()
{
    // The export folder is created when missing; if that fails nothing is written.
    const QString path = context_.folders.exportFile(QStringLiteral("konyv.txt"));
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        context_.dialogs.error(
            QStringLiteral("A \"%1\" mappa nem hozható létre!").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    platform::TextFileWriter out(path);
    {
        // A list still being listed is completed first: every hit is saved.
        platform::WaitCursor wait;
        // The braces limit the wait cursor to the writing loop.
        for (const QString& line : savedListLines(model_->hits()))
            out.writeLine(line);
    }
    QString error;
    // A failed commit shows its message instead of the success notice.
    if (!out.commit(&error)) {
        context_.dialogs.error(error);
        return;
    }
    context_.dialogs.information(
        QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(QDir::toNativeSeparators(path)));
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the grid moves the current row by the system's wheel-scroll lines per notch.
    if (watched == grid_->viewport() && event->type() == QEvent::Wheel && model_->rowCount() > 0) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // angleDelta counts 120 per notch: e.g. 240 with 3 wheel-scroll lines moves the current
        // row up 6 rows, and a downward turn gives a negative count that moves it down.
        const int notches = wheel->angleDelta().y() / 120;
        // A turn smaller than one notch is swallowed without moving.
        if (notches == 0)
            return true;
        // With no current row the move starts from row 0.
        const int current = std::max(0, grid_->currentIndex().row());
        // The clamp keeps the row between the first and last hit.
        const int row = std::clamp(current - notches * QApplication::wheelScrollLines(), 0, model_->rowCount() - 1);
        grid_->setCurrentIndex(model_->index(row, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

SearchWindow* openSearchWindow(platform::AppContext& context)
{
    auto* window = new SearchWindow(context);
    context.host().showChild(window);
    // Inside an MDI frame the window is maximized; focus then goes to the search text.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->showMaximized();
    window->text_->setFocus();
    return window;
}

} // namespace zentar::retrieval

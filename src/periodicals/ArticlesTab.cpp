/*
 * Builds the "Cikkek" tab: a search bar, a field grid bound through form_ to the tab's own row set
 * rows_, and add, save and delete buttons, with Articles doing the database work. Every action
 * that would replace the shown row first passes settleChanges, so typed changes are saved or
 * discarded as the librarian answers. activate and deactivate are called from outside on tab
 * switches. opened_ records whether rows_ has been opened, starting_ guards the row being
 * appended, and newArticle_ records whether the shown row is an unsaved new one.
 */
#include "periodicals/ArticlesTab.h"

#include "periodicals/Codes.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zentar::periodicals {

namespace {
using platform::Field;
}

ArticlesTab::ArticlesTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , articles_(shared.ctx.db)
    , rows_(shared.ctx.db, this)
    , form_(rows_, this)
{
    setObjectName(QStringLiteral("articlesTab"));
    // Statements are set before rows_ is ever opened.
    Articles::setStatements(rows_);

    // Search panel.
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("articleSearchText"));
    criterion_ = new QComboBox(this);
    criterion_->setObjectName(QStringLiteral("articleCriterion"));
    criterion_->addItems(Articles::captions());
    auto* searchButton = makeButton(QStringLiteral("Keresés"), QStringLiteral("btnArticleSearch"), this);
    auto* previous = makeButton(QStringLiteral("<<"), QStringLiteral("btnArticlePrevious"), this);
    auto* next = makeButton(QStringLiteral(">>"), QStringLiteral("btnArticleNext"), this);
    key_ = new QLineEdit(this);
    key_->setObjectName(QStringLiteral("articleKey"));
    key_->setReadOnly(true);
    key_->setMaximumWidth(100);
    count_ = new QLabel(countText(0), this);
    count_->setObjectName(QStringLiteral("articleCount"));
    connect(searchButton, &QPushButton::clicked, this, &ArticlesTab::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &ArticlesTab::search);
    // The chosen criterion also decides how "<<" and ">>" move; see Articles::step.
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    bar->addWidget(searchText_, 2);
    bar->addWidget(new QLabel(QStringLiteral("szerint:"), this));
    bar->addWidget(criterion_);
    for (QWidget* w : std::initializer_list<QWidget*> { searchButton, previous, next, count_ })
        bar->addWidget(w);
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("Sorszám:"), this));
    bar->addWidget(key_);
    bar->addStretch(1);

    auto* grid = new QGridLayout;
    buildFields(grid);

    auto* add = makeButton(QStringLiteral("Új cikk"), QStringLiteral("btnNewArticle"), this);
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveArticle"), this);
    // Save starts disabled; startArticle and showResult turn it on, and a successful save turns it
    // off.
    save_->setEnabled(false);
    auto* remove = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDeleteArticle"), this);
    connect(add, &QPushButton::clicked, this, &ArticlesTab::newArticle);
    connect(save_, &QPushButton::clicked, this, &ArticlesTab::save);
    connect(remove, &QPushButton::clicked, this, &ArticlesTab::remove);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { add, save_, remove })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();

    enableSaveOnChange(form_, rows_, save_);
    // Slots run in connection order: an empty result first gets a new row, and then its key is
    // shown.
    connect(&rows_, &db::RowSet::currentChanged, this, &ArticlesTab::ensureArticle);
    connect(&rows_, &db::RowSet::currentChanged, this, &ArticlesTab::showKey);
    connect(&rows_, &db::RowSet::stateChanged, this, &ArticlesTab::showKey);
}

void ArticlesTab::buildFields(QGridLayout* grid)
{
    int row = 0;
    // Both lambdas share row; left-column fields go in grid column 0 and right-column fields in
    // column 2.
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("szerzo", "Szerző(k):").max(300));
    left(Field::text("ccim", "Cikk címe:").max(500));
    left(Field::text("cac", "Alcím:").max(500));
    left(Field::text("alnev", "Álnév:").max(100).hint(QStringLiteral("vagy monogram")));
    left(Field::combo("ujsagcim", "Újság címe:").max(300));
    left(Field::text("szam", "Szám:").max(60));
    left(Field::text("ter", "Terjedelem:").max(60));
    left(Field::text("tft", "Tft:").max(500));

    // The left column takes 8 rows, and the annotation goes below whichever column ends lower, for
    // example row 8 when the right column with its stamp rows is shorter.
    const int leftRows = row;

    row = 0;
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    right(Field::combo("nyelv", "Nyelv:").max(40));
    right(Field::text("megj", "Megjegyzés:").max(500));
    right(Field::text("tszo", "Tárgyszó:").max(500));
    right(Field::combo("lhely", "Lelőhely: ").max(60));
    addStampRows(form_, grid, row, QStringLiteral("Módosította:"));
    // The annotation runs under both columns.
    form_.addToGrid(grid, std::max(leftRows, row), 0, Field::memo("annotacio", "Annotáció:").max(4000), 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    form_.editor<QPlainTextEdit>(QStringLiteral("annotacio"))->setFixedHeight(110);
}

// Called on each activation, so list entries added elsewhere since the last visit appear; an error
// is shown and activation goes on.
void ArticlesTab::fillLists()
{
    try {
        db::Connection& db = shared_.ctx.db;
        refill(form_.editor<QComboBox>(QStringLiteral("ujsagcim")), periodicalTitleList(db));
        refill(form_.editor<QComboBox>(QStringLiteral("nyelv")), languageList(db));
        refill(form_.editor<QComboBox>(QStringLiteral("lhely")), locationList(db));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void ArticlesTab::activate()
{
    fillLists();
    try {
        // The first activation opens the empty set; later ones read the last search again.
        if (opened_) {
            rows_.refresh();
        } else {
            Articles::openEmpty(rows_);
            opened_ = true;
        }
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    searchText_->setFocus();
}

void ArticlesTab::deactivate()
{
    // Any pending edit is cancelled without asking; changes are not settled here.
    rows_.cancel();
}

void ArticlesTab::showKey()
{
    // A new row counts as key 0, so the field shows blank.
    const int id = rows_.state() == db::RowSet::State::Insert ? 0 : rows_.value(QStringLiteral("id")).toInt();
    key_->setText(id > 0 ? QString::number(id) : QString());
}

void ArticlesTab::startArticle()
{
    // append moves the current row and emits currentChanged, which calls ensureArticle; starting_
    // keeps that call from appending a second row.
    starting_ = true;
    rows_.append();
    // New articles start with the default language.
    rows_.setValue(QStringLiteral("nyelv"), codes::DefaultLanguage);
    starting_ = false;
    newArticle_ = true;
    save_->setEnabled(true);
}

void ArticlesTab::ensureArticle()
{
    // With no article shown the form stands ready for a new one, so typed text is never lost.
    if (!starting_ && rows_.isOpen() && !rows_.isEditing() && rows_.currentIndex() < 0)
        startArticle();
}

void ArticlesTab::showResult(const Outcome& outcome)
{
    // A search with no hits leaves the row started by ensureArticle, so the tab then counts as
    // holding a new article.
    newArticle_ = rows_.state() == db::RowSet::State::Insert;
    count_->setText(countText(outcome.count));
    save_->setEnabled(true);
    if (!outcome.message.isEmpty())
        shared_.ctx.dialogs.warning(outcome.message);
}

bool ArticlesTab::settleChanges()
{
    // The question is asked only when the form is modified; if the librarian chooses to save, the
    // result of save decides.
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

void ArticlesTab::search()
{
    if (!settleChanges())
        return;
    try {
        showResult(articles_.search(Articles::fromCaption(criterion_->currentText()), searchText_->text(), rows_));
        // Marked as opened so the next activation rereads this result instead of opening the empty
        // set.
        opened_ = true;
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void ArticlesTab::step(bool forward)
{
    if (!settleChanges())
        return;
    try {
        // When nothing moved, the count and flags are left as they were.
        if (articles_.step(Articles::fromCaption(criterion_->currentText()), forward, rows_))
            showResult({ rows_.count(), {} });
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void ArticlesTab::newArticle()
{
    if (!settleChanges())
        return;
    try {
        // Opens the set if the tab was never activated; if that fails, no row is started.
        if (!rows_.isOpen()) {
            Articles::openEmpty(rows_);
            opened_ = true;
        }
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    startArticle();
    form_.focus(QStringLiteral("szerzo"));
}

bool ArticlesTab::save()
{
    // On a refused or failed save, the flags, count and button stay as they were.
    if (!saveForm(
            shared_, form_, [this] { return articles_.save(rows_, shared_.stamp()); }, QStringLiteral("ccim")))
        return false;
    newArticle_ = false;
    count_->setText(countText(rows_.count()));
    save_->setEnabled(false);
    showKey();
    return true;
}

void ArticlesTab::remove()
{
    // No confirmation is asked for a new unsaved row or an empty set, and nothing is deleted.
    if (rows_.state() == db::RowSet::State::Insert || rows_.currentIndex() < 0)
        return;
    if (!shared_.ctx.dialogs.confirmDelete())
        return;
    try {
        articles_.remove(rows_);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    // The count follows the result once the article has left it.
    count_->setText(countText(rows_.count()));
}

} // namespace zentar::periodicals

/*
 * The bibliographic tab, whose form edits the current row of Shared::titles directly, so every
 * other tab sees the title it shows. Search and the << and >> buttons run the Titles class on that
 * shared row set with the chosen criterion, and then showResult updates the counter and newTitle_.
 * Whenever the row set is open with no current row and no edit, ensureTitle appends a blank title
 * with the default language and country. starting_ keeps that from re-entering, and closeTitle
 * uses it to leave the rows empty. Actions that replace the shown row call settleChanges first.
 */
#include "periodicals/TitleTab.h"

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

namespace zentar::periodicals {

namespace {
using platform::Field;
}

TitleTab::TitleTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , titles_(shared.ctx.db)
    , form_(shared.titles, this)
{
    setObjectName(QStringLiteral("titleTab"));

    // Search bar.
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    searchText_->setMaxLength(30);
    criterion_ = new QComboBox(this);
    criterion_->setObjectName(QStringLiteral("searchCriterion"));
    // The criterion is later mapped back from its shown caption with Titles::fromCaption, so the
    // combo must hold exactly Titles::captions().
    criterion_->addItems(Titles::captions());
    auto* searchButton = makeButton(QStringLiteral(" Keresés"), QStringLiteral("btnSearch"), this);
    const QString pagingHint = QStringLiteral("Lapozás a folyóiratok között");
    auto* previous = makeButton(QStringLiteral("&<<"), QStringLiteral("btnPrevious"), this, pagingHint);
    auto* next = makeButton(QStringLiteral("&>>"), QStringLiteral("btnNext"), this, pagingHint);
    connect(searchButton, &QPushButton::clicked, this, &TitleTab::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &TitleTab::search);
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    bar->addWidget(searchText_, 2);
    bar->addWidget(new QLabel(QStringLiteral("szerint:"), this));
    bar->addWidget(criterion_);
    for (QWidget* w : { searchButton, previous, next })
        bar->addWidget(w);
    bar->addStretch(1);

    // Buttons and the counter.
    save_ = makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSave"), this);
    save_->setEnabled(false);
    auto* add = makeButton(QStringLiteral("Ú&j folyóirat"), QStringLiteral("btnNew"), this,
        QStringLiteral("Új időszaki kiadvány felvitele"));
    auto* print = makeButton(QStringLiteral(" &Nyomtatás"), QStringLiteral("btnPrint"), this);
    print->setEnabled(false); // the title has no printed form
    auto* exit = makeButton(QStringLiteral("Kilépés"), QStringLiteral("btnExit"), this);
    count_ = new QLabel(countText(0), this);
    count_->setObjectName(QStringLiteral("recordCount"));
    connect(save_, &QPushButton::clicked, this, &TitleTab::save);
    connect(add, &QPushButton::clicked, this, &TitleTab::newTitle);
    // Exit only emits exitRequested; the closing and its unsaved-changes question are left to
    // whatever is connected to it.
    connect(exit, &QPushButton::clicked, this, &TitleTab::exitRequested);
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*> { save_, add, print, exit })
        buttons->addWidget(w);
    buttons->addSpacing(20);
    buttons->addWidget(count_);
    buttons->addStretch();

    auto* grid = new QGridLayout;
    buildFields(grid);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch();

    // The form writes straight into the shared title rows, so edits of the shown title, or of a
    // new one, enable Save.
    enableSaveOnChange(form_, shared_.titles, save_);
    // Every move of the current title re-checks whether a blank new title must be started.
    connect(&shared_.titles, &db::RowSet::currentChanged, this, &TitleTab::ensureTitle);
    fillLists();
}

void TitleTab::buildFields(QGridLayout* grid)
{
    // Left column.
    int row = 0;
    {
        QWidget* code = form_.add(Field::text("nyilvkod", "Nyilv. szám:").max(10));
        // The registration number is a letter code plus a number on one labelled row; the number's
        // own label is hidden.
        QWidget* number = form_.add(Field::number("nyilvszam", QString()));
        form_.label(QStringLiteral("nyilvszam"))->hide();
        code->setMaximumWidth(80);
        number->setMaximumWidth(120);
        auto* line = new QHBoxLayout;
        line->addWidget(code);
        line->addWidget(number);
        auto* note = new QLabel(QStringLiteral("Az első mezőbe betűkódot, a másodikba csak számot írjon!"), this);
        note->setObjectName(QStringLiteral("registrationNote"));
        line->addWidget(note, 1);
        grid->addWidget(form_.label(QStringLiteral("nyilvkod")), row, 0);
        grid->addLayout(line, row++, 1);
    }
    // The left fields start below the registration row, in columns 0 and 1. The row counter is
    // shared with the right column and is reset before it.
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("fc", "Főcím:").max(300));
    left(Field::text("ac", "Alcím:").max(300));
    left(Field::text("melleklap", "Melléklap:").max(500).hint(QStringLiteral("Ha több van, #-el válassza el őket!")));
    left(Field::text("elozmeny", "Előzmény:").max(300));
    left(Field::text("folyt", "Folytatás:").max(500));
    left(Field::text("pc", "Párhuz. cím:").max(300));
    left(Field::text("pac", "Párhuz. alcím:").max(300));
    left(Field::text("szer", "Szerző:")
             .max(500)
             .hint(QStringLiteral("Főszerkesztő, helyettes, első szerk. : #-el elválasztva!")));
    left(Field::text("szerk", "Szerkesztő:").max(500));
    left(Field::text("kiadjel", "Kiadás jelzés:").max(100));
    left(Field::text("szam", "Számozás:").max(100));
    left(Field::text("testulet", "Testület:").max(200));
    left(Field::text("kiadas", "Kiadás helye:").max(100));
    left(Field::text("kiado", "Felelős kiadó:").max(200));
    left(Field::text("ter", "Terjedelem:").max(100));
    left(Field::text("kiadev", "Megj. év:").max(20));
    left(Field::text("indev", "Indulás éve:").max(20));
    left(Field::text("megszun", "Megszűnt:").max(20));

    // Right column.
    row = 0;
    // The right fields start again at row 0 in columns 2 and 3, so the two columns run side by
    // side.
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    right(Field::memo("megj", "Megjegyzés:").max(1000));
    right(Field::text("sc", "Sorozat cím:").max(300));
    right(Field::text("issn", "ISSN:").max(40));
    right(Field::text("tszo", "Tárgyszó:").max(1000));
    right(Field::text("eto", "ETO:").max(300));
    right(Field::text("utalo", "Utaló:").max(1000));
    right(Field::combo("per", "Periodicitás:", codes::frequencies()).max(40));
    right(Field::combo("beszerzes", "Beszerzés: ", codes::acquisitions()).max(40));
    right(Field::combo("nyelv", "Nyelv: ").max(40));
    right(Field::combo("orszag", "Ország:", codes::countries()).max(40));
    right(Field::combo("szallito", "Szállító: ").max(100));
    right(Field::text("szlaszam", "Számlaszám: ").max(40));
    {
        QWidget* price = form_.add(Field::decimal("elofizar", "Előfiz. ár:"));
        // The currency is a fixed list beside the price; its label is hidden so the price's label
        // covers both.
        QWidget* currency = form_.add(Field::combo("pnem", QString(), codes::currencies()).fixedList());
        form_.label(QStringLiteral("pnem"))->hide();
        auto* line = new QHBoxLayout;
        line->addWidget(price, 1);
        line->addWidget(currency);
        grid->addWidget(form_.label(QStringLiteral("elofizar")), row, 2);
        grid->addLayout(line, row++, 3);
    }
    addStampRows(form_, grid, row, QStringLiteral("Ut. módosítás:"));
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    // Memos get a fixed height so the remark field does not stretch the grid rows.
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setFixedHeight(52);
}

void TitleTab::fillLists()
{
    try {
        // The language and supplier lists come from their tables; the other combos get their items
        // from codes in buildFields.
        refill(form_.editor<QComboBox>(QStringLiteral("nyelv")), languageList(shared_.ctx.db));
        refill(form_.editor<QComboBox>(QStringLiteral("szallito")), supplierList(shared_.ctx.db));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void TitleTab::showResult(const Outcome& outcome)
{
    // Nothing found: the form stands ready for a new title.
    newTitle_ = shared_.titles.state() == db::RowSet::State::Insert;
    count_->setText(countText(outcome.count));
    // Save is enabled after every search or step, whether a title was found or the form stands on
    // a new one.
    save_->setEnabled(true);
    if (!outcome.message.isEmpty())
        shared_.ctx.dialogs.warning(outcome.message);
}

bool TitleTab::settleChanges()
{
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

void TitleTab::search()
{
    if (!settleChanges())
        return;
    try {
        // The search fills shared_.titles itself; its Outcome gives the count and any message, for
        // example when the search could not run.
        showResult(titles_.search(Titles::fromCaption(criterion_->currentText()), searchText_->text(), shared_.titles));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void TitleTab::step(bool forward)
{
    if (!settleChanges())
        return;
    try {
        // Only a true result from step updates the counter, using the row set's own count.
        if (titles_.step(Titles::fromCaption(criterion_->currentText()), forward, shared_.titles))
            showResult({ shared_.titles.count(), {} });
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void TitleTab::startTitle()
{
    db::RowSet& titles = shared_.titles;
    // starting_ holds off ensureTitle while append() and the defaults change the current row, so
    // no second blank row is appended.
    starting_ = true;
    titles.append();
    // The defaults are set on the row, not on the editors, so a new title saved untouched still
    // carries them.
    titles.setValue(QStringLiteral("nyelv"), codes::DefaultLanguage);
    titles.setValue(QStringLiteral("orszag"), codes::DefaultCountry);
    starting_ = false;
    newTitle_ = true;
    save_->setEnabled(true);
}

void TitleTab::ensureTitle()
{
    const db::RowSet& titles = shared_.titles;
    // All four conditions must hold: not already starting, rows open, no edit in progress and no
    // current row. A search that found nothing is one such case.
    if (!starting_ && titles.isOpen() && !titles.isEditing() && titles.currentIndex() < 0)
        startTitle();
}

void TitleTab::newTitle()
{
    if (!settleChanges())
        return;
    try {
        // So that startTitle appends to an open row set, a closed one is first opened on no rows
        // of periodika.
        if (!shared_.titles.isOpen())
            closeRows(shared_.titles, QStringLiteral("periodika"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        // On failure no title is started, and the form keeps what it showed.
        return;
    }
    startTitle();
    count_->setText(countText(0));
    form_.focus(QStringLiteral("nyilvkod"));
}

bool TitleTab::save()
{
    // When the record class refuses, the focus goes to the "Főcím:" field.
    if (!saveForm(
            shared_, form_, [this] { return titles_.save(shared_.titles, shared_.stamp()); }, QStringLiteral("fc")))
        return false;
    newTitle_ = false;
    // The counter is taken from the row set's own count after the save.
    count_->setText(countText(shared_.titles.count()));
    save_->setEnabled(false);
    emit scrollTop();
    return true;
}

void TitleTab::closeTitle()
{
    starting_ = true; // closed means no title, not a new one
    try {
        closeRows(shared_.titles, QStringLiteral("periodika"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // The flag is cleared after the open, so later moves of the current row can start a new title
    // again.
    starting_ = false;
    newTitle_ = false;
    save_->setEnabled(false);
    count_->setText(countText(0));
}

} // namespace zentar::periodicals

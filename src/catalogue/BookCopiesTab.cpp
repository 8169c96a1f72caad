/*
 * Builds and drives the copies tab of the book window: a record panel, the copy form laid out by
 * the base class, a row of buttons, and two grids over the record's title (kcim) and author
 * (kszerzo) index rows. activate loads the index rows of the stored record shown and enables the
 * record-only controls only when its id is positive, while close opens both index sets on no rows.
 * saveCopy and multiply pass the database work to CopyRules, and saveCopy writes the
 * inventory-book line only for copies numbered under the own library. The constructor ends with
 * close, so the tab starts with empty sets.
 */
#include "catalogue/BookCopiesTab.h"

#include "catalogue/CodeLists.h"
#include "catalogue/IndexGrid.h"
#include "catalogue/PickerLists.h"
#include "db/Keys.h"
#include "platform/CloseWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

BookCopiesTab::BookCopiesTab(BookShared& shared, QWidget* parent)
    : CopiesTabBase(shared, parent)
    , titles_(shared.ctx.db, this)
    , authors_(shared.ctx.db, this)
{
    setIndexStatements(titles_, false);
    setIndexStatements(authors_, true);

    panel_ = new RecordPanel(this);

    // The two lists fill the form's two columns of copy fields, in the order given.
    QGridLayout* grid = buildCopyFields(
        { QStringLiteral("lbetu"), QStringLiteral("lszam/lszam2"), QStringLiteral("vonalkod"), QStringLiteral("lhely"),
            QStringLiteral("statusz"), QStringLiteral("rendszam"), QStringLiteral("uk"), QStringLiteral("beszmod"),
            QStringLiteral("gynyt"), QStringLiteral("beszhely") },
        { QStringLiteral("szlaszam"), QStringLiteral("beszdatum"), QStringLiteral("alldatum"), QStringLiteral("tulaj"),
            QStringLiteral("megj"), QStringLiteral("kotszam"), QStringLiteral("nemz") });

    auto* add = makeButton(QStringLiteral("Új"), QStringLiteral("btnNewCopy"), this);
    auto* nextNumberButton = makeButton(QStringLiteral("Következő"), QStringLiteral("btnNextNumber"), this);
    save_ = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveCopy"), this);
    auto* del = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnDeleteCopy"), this);
    auto* exit = makeButton(QStringLiteral("Kilépés"), QStringLiteral("btnExitCopies"), this);
    auto* multiplyButton = makeButton(QStringLiteral("Másol"), QStringLiteral("btnMultiply"), this);
    // The count runs from 1 to 999 and starts at 1, so multiply never passes zero or a negative
    // count to CopyRules.
    multiplyCount_ = new QSpinBox(this);
    multiplyCount_->setObjectName(QStringLiteral("multiplyCount"));
    multiplyCount_->setRange(1, 999);
    multiplyCount_->setValue(1);
    auto* previous = makeButton(QString(), QStringLiteral("btnPreviousCopy"), this, QStringLiteral("Előző"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto* next = makeButton(QString(), QStringLiteral("btnNextCopy"), this, QStringLiteral("Következő"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(add, &QPushButton::clicked, this, &BookCopiesTab::newCopy);
    connect(nextNumberButton, &QPushButton::clicked, this, &BookCopiesTab::nextNumber);
    connect(save_, &QPushButton::clicked, this, &BookCopiesTab::saveCopy);
    connect(del, &QPushButton::clicked, this, &BookCopiesTab::deleteCopy);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    connect(multiplyButton, &QPushButton::clicked, this, &BookCopiesTab::multiply);
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* buttons = new QHBoxLayout;
    // count_ comes from the base class and sits between the navigation arrows and the record
    // buttons.
    for (QWidget* w : std::initializer_list<QWidget*> { previous, next, count_, add, nextNumberButton, save_, del })
        buttons->addWidget(w);
    buttons->addSpacing(16);
    buttons->addWidget(multiplyButton);
    buttons->addWidget(multiplyCount_);
    buttons->addWidget(new QLabel(QStringLiteral("db-ot"), this));
    buttons->addStretch();
    buttons->addWidget(exit);
    // Exit, the count and the multiply spin box stay out of this list, so they stay enabled
    // without a stored record.
    recordOnly_ = { add, nextNumberButton, save_, del, multiplyButton, previous, next };

    // The index rows of the record, edited by hand until the record's next save rebuilds them.
    titleGrid_ = makeIndexGrid(shared_, titles_, QStringLiteral("cim"), QStringLiteral("Kereshető címek"),
        QStringLiteral("Új cím"), QStringLiteral("titleGrid"), this);
    authorGrid_ = makeIndexGrid(shared_, authors_, QStringLiteral("szerzo"), QStringLiteral("Kereshető szerzők:"),
        QStringLiteral("Új szerző"), QStringLiteral("authorGrid"), this);
    auto* indexes = new QHBoxLayout;
    // Each index grid gets its own titled box at least 200 pixels high. The layout below gives the
    // boxes row all spare height (stretch 1).
    for (auto [caption, grid] :
        { std::pair { "Kereshető címek", titleGrid_ }, { "Kereshető szerzők:", authorGrid_ } }) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(grid);
        box->setMinimumHeight(200);
        indexes->addWidget(box);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addLayout(indexes, 1);

    // Starting closed leaves the index sets and the base class's copies empty until activate runs
    // for a stored record.
    close();
}

void BookCopiesTab::activate()
{
    // With no stored record (id 0 or below), the record-only controls and both grids are disabled
    // and nothing is loaded. The panel still shows storedRecord().
    const int id = shared_.recordId();
    panel_->show(shared_.storedRecord());
    for (QWidget* w : recordOnly_)
        w->setEnabled(id > 0);
    titleGrid_->setEnabled(id > 0);
    authorGrid_->setEnabled(id > 0);
    if (id <= 0)
        return;
    // A database error in the index rows is shown, and CopiesTabBase::activate still runs after
    // it.
    try {
        titles_.setSelect(QStringLiteral("select * from kcim where id = ? order by sorszam"), { id });
        titles_.open();
        authors_.setSelect(QStringLiteral("select * from kszerzo where id = ? order by sorszam"), { id });
        authors_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    CopiesTabBase::activate();
}

void BookCopiesTab::close()
{
    // The "1 = 0" condition opens both sets on no rows, so the grids do not keep showing the
    // previous record's index rows.
    titles_.setSelect(QStringLiteral("select * from kcim where 1 = 0"));
    authors_.setSelect(QStringLiteral("select * from kszerzo where 1 = 0"));
    try {
        titles_.open();
        authors_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    CopiesTabBase::close();
}

bool BookCopiesTab::saveCopy()
{
    auto& dialogs = shared_.ctx.dialogs;
    const QVariant number = form_.value(QStringLiteral("lszam"));
    bool addsUnit = false;
    // writeCopy calls ask with the rules and the record id. An empty inventory number, or one
    // another record already uses, needs the librarian's confirmation, and false stops the save.
    const auto ask = [&](const CopyRules& rules, int recordId) {
        if (number.isNull()) {
            if (!dialogs.confirm(QStringLiteral("Nincs megadva a leltári szám! Menti?")))
                return false;
        } else if (rules.numberUsedByOtherRecord(number.toLongLong(), recordId)) {
            if (!dialogs.confirm(QStringLiteral("Ilyen leltári számú dokumentum már létezik. Folytatja a mentést?")))
                return false;
        }
        // The copy joins the line under its number when it is new or its number changed.
        const QVariant stored = copies_.state() == db::RowSet::State::Insert
            ? QVariant()
            : copies_.valueAt(copies_.currentIndex(), QStringLiteral("lszam"));
        // Examples: an edited copy stored with lszam 120 and now 121 adds a unit, while one kept
        // at 120 does not. A new copy, or one stored without a number, always adds one.
        addsUnit = copies_.state() == db::RowSet::State::Insert || stored.isNull()
            || stored.toLongLong() != number.toLongLong();
        return true;
    };
    // The copy and its inventory-book line are one transaction.
    const bool ownNumbered = !number.isNull() && form_.text(QStringLiteral("tulaj")) == shared_.session.ownLibraryCode;
    const QVariantMap record = shared_.storedRecord();
    // The second callback reads addsUnit, which only ask sets.
    return writeCopy(ask, [&](const CopyRules& rules, const QVariantMap& copy) {
        if (ownNumbered)
            rules.updateInventoryLine(copy, record, addsUnit);
    });
}

void BookCopiesTab::deleteCopy()
{
    removeCopy([this] { return shared_.ctx.dialogs.confirmDelete(); });
}

void BookCopiesTab::multiply()
{
    if (shared_.recordId() <= 0)
        return;
    // Only a stored copy can be multiplied. A copy still being inserted, or no current copy, gets
    // a warning instead.
    if (copies_.state() == db::RowSet::State::Insert || copies_.currentIndex() < 0) {
        shared_.ctx.dialogs.warning(QStringLiteral("Előbb mentse el a példányt, amelyről másolatot készít!"));
        return;
    }
    try {
        CopyRules(shared_.session)
            .multiply(copies_.rowAt(copies_.currentIndex()), shared_.storedRecord(), multiplyCount_->value());
        // The set is reloaded to show the new copies and moved to its last row. The count is
        // refreshed even after a database error.
        copies_.refresh();
        copies_.last();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    showCount();
}

} // namespace zentar::catalogue::book

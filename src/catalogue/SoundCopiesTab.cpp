/*
 * The copies tab of the sound-recording window. It lays out the copy fields and copy buttons, plus
 * an editable list of music genres over table mufaj. Writing, deleting and stepping are left to
 * CopiesTabBase; this class supplies only the checks and extra steps for sound recordings.
 * saveCopy refuses a copy without an inventory number and adds the inventory-book line in the same
 * write, and deleteCopy asks before removing. The genre list is selected again each time the tab
 * is activated.
 */
#include "catalogue/SoundCopiesTab.h"

#include "db/TableStatements.h"
#include "platform/CloseWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

SoundCopiesTab::SoundCopiesTab(BookShared& shared, QWidget* parent)
    : CopiesTabBase(shared, parent)
    , genres_(shared.ctx.db, this)
{
    // The two lists of copy columns are handed to buildCopyFields, and the grid it returns goes
    // first in the layout.
    QGridLayout* grid = buildCopyFields(
        { QStringLiteral("lbetu"), QStringLiteral("lszam/lszam2"), QStringLiteral("vonalkod"), QStringLiteral("lhely"),
            QStringLiteral("statusz"), QStringLiteral("rendszam"), QStringLiteral("beszmod"), QStringLiteral("gynyt") },
        { QStringLiteral("szlaszam"), QStringLiteral("beszdatum"), QStringLiteral("alldatum"), QStringLiteral("tulaj"),
            QStringLiteral("megj") });

    auto* add = makeButton(QStringLiteral(" Új"), QStringLiteral("btnNewCopy"), this);
    save_ = makeButton(QStringLiteral(" Mentés"), QStringLiteral("btnSaveCopy"), this);
    auto* del = makeButton(QStringLiteral(" Törlés"), QStringLiteral("btnDeleteCopy"), this);
    auto* nextNumberButton = makeButton(QStringLiteral("Következő"), QStringLiteral("btnNextNumber"), this);
    auto* exit = makeButton(QStringLiteral("Bezár"), QStringLiteral("btnExitCopies"), this);
    auto* previous = makeButton(QString(), QStringLiteral("btnPreviousCopy"), this, QStringLiteral("Előző"));
    previous->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    auto* next = makeButton(QString(), QStringLiteral("btnNextCopy"), this, QStringLiteral("Következő"));
    next->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // Stepping goes through the base class's step: false moves back, true moves forward.
    connect(add, &QPushButton::clicked, this, &SoundCopiesTab::newCopy);
    connect(save_, &QPushButton::clicked, this, &SoundCopiesTab::saveCopy);
    connect(del, &QPushButton::clicked, this, &SoundCopiesTab::deleteCopy);
    connect(nextNumberButton, &QPushButton::clicked, this, &SoundCopiesTab::nextNumber);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* buttons = new QHBoxLayout;
    // The count label sits in the button row, between the step arrows and "Új".
    for (QWidget* w : std::initializer_list<QWidget*> { previous, next, count_, add, save_, del, nextNumberButton })
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(exit);

    // The genre rows get their write statements for table mufaj here. Their select is set only in
    // activate(), so the grid stays empty until the tab is first activated.
    db::setTableStatements(genres_, QStringLiteral("mufaj"), { QStringLiteral("mufaj") });
    // A genre name is limited to 60 characters in the grid.
    genreGrid_ = new platform::RowSetGrid(shared_.ctx, genres_,
        { platform::GridColumn(QStringLiteral("mufaj"), QStringLiteral("Műfaj"), 300).maxLength(60) }, this);
    genreGrid_->setObjectName(QStringLiteral("genreGrid"));
    genreGrid_->addButton(platform::RowSetGrid::Action::Append, QStringLiteral("Új"));
    genreGrid_->addButton(platform::RowSetGrid::Action::Delete, QStringLiteral("Törlés"));
    genreGrid_->addButton(platform::RowSetGrid::Action::Save, QStringLiteral("Mentés"));
    auto* genreBox = new QGroupBox(QStringLiteral("Zenei műfajok:"), this);
    auto* genreLayout = new QVBoxLayout(genreBox);
    genreLayout->addWidget(genreGrid_);
    genreBox->setMinimumHeight(220);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Stretch 1 gives the genre box the spare height; its minimum is 220 pixels.
    layout->addWidget(genreBox, 1);

    // The filter watches only the barcode editor; see eventFilter.
    form_.editor(QStringLiteral("vonalkod"))->installEventFilter(this);
    close();
}

void SoundCopiesTab::activate()
{
    try {
        // Selected and opened again on every activation, so genres added elsewhere appear. A
        // database error is shown, and the base activation still runs.
        genres_.setSelect(QStringLiteral("select mufaj from mufaj order by mufaj"));
        genres_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    CopiesTabBase::activate();
    // The cursor goes to firstField_ after the base activation has run.
    form_.focus(firstField_);
}

bool SoundCopiesTab::eventFilter(QObject* watched, QEvent* event)
{
    // Enter after a scanned barcode goes on to the location.
    if (event->type() == QEvent::KeyPress && watched == form_.editor(QStringLiteral("vonalkod"))) {
        // Enter is consumed, so it never reaches the editor or the window. A barcode reader that
        // ends its code with Enter thus moves straight on to "lhely".
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            form_.focus(QStringLiteral("lhely"));
            return true;
        }
    }
    return CopiesTabBase::eventFilter(watched, event);
}

bool SoundCopiesTab::saveCopy()
{
    // The check ignores the rules and the number it is handed and looks only at "lszam" in the
    // form. A null value gives a warning, puts the cursor in that field and stops the save.
    const auto numberGiven = [this](const CopyRules&, int) {
        if (!form_.value(QStringLiteral("lszam")).isNull())
            return true;
        shared_.ctx.dialogs.warning(numberRequiredMessage());
        form_.focus(QStringLiteral("lszam"));
        return false;
    };
    // Read once before the write; the second callback passes it, with the copy, to
    // addMissingInventoryLine.
    const QVariantMap record = shared_.storedRecord();
    // The copy and its inventory-book line are one transaction; the owner is not asked about.
    return writeCopy(numberGiven,
        [&](const CopyRules& rules, const QVariantMap& copy) { rules.addMissingInventoryLine(copy, record); });
}

void SoundCopiesTab::deleteCopy()
{
    removeCopy([this] {
        // The question defaults to No, and only Ok lets removeCopy go on, so Enter on the question
        // keeps the copy.
        return shared_.ctx.dialogs.question(deleteQuestion(), {}, QMessageBox::Ok | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Ok;
    });
}

} // namespace zentar::catalogue::book

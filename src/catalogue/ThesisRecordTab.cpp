/*
 * Builds and drives the bibliographic tab of the thesis window on RecordTabBase. The constructor
 * creates the search bar, the buttons and the two-column field grid, then fills the language
 * picker. The Típus radio pair is kept outside the form fields. showType sets it from the stored
 * record or for a new record, and mirrors the result into the session's docType. save writes
 * chosenType() into the session before saveRecord, so the record is stored under that type. Cutter
 * derives a shelf mark from the author and the main title.
 */
#include "catalogue/ThesisRecordTab.h"

#include "catalogue/CodeLists.h"
#include "catalogue/Cutter.h"
#include "catalogue/PickerLists.h"
#include "platform/CloseWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

namespace {

using platform::Field;

} // namespace

ThesisRecordTab::ThesisRecordTab(BookShared& shared, QWidget* parent)
    : RecordTabBase(shared, SearchStyle::thesis(), parent)
{
    auto* bar = buildSearchBar(QStringLiteral(" &Keresés"), QStringLiteral("&<<"), QStringLiteral("&>>"));
    // Searches default to the main title.
    criterion_->setCurrentText(QStringLiteral("Főcím"));

    auto* add = makeButton(QStringLiteral(" Új &rekord"), QStringLiteral("btnNew"), this);
    save_ = makeButton(QStringLiteral(" &Mentés"), QStringLiteral("btnSave"), this);
    auto* cutter = makeButton(QStringLiteral("&Cutter"), QStringLiteral("btnCutter"), this);
    auto* exit = makeButton(QStringLiteral(" Kilépés"), QStringLiteral("btnExit"), this);
    connect(add, &QPushButton::clicked, this, &ThesisRecordTab::newRecord);
    connect(save_, &QPushButton::clicked, this, &ThesisRecordTab::save);
    connect(cutter, &QPushButton::clicked, this, &ThesisRecordTab::runCutter);
    // Closes the enclosing window through platform::closeWindow, not just this tab.
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { add, save_, cutter })
        buttons->addWidget(b);
    buttons->addStretch();
    // Exit is placed after the stretch, apart from the record buttons.
    buttons->addWidget(exit);

    auto* grid = new QGridLayout;
    buildFields(grid);

    assemble(bar, grid, buttons);
    // Leaving kotes emits scrollTo with kLowerFieldsPosition, and ThesisWindow applies that value
    // to its vertical scroll bar.
    form_.onLeave(QStringLiteral("kotes"), [this] { emit scrollTo(kLowerFieldsPosition); });
    // Must run after buildFields, because it looks up the nyelv combo editor that buildFields
    // adds.
    fillPickers();
}

void ThesisRecordTab::buildFields(QGridLayout* grid)
{
    int row = 0;
    // row counts up from 0, one grid row per field in this column.
    auto left = [&](const Field& f) { form_.addToGrid(grid, row++, 0, f); };
    left(Field::text("szakj", "Szakjelzet:").max(100));
    left(Field::text("raktj", "Raktári jelzet:").max(60).upper());
    left(Field::text("szerzo", "Szerző:").max(200));
    left(Field::text("fc", "Főcím:").max(500));
    left(Field::text("ac", "Alcím:").max(500));
    left(Field::text("pc", "Párh. cím:").max(300));
    left(Field::text("pac", "Párhuz. alcím:").max(300));
    left(Field::text("szerad", "Szerz. adat:").max(500));
    left(Field::text("kiadas", "Kiadás:").max(200));
    left(Field::text("kiadev", "Év:").max(20));
    left(Field::text("ter", "Terjedelem:").max(100));
    left(Field::text("kotes", "Kötés:").max(100));
    left(Field::memo("megj", "Megjegyzés:").max(1200));

    // The right column restarts at row 0 so that it lines up beside the left column.
    row = 0;
    auto right = [&](const Field& f) { form_.addToGrid(grid, row++, 2, f); };
    {
        auto* choice = new QWidget(this);
        auto* choiceLayout = new QHBoxLayout(choice);
        choiceLayout->setContentsMargins(0, 0, 0, 0);
        thesis_ = new QRadioButton(codes::doktipus::Thesis, choice);
        thesis_->setObjectName(QStringLiteral("typeThesis"));
        dissertation_ = new QRadioButton(codes::doktipus::Dissertation, choice);
        dissertation_->setObjectName(QStringLiteral("typeDissertation"));
        auto* group = new QButtonGroup(choice);
        group->addButton(thesis_);
        group->addButton(dissertation_);
        // Thesis is the default until showType sets the type for a shown or new record.
        thesis_->setChecked(true);
        choiceLayout->addWidget(thesis_);
        choiceLayout->addWidget(dissertation_);
        choiceLayout->addStretch();
        // The Típus label goes in grid column 2 and its buttons in column 3.
        grid->addWidget(new QLabel(QStringLiteral("Típus:"), this), row, 2);
        grid->addWidget(choice, row++, 3);
        // The choice is part of the record: changing it is a change to be saved.
        connect(dissertation_, &QRadioButton::toggled, this, [this] { form_.setModified(true); });
    }
    right(Field::text("tft", "Tft.:").max(1000));
    right(Field::text("mt", "Mt.:").max(1000));
    right(Field::text("tszo", "Tárgyszó:").max(1000));
    right(Field::combo("nyelv", "Nyelv:").max(40));
    right(Field::text("tmt", "TMT.:").max(800));
    right(Field::text("isbn", "ISBN:").max(200));
    right(Field::text("szak", "Szak:").max(100));
    right(Field::text("jegy", "Érdemjegy:").max(20));
    right(Field::text("tanar", "Konzulens tanár:").max(100));
    right(Field::text("inev", "Intézet neve:").max(200));
    right(Field::text("icim", "Intézet címe, elérhetősége:").max(300));
    // The stamp rows continue from the row after the last right-hand field.
    addStampRows(form_, grid, row);
    // Columns 1 and 3 take up any extra width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Every memo child of the tab, megj here, gets a fixed height of 52 pixels.
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        memo->setFixedHeight(52);
}

void ThesisRecordTab::fillPickers()
{
    try {
        // A database error is shown in a dialog instead of filling the picker, and the tab is
        // still built.
        pickers::refill(form_.editor<QComboBox>(QStringLiteral("nyelv")), pickers::languages(shared_.ctx.db));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

QString ThesisRecordTab::chosenType() const
{
    // Any state other than dissertation_ being checked reads as Thesis.
    return dissertation_->isChecked() ? codes::doktipus::Dissertation : codes::doktipus::Thesis;
}

void ThesisRecordTab::showType(const QString& type)
{
    // Blocking the signals stops the toggled handler, so showing a record does not mark the form
    // modified.
    const QSignalBlocker blockThesis(thesis_);
    const QSignalBlocker blockDissertation(dissertation_);
    (type == codes::doktipus::Dissertation ? dissertation_ : thesis_)->setChecked(true);
    shared_.session.docType = chosenType();
}

void ThesisRecordTab::recordShown()
{
    showType(textOf(shared_.storedRecord(), QStringLiteral("doktipus")));
}

void ThesisRecordTab::newRecordStarted()
{
    showType(codes::doktipus::Thesis);
}

bool ThesisRecordTab::save()
{
    // Read before saveRecord so that it reflects whether the record was unsaved when Save was
    // pressed.
    const bool isNew = shared_.recordId() <= 0;
    shared_.session.docType = chosenType();
    if (!saveRecord(RecordKind::thesis()))
        return false;
    // A record that was new sets the count label to countText(1).
    if (isNew)
        count_->setText(countText(1));
    emit scrollTop();
    return true;
}

void ThesisRecordTab::runCutter()
{
    try {
        // The lookup uses the szerzo and fc texts. If the database fails, the error is shown and
        // takeShelfMark is not called.
        takeShelfMark(cutter::prefixLookup(
            shared_.ctx.db, form_.text(QStringLiteral("szerzo")), form_.text(QStringLiteral("fc"))));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void ThesisRecordTab::reenter()
{
    // The language picker is refilled before the base class's reenter, so that languages added in
    // the meantime are offered.
    fillPickers();
    RecordTabBase::reenter();
}

} // namespace zentar::catalogue::book

/*
 * Gives the record tabs their common behaviour: a search bar, the form bound to the shared record
 * set, and the steps of searching, stepping, starting and saving a record. Derived tabs build
 * their fields, then call buildSearchBar and assemble. assemble connects the record set so that
 * every change of the current row passes through showRecord. showRecord either starts a new record
 * or hands a found one to the recordShown hook. Each move away from the record first asks about
 * unsaved changes through mayLeaveRecord.
 */
#include "catalogue/RecordTabBase.h"

#include "catalogue/CodeLists.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zentar::catalogue::book {

RecordTabBase::RecordTabBase(BookShared& shared, SearchStyle style, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , search_(shared.ctx.db, std::move(style))
    , form_(shared.records, this)
{
    setObjectName(QStringLiteral("recordTab"));
}

QHBoxLayout* RecordTabBase::buildSearchBar(
    const QString& searchCaption, const QString& previousCaption, const QString& nextCaption)
{
    criterion_ = new QComboBox(this);
    criterion_->setObjectName(QStringLiteral("searchCriterion"));
    // The combo shows the search style's captions. search, step and showCount turn the selected
    // caption back into a criterion with fromCaption.
    criterion_->addItems(search_.style().captions);
    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchText"));
    auto* searchButton = makeButton(searchCaption, QStringLiteral("btnSearch"), this);
    auto* previous = makeButton(previousCaption, QStringLiteral("btnPrevious"), this, QStringLiteral("Előző"));
    auto* next = makeButton(nextCaption, QStringLiteral("btnNext"), this, QStringLiteral("Következő"));
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("recordCount"));
    connect(searchButton, &QPushButton::clicked, this, &RecordTabBase::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &RecordTabBase::search);
    connect(previous, &QPushButton::clicked, this, [this] { step(false); });
    connect(next, &QPushButton::clicked, this, [this] { step(true); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(criterion_);
    bar->addWidget(searchText_, 1);
    for (QWidget* w : std::initializer_list<QWidget*> { searchButton, previous, next, count_ })
        bar->addWidget(w);
    return bar;
}

void RecordTabBase::assemble(QHBoxLayout* bar, QGridLayout* grid, QHBoxLayout* buttons, QWidget* below)
{
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    if (below)
        layout->addWidget(below);
    layout->addStretch();
    // The button is only switched on here; saveRecord switches it off after a successful save.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified)
            save_->setEnabled(true);
    });
    connect(&shared_.records, &db::RowSet::currentChanged, this, &RecordTabBase::showRecord);
}

void RecordTabBase::showRecord()
{
    db::RowSet& records = shared_.records;
    // With no row being edited and no current row, as after an empty result, the form falls back
    // to a blank new record.
    if (!records.isEditing() && records.currentIndex() < 0) {
        // Nothing found or nothing loaded yet: the form stands ready for a new record.
        startNewRecord();
        return;
    }
    // A key of 0 or less, as for a row not yet saved, leaves the display as it is.
    if (shared_.recordId() <= 0)
        return;
    searchText_->clear();
    save_->setEnabled(true);
    showCount();
    recordShown();
}

void RecordTabBase::startNewRecord()
{
    // Emitted first, so a window that closes its copies on this signal does so before the new row
    // is appended.
    emit recordStarted();
    searchText_->clear();
    count_->setText(countText(0));
    // The new row gets the default language before the derived tab sets its own defaults in
    // newRecordStarted.
    shared_.records.append();
    shared_.records.setValue(QStringLiteral("nyelv"), codes::DefaultLanguage);
    newRecordStarted();
    save_->setEnabled(true);
    form_.focus(QStringLiteral("szakj"));
}

bool RecordTabBase::mayLeaveRecord()
{
    return platform::keepChanges(shared_.ctx.dialogs, form_.isModified(), [this] { return save(); });
}

void RecordTabBase::search()
{
    if (!mayLeaveRecord())
        return;
    try {
        const auto outcome
            = search_.run(BookSearch::fromCaption(criterion_->currentText()), searchText_->text(), shared_.records);
        count_->show();
        // The count is set before any message of the search is shown.
        count_->setText(countText(outcome.count));
        if (!outcome.message.isEmpty())
            shared_.ctx.dialogs.information(outcome.message);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void RecordTabBase::step(bool forward)
{
    if (!mayLeaveRecord())
        return;
    try {
        // The count is refreshed only when step reports a move.
        if (search_.step(BookSearch::fromCaption(criterion_->currentText()), forward, shared_.records))
            showCount();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void RecordTabBase::showCount()
{
    count_->show();
    count_->setText(countText(search_.count(BookSearch::fromCaption(criterion_->currentText()), shared_.records)));
}

void RecordTabBase::newRecord()
{
    if (!mayLeaveRecord())
        return;
    startNewRecord();
}

bool RecordTabBase::saveRecord(const RecordKind& kind)
{
    QString error;
    try {
        // The form's contents are written back into the record set first; a rejected field stops
        // the save with its message before anything reaches the database. The save then returns an
        // error text, which is empty on success.
        if (!form_.writeBack(&error)) {
            shared_.ctx.dialogs.warning(error);
            return false;
        }
        error = BookRecords(shared_.session, kind).save(shared_.records);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return false;
    }
    if (!error.isEmpty()) {
        shared_.ctx.dialogs.warning(error);
        return false;
    }
    save_->setEnabled(false);
    return true;
}

void RecordTabBase::reenter()
{
    searchText_->clear();
    searchText_->setFocus();
}

QVariantMap RecordTabBase::shownRecord() const
{
    // Built from the form rather than from the record set, so unsaved edits are included.
    QVariantMap row;
    for (const QString& column : form_.columns())
        row.insert(column, form_.value(column));
    return row;
}

void RecordTabBase::takeShelfMark(const std::optional<QString>& mark)
{
    // A mark is stored in upper case. With no mark, the focus goes to fc only while fc is still
    // empty.
    if (mark)
        form_.setValue(QStringLiteral("raktj"), mark->toUpper());
    else if (form_.text(QStringLiteral("fc")).isEmpty())
        form_.focus(QStringLiteral("fc"));
}

} // namespace zentar::catalogue::book

/*
 * Binds editor widgets to the columns of a db::RowSet. add builds an editor and, except for check
 * boxes, a label for each Field and keeps them in entries_; the row set's current-row, insert and
 * value signals fill the editors through show, which sets loading_ so these fills do not count as
 * edits. Typed changes go through changed, which raises modified and emits edited. writeBack
 * checks every field with invalidInput, then copies only values that differ from each entry's
 * loadedValue into the row set, with writing_ set so rowValueChanged does not echo them back.
 * Focus-out handlers registered with onLeave run from the event filter.
 */
#include "platform/DataForm.h"

#include "db/Columns.h"
#include "db/DateText.h"
#include "db/RowSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QValidator>

namespace zentar::platform {

namespace {

// Turns whatever is typed or pasted into upper case (QLineEdit lets a validator change the input).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted; only its letter case changes.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Dates and date-times show as date text, and a double as up to 15 significant digits with a
// decimal comma: 2.5 shows as "2,5".
QString textOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return db::datetext::display(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return db::datetext::display(value.toDateTime().date());
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    return value.toString();
}

// Used by changedColumns and writeBack to skip fields whose value did not change; a null value
// matches only another null one.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

DataForm::DataForm(db::RowSet& rows, QWidget* owner)
    : QObject(owner)
    , rows_(rows)
    , owner_(owner)
{
    // Entering Insert reloads too, so the editors show the new row rather than the last one.
    connect(&rows_, &db::RowSet::currentChanged, this, [this] { load(); });
    connect(&rows_, &db::RowSet::stateChanged, this, [this](db::RowSet::State state) {
        if (state == db::RowSet::State::Insert)
            load();
    });
    // Values set on the row set by code appear in their editors through rowValueChanged.
    connect(&rows_, &db::RowSet::valueChanged, this, &DataForm::rowValueChanged);
}

DataForm::~DataForm() = default;

QWidget* DataForm::add(const Field& field)
{
    // A duplicate column is caught only in debug builds; otherwise entry() finds only the first.
    Q_ASSERT(!entry(field.column));
    QWidget* editor = build(field);
    QLabel* label = nullptr;
    // A check box carries its own caption, so it gets no label; addRows and addToGrid then place
    // no separate label for it.
    if (field.kind != Field::Kind::Check) {
        label = new QLabel(field.caption, owner_);
        label->setObjectName(field.column + QStringLiteral("Label"));
        label->setBuddy(editor);
        if (!field.hintText.isEmpty())
            label->setToolTip(field.hintText);
    }
    entries_.push_back(Entry { field, editor, label, QVariant() });
    if (field.bound)
        rows_.setCaption(field.column, field.caption);
    // build does not apply read-only; setReadOnly both records it and applies it to the widget.
    setReadOnly(field.column, field.readOnly);
    // Needed so focus-out reaches the onLeave handlers in eventFilter.
    editor->installEventFilter(this);
    return editor;
}

QWidget* DataForm::build(const Field& field)
{
    using K = Field::Kind;
    QWidget* editor = nullptr;
    // Copied so the lambdas below keep the name after `field` is gone.
    const QString column = field.column;
    switch (field.kind) {
    case K::Text:
    case K::Password:
    case K::Number:
    case K::Decimal:
    case K::Date: {
        auto* edit = new QLineEdit(owner_);
        if (field.kind == K::Password)
            edit->setEchoMode(QLineEdit::Password);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        if (field.kind == K::Number) {
            // The validator must match the whole text, so "-12", "" and a lone "-" pass while
            // "1.5" is refused; a lone "-" reads back as null in value().
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), edit));
            edit->setAlignment(Qt::AlignRight);
        } else if (field.kind == K::Decimal) {
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*([.,]\\d*)?")), edit));
            edit->setAlignment(Qt::AlignRight);
        } else if (field.kind == K::Date) {
            edit->setPlaceholderText(QStringLiteral("éééé.hh.nn."));
            if (field.maxLength <= 0)
                edit->setMaxLength(11);
        } else if (field.upperCase) {
            edit->setValidator(new UpperCaseValidator(edit));
        }
        connect(edit, &QLineEdit::textChanged, this, [this, column] { changed(column); });
        editor = edit;
        break;
    }
    case K::Memo: {
        auto* edit = new QPlainTextEdit(owner_);
        edit->setTabChangesFocus(true);
        const int maxLength = field.maxLength;
        const bool upper = field.upperCase;
        // A plain-text edit has no validator or length limit, so this handler applies both by
        // rewriting the text. The rewrite runs under a signal blocker so it does not re-enter, and
        // the cursor is clamped: with maxLength 5, typing "XYZ" after "abcd" leaves "abcdX" with
        // the cursor at 5.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, column, maxLength, upper] {
            const QString text = edit->toPlainText();
            QString fixed = upper ? text.toUpper() : text;
            if (maxLength > 0 && fixed.size() > maxLength)
                fixed.truncate(maxLength);
            if (fixed != text) {
                QTextCursor cursor = edit->textCursor();
                const int position = std::min(cursor.position(), int(fixed.size()));
                const QSignalBlocker block(edit);
                edit->setPlainText(fixed);
                cursor = edit->textCursor();
                cursor.setPosition(position);
                edit->setTextCursor(cursor);
            }
            // Still reached after a rewrite, because the blocker swallowed the second textChanged.
            changed(column);
        });
        editor = edit;
        break;
    }
    case K::Combo: {
        auto* combo = new QComboBox(owner_);
        combo->setEditable(field.editableCombo);
        combo->addItems(field.items);
        // Starts with no item chosen, which value() reads as null.
        combo->setCurrentIndex(-1);
        // Only an editable combo has a line edit, so length and case limits apply only there.
        if (QLineEdit* edit = combo->lineEdit()) {
            if (field.maxLength > 0)
                edit->setMaxLength(field.maxLength);
            if (field.upperCase)
                edit->setValidator(new UpperCaseValidator(edit));
        }
        connect(combo, &QComboBox::currentTextChanged, this, [this, column] { changed(column); });
        editor = combo;
        break;
    }
    case K::Check: {
        auto* box = new QCheckBox(field.caption, owner_);
        connect(box, &QCheckBox::toggled, this, [this, column] { changed(column); });
        editor = box;
        break;
    }
    }
    editor->setObjectName(column);
    if (!field.hintText.isEmpty()) {
        editor->setToolTip(field.hintText);
        editor->setStatusTip(field.hintText);
    }
    return editor;
}

void DataForm::addRows(QFormLayout* layout, const QList<Field>& fields)
{
    for (const Field& f : fields) {
        QWidget* editor = add(f);
        // A field without a label, a check box, gets a row with an empty caption.
        if (QLabel* l = label(f.column))
            layout->addRow(l, editor);
        else
            layout->addRow(QString(), editor);
    }
}

QWidget* DataForm::addToGrid(QGridLayout* grid, int row, int column, const Field& field, int editorSpan)
{
    QWidget* editor = add(field);
    if (QLabel* l = label(field.column))
        grid->addWidget(l, row, column);
    // The label sits in `column` and the editor spans `editorSpan` grid columns from `column + 1`.
    grid->addWidget(editor, row, column + 1, 1, editorSpan);
    return editor;
}

QFormLayout* DataForm::addTab(QTabWidget* tabs, const QString& title, const QList<Field>& fields)
{
    auto* page = new QWidget(tabs);
    auto* layout = new QFormLayout(page);
    addRows(layout, fields);
    tabs->addTab(page, title);
    return layout;
}

DataForm::Entry* DataForm::entry(const QString& column)
{
    // Only the argument is lower-cased, so a field is found only when its column was declared in
    // lower case.
    const QString key = column.toLower();
    for (Entry& e : entries_) {
        if (e.field.column == key)
            return &e;
    }
    return nullptr;
}

const DataForm::Entry* DataForm::entry(const QString& column) const
{
    return const_cast<DataForm*>(this)->entry(column);
}

QStringList DataForm::columns() const
{
    QStringList out;
    for (const Entry& e : entries_)
        out << e.field.column;
    return out;
}

const Field* DataForm::field(const QString& column) const
{
    const Entry* e = entry(column);
    return e ? &e->field : nullptr;
}

QWidget* DataForm::editor(const QString& column) const
{
    const Entry* e = entry(column);
    return e ? e->editor.data() : nullptr;
}

QLabel* DataForm::label(const QString& column) const
{
    const Entry* e = entry(column);
    return e ? e->label.data() : nullptr;
}

QVariant DataForm::value(const QString& column) const
{
    using K = Field::Kind;
    const Entry* e = entry(column);
    if (!e || !e->editor)
        return {};
    switch (e->field.kind) {
    case K::Memo: {
        const QString text = static_cast<QPlainTextEdit*>(e->editor.data())->toPlainText();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case K::Combo: {
        auto* combo = static_cast<QComboBox*>(e->editor.data());
        // A position combo stores the chosen index as text, and no choice as null.
        if (e->field.position)
            return combo->currentIndex() < 0 ? QVariant() : QVariant(QString::number(combo->currentIndex()));
        const QString text = combo->currentText();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case K::Check:
        return static_cast<QCheckBox*>(e->editor.data())->isChecked() ? e->field.checkedValue : e->field.uncheckedValue;
    default:
        break;
    }
    const QString text = static_cast<QLineEdit*>(e->editor.data())->text();
    // A blank Text or Password keeps whitespace-only text ("  " stays "  ") and gives null only
    // when empty; every other kind gives null for blank text.
    if (text.trimmed().isEmpty())
        return e->field.kind == K::Text || e->field.kind == K::Password ? (text.isEmpty() ? QVariant() : QVariant(text))
                                                                        : QVariant();
    switch (e->field.kind) {
    case K::Number: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case K::Decimal: {
        bool ok = false;
        const double d = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case K::Date: {
        const QDate d = db::datetext::parse(text.trimmed());
        if (!d.isValid())
            return QVariant();
        // dateText fields store the date as display text, the others as a QDate.
        return e->field.dateText ? QVariant(db::datetext::display(d)) : QVariant(d);
    }
    default:
        return text;
    }
}

void DataForm::show(Entry& e, const QVariant& value)
{
    using K = Field::Kind;
    // The previous flag is restored, not cleared, so a show nested in load leaves loading_ set.
    const bool wasLoading = loading_;
    loading_ = true;
    switch (e.field.kind) {
    case K::Memo:
        static_cast<QPlainTextEdit*>(e.editor.data())->setPlainText(textOf(value));
        break;
    case K::Combo: {
        auto* combo = static_cast<QComboBox*>(e.editor.data());
        const QString text = textOf(value);
        if (e.field.position) {
            bool ok = false;
            const int at = text.trimmed().toInt(&ok);
            // An index that is not a number or is out of range clears the choice.
            combo->setCurrentIndex(ok && at >= 0 && at < combo->count() ? at : -1);
            break;
        }
        const int index = combo->findText(text);
        // A non-editable combo given an unlisted text gets index -1 from findText and so shows
        // nothing; an editable one keeps its index and shows the text through setEditText.
        if (index >= 0 || text.isEmpty() || !combo->isEditable())
            combo->setCurrentIndex(text.isEmpty() ? -1 : index);
        if (combo->isEditable())
            combo->setEditText(text);
        break;
    }
    case K::Check: {
        const QString text = textOf(value);
        static_cast<QCheckBox*>(e.editor.data())
            ->setChecked(text.compare(e.field.checkedValue, Qt::CaseInsensitive) == 0);
        break;
    }
    default: {
        auto* edit = static_cast<QLineEdit*>(e.editor.data());
        edit->setText(textOf(value));
        // Shows the beginning of a long value rather than its end.
        edit->setCursorPosition(0);
        break;
    }
    }
    loading_ = wasLoading;
}

void DataForm::setValue(const QString& column, const QVariant& value)
{
    Entry* e = entry(column);
    if (!e || !e->editor)
        return;
    show(*e, value);
    // Unlike a load, setting a value counts as an edit: the form becomes modified and edited is
    // emitted.
    changed(e->field.column);
}

void DataForm::setReadOnly(const QString& column, bool readOnly)
{
    Entry* e = entry(column);
    if (!e || !e->editor)
        return;
    e->field.readOnly = readOnly;
    // Line and plain-text edits stay focusable and selectable when read-only; other editors are
    // disabled instead.
    if (auto* edit = qobject_cast<QLineEdit*>(e->editor))
        edit->setReadOnly(readOnly);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(e->editor))
        memo->setReadOnly(readOnly);
    else
        e->editor->setEnabled(!readOnly);
}

void DataForm::setFieldEnabled(const QString& column, bool enabled)
{
    Entry* e = entry(column);
    if (!e)
        return;
    if (e->editor)
        e->editor->setEnabled(enabled);
    if (e->label)
        e->label->setEnabled(enabled);
}

void DataForm::onLeave(const QString& column, std::function<void()> handler)
{
    if (QWidget* w = editor(column))
        leaveHandlers_[w].push_back(std::move(handler));
}

void DataForm::focus(const QString& column)
{
    if (QWidget* w = editor(column)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
}

bool DataForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window (a message box, another program) taking the focus is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const auto it = leaveHandlers_.constFind(watched);
            if (it != leaveHandlers_.constEnd()) {
                // Iterates a copy, so a handler that registers another handler does not disturb
                // the loop.
                const auto handlers = it.value();
                for (const auto& handler : handlers)
                    handler();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void DataForm::load()
{
    // With no current row and no edit buffer every editor is emptied; unbound fields are emptied
    // on every load.
    const bool hasRow = rows_.isEditing() || rows_.currentIndex() >= 0;
    for (Entry& e : entries_) {
        if (!e.editor)
            continue;
        show(e, e.field.bound && hasRow ? rows_.value(e.field.column) : QVariant());
        // The loaded value is read back from the editor, so later comparisons use the editor's own
        // conversion (a date, a decimal) rather than the raw column value.
        e.loadedValue = value(e.field.column);
    }
    setModified(false);
    emit loaded();
}

void DataForm::clear()
{
    for (Entry& e : entries_) {
        if (e.editor)
            show(e, QVariant());
    }
    // loadedValue is kept, so cleared fields show up in changedColumns and are written by
    // writeBack.
    setModified(true);
}

void DataForm::setModified(bool modified)
{
    // Emits only on a real change of state.
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

void DataForm::changed(const QString& column)
{
    // Fills made by show, load and rowValueChanged do not mark the form modified.
    if (loading_)
        return;
    setModified(true);
    emit edited(column);
}

void DataForm::rowValueChanged(const QString& column)
{
    // A value set on the row set by code shows in its editor; it is the row set's change, not
    // the form's, so the editor counts it as loaded.
    if (writing_)
        return;
    Entry* e = entry(column);
    // Only bound fields follow the row set; unbound editors keep what was typed.
    if (!e || !e->editor || !e->field.bound)
        return;
    show(*e, rows_.value(column));
    e->loadedValue = value(column);
}

QStringList DataForm::changedColumns() const
{
    QStringList out;
    for (const Entry& e : entries_) {
        // Unbound fields are compared too, so they can appear in the list.
        if (!sameValue(value(e.field.column), e.loadedValue))
            out << e.field.column;
    }
    return out;
}

QString DataForm::invalidInput() const
{
    using K = Field::Kind;
    for (const Entry& e : entries_) {
        if (!e.editor)
            continue;
        // The column's type in the database: the range of a number, the width of a text.
        const QString caption = e.field.caption.isEmpty() ? e.field.column : e.field.caption;
        const std::optional<db::ColumnType> type
            = e.field.bound ? rows_.columnType(e.field.column) : std::optional<db::ColumnType>();
        switch (e.field.kind) {
        case K::Date: {
            const QString text = static_cast<QLineEdit*>(e.editor.data())->text().trimmed();
            // Only non-empty text that does not parse is refused; an empty date is allowed and
            // reads as null.
            if (!text.isEmpty() && !db::datetext::parse(text).isValid())
                return QStringLiteral("Hibás dátum (%1): %2").arg(db::fieldName(caption), text);
            break;
        }
        case K::Number:
        case K::Decimal: {
            const QString text = static_cast<QLineEdit*>(e.editor.data())->text();
            const auto parsed = db::parseNumber(text, type, caption, e.field.kind == K::Decimal);
            if (!parsed.error.isEmpty())
                return parsed.error;
            break;
        }
        case K::Text:
        case K::Password:
        case K::Memo:
        case K::Combo: {
            if (!type)
                break;
            // Checks the value as value() converts it, so a date or number conversion happens
            // before the width check.
            const QString message = db::checkFits(*type, value(e.field.column), caption);
            if (!message.isEmpty())
                return message;
            break;
        }
        case K::Check:
            break;
        }
    }
    // Only the first failing field's message is reported, in the order fields were added.
    return {};
}

bool DataForm::writeBack(QString* error)
{
    const QString invalid = invalidInput();
    if (!invalid.isEmpty()) {
        if (error)
            *error = invalid;
        return false;
    }
    // While set, rowValueChanged ignores the row set's echo of these writes. On an exception the
    // flag is reset and the error passed on; values written before it keep their updated
    // loadedValue.
    writing_ = true;
    try {
        for (Entry& e : entries_) {
            if (!e.field.bound || !e.editor)
                continue;
            const QVariant v = value(e.field.column);
            // Fields the librarian did not change are not written to the row set.
            if (sameValue(v, e.loadedValue))
                continue;
            rows_.setValue(e.field.column, v);
            e.loadedValue = v;
        }
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
    // Cleared only after every field was written.
    setModified(false);
    return true;
}

// Adds two read-only rows, creator first then modifier, each with the librarian's name and the
// date side by side in grid column 3 and the name's label in column 2. The date's own label is
// hidden because the line shares the name's label, and `row` is advanced by two for the caller.
void addStampRows(DataForm& form, QGridLayout* grid, int& row, const QString& modifiedCaption,
                  const QString& createdCaption)
{
    const std::tuple<QString, QString, QString> stamps[] = {
        {QStringLiteral("kvtaros1"), QStringLiteral("rdatum"), createdCaption},
        {QStringLiteral("kvtaros2"), QStringLiteral("mdatum"), modifiedCaption},
    };
    for (const auto& [name, date, caption] : stamps) {
        QWidget* who = form.add(Field::text(name, caption).readonly());
        QWidget* when = form.add(Field::date(date, QString()).readonly());
        when->setMaximumWidth(110);
        form.label(date)->hide();
        auto* line = new QHBoxLayout;
        line->addWidget(who, 1);
        line->addWidget(when);
        grid->addWidget(form.label(name), row, 2);
        grid->addLayout(line, row++, 3);
    }
}

} // namespace zentar::platform

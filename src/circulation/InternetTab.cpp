/*
 * Records readers' internet use. Each OK with a barcode goes through internet::recordUse for the
 * day selected in the calendar and the chosen department, then shows the reader's details and
 * lists that day's uses again. Name search keeps its hits in found_, and >> cycles through them,
 * putting each hit's barcode into the field so OK records that reader. listed_ mirrors the rows of
 * the day list and gives remove the id of the selected row. Focus goes back to the barcode field
 * after nearly every action.
 */
#include "circulation/InternetTab.h"

#include "circulation/TabSupport.h"
#include "circulation/Visits.h"
#include "db/DateText.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zentar::circulation {

using platform::makeButton;

namespace {

// Reader details are read-only and take no focus, so Tab and typing skip them.
QLineEdit* shownField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

} // namespace

InternetTab::InternetTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
{
    setObjectName(QStringLiteral("internetTab"));
    auto* title = new QLabel(QStringLiteral("Internet használat nyilvántartása:"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("inetDepartment"));
    tabs::attempt(context_, [this] {
        for (const QVariantMap& row : context_.db.rows(QStringLiteral("select reszleg from reszleg order by reszleg")))
            department_->addItem(row.value(QStringLiteral("reszleg")).toString().trimmed());
    });
    // When the session's department is not among the rows, findText gives -1 and no department is
    // selected.
    department_->setCurrentIndex(department_->findText(session_.department));

    barcode_ = new QLineEdit(this);
    barcode_->setObjectName(QStringLiteral("inetBarcode"));
    barcode_->setMaxLength(40);
    // Enter in the barcode field records the use right away, the same as OK.
    connect(barcode_, &QLineEdit::returnPressed, this, &InternetTab::save);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("inetName"));
    name_->setMaxLength(60);
    connect(name_, &QLineEdit::returnPressed, this, &InternetTab::searchName);
    auto* search = makeButton(QStringLiteral("Keresés"), QStringLiteral("btnInetSearch"), this,
        QStringLiteral("Olvasó keresése név szerint"));
    auto* next
        = makeButton(QStringLiteral(">>"), QStringLiteral("btnInetNext"), this, QStringLiteral("A következő találat"));
    connect(search, &QPushButton::clicked, this, &InternetTab::searchName);
    connect(next, &QPushButton::clicked, this, &InternetTab::nextFound);
    readerDepartment_ = shownField(QStringLiteral("inetReaderDepartment"), this);
    birthDate_ = shownField(QStringLiteral("inetBirthDate"), this);
    mother_ = shownField(QStringLiteral("inetMother"), this);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("inetCalendar"));
    calendar_->setSelectedDate(context.today());
    // The calendar shows Hungarian names with Monday as the first day.
    calendar_->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setFocusPolicy(Qt::NoFocus);
    // Clicking a day lists that day's uses, and later saves are recorded for that day.
    connect(calendar_, &QCalendarWidget::clicked, this, [this] {
        dayList();
        focusBarcodeField();
    });

    auto* fresh = makeButton(QStringLiteral("Új"), QStringLiteral("btnInetNew"), this);
    auto* ok = makeButton(QStringLiteral("OK"), QStringLiteral("btnInetOk"), this);
    auto* day = makeButton(QStringLiteral("Napi lista"), QStringLiteral("btnInetDayList"), this);
    auto* del = makeButton(QStringLiteral("Törlés"), QStringLiteral("btnInetDelete"), this,
        QStringLiteral("A listában kijelölt használat törlése"));
    connect(fresh, &QPushButton::clicked, this, &InternetTab::newUse);
    connect(ok, &QPushButton::clicked, this, &InternetTab::save);
    connect(day, &QPushButton::clicked, this, &InternetTab::dayList);
    connect(del, &QPushButton::clicked, this, &InternetTab::remove);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("inetStatus"));
    list_ = tabs::makeList(QStringLiteral("inetList"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Részleg:"), this), 0, 0);
    fields->addWidget(department_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Vonalkód:"), this), 1, 0);
    fields->addWidget(barcode_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Név:"), this), 2, 0);
    fields->addWidget(name_, 2, 1);
    fields->addWidget(search, 2, 2);
    fields->addWidget(next, 2, 3);
    fields->addWidget(new QLabel(QStringLiteral("Olvasó részlege:"), this), 3, 0);
    fields->addWidget(readerDepartment_, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Születési idő:"), this), 4, 0);
    fields->addWidget(birthDate_, 4, 1);
    fields->addWidget(new QLabel(QStringLiteral("Anyja neve:"), this), 5, 0);
    fields->addWidget(mother_, 5, 1);
    fields->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { fresh, ok, day, del })
        buttons->addWidget(b);
    buttons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(title);
    left->addLayout(fields);
    left->addLayout(buttons);
    left->addWidget(status_);
    left->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(calendar_, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);

    // Shows the column headers with no rows until the first dayList.
    tabs::fillList(list_,
        { QStringLiteral("Részleg"), QStringLiteral("Dátum"), QStringLiteral("Vonalkód"), QStringLiteral("KAT") }, {},
        {});
    // Whatever was clicked, the next scan goes into the barcode field.
    for (QPushButton* b : { fresh, ok, day, del, search, next })
        connect(b, &QPushButton::clicked, this, [this] {
            // The name field keeps focus when it has it, so typing a name is not cut off.
            if (!name_->hasFocus())
                focusBarcodeField();
        });
}

void InternetTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Deferred with a zero timer so the focus is set after the tab switch has finished placing
    // focus.
    QTimer::singleShot(0, this, &InternetTab::focusBarcodeField);
}

void InternetTab::focusBarcodeField()
{
    barcode_->setFocus(Qt::OtherFocusReason);
    barcode_->selectAll();
}

void InternetTab::setStatus(const QString& text)
{
    status_->setText(text);
}

void InternetTab::newUse()
{
    // Goes back to the session's department and clears the reader.
    department_->setCurrentIndex(department_->findText(session_.department));
    barcode_->clear();
    name_->clear();
    clearReader();
    setStatus({});
    dayList();
    focusBarcodeField();
}

void InternetTab::save()
{
    // An empty barcode records nothing.
    if (barcode_->text().trimmed().isEmpty()) {
        focusBarcodeField();
        return;
    }
    QString refusal;
    int id = 0;
    const QString barcode = barcode_->text().trimmed();
    // recordUse returns 0 when it refuses, with the reason in refusal; a database failure is
    // reported through attempt.
    if (!tabs::attempt(context_, [&] {
            id = internet::recordUse(
                context_.db, calendar_->selectedDate(), department_->currentText(), barcode, &refusal);
        })) {
        focusBarcodeField();
        return;
    }
    if (id == 0) {
        setStatus(refusal);
        context_.dialogs.warning(refusal);
        focusBarcodeField();
        return;
    }
    // The reader is looked up only after a successful record. If the lookup fails or finds
    // nothing, the details shown stay as they were.
    std::optional<QVariantMap> reader;
    tabs::attempt(context_, [&] { reader = internet::readerByBarcode(context_.db, barcode); });
    if (reader)
        showReader(*reader);
    dayList();
    setStatus(QStringLiteral("mentve"));
    // The barcode is cleared so the next scan starts on an empty field.
    barcode_->clear();
    focusBarcodeField();
}

void InternetTab::dayList()
{
    QList<QVariantMap> rows;
    if (!tabs::attempt(context_, [&] { rows = internet::dayList(context_.db, calendar_->selectedDate()); }))
        return;
    // listed_ keeps the rows in list order, so remove can turn a list row into its id.
    listed_ = rows;
    tabs::fillList(list_,
        { QStringLiteral("Részleg"), QStringLiteral("Dátum"), QStringLiteral("Vonalkód"), QStringLiteral("KAT") },
        { QStringLiteral("reszleg"), QStringLiteral("datum"), QStringLiteral("olvkod"), QStringLiteral("olvkat") },
        listed_);
    // The last row of the day list is selected.
    if (!listed_.isEmpty())
        list_->selectRow(int(listed_.size()) - 1);
}

void InternetTab::remove()
{
    const int row = list_->currentRow();
    // Needs a real selection, not just a current cell, and a row that is still inside listed_.
    if (row < 0 || row >= listed_.size() || list_->selectedItems().isEmpty()) {
        setStatus(QStringLiteral("Jelölje ki a listában a törlendő sort!"));
        return;
    }
    if (!context_.dialogs.confirmDelete())
        return;
    const QVariant id = listed_.at(row).value(QStringLiteral("id"));
    if (!tabs::attempt(
            context_, [&] { context_.db.exec(QStringLiteral("delete from internet where id = ?"), { id }); }))
        return;
    setStatus(QStringLiteral("törölve"));
    dayList();
}

void InternetTab::searchName()
{
    QList<QVariantMap> found;
    if (!tabs::attempt(context_, [&] { found = internet::readersByName(context_.db, name_->text()); }))
        return;
    // The index is reset to -1, so the nextFound call below shows the first hit.
    found_ = found;
    foundIndex_ = -1;
    if (found_.isEmpty()) {
        clearReader();
        setStatus(QStringLiteral("Nincs ilyen nevű olvasó."));
        return;
    }
    setStatus(QStringLiteral("%1 találat").arg(found_.size()));
    nextFound();
}

void InternetTab::nextFound()
{
    if (found_.isEmpty())
        return;
    // Wraps around: with three hits, index 2 goes back to 0.
    foundIndex_ = (foundIndex_ + 1) % int(found_.size());
    showReader(found_.at(foundIndex_));
    barcode_->setText(found_.at(foundIndex_).value(QStringLiteral("vonalkod")).toString().trimmed());
    focusBarcodeField();
}

void InternetTab::showReader(const QVariantMap& reader)
{
    name_->setText(reader.value(QStringLiteral("nev")).toString().trimmed());
    readerDepartment_->setText(reader.value(QStringLiteral("reszleg")).toString().trimmed());
    const QVariant born = reader.value(QStringLiteral("szulido"));
    // The birth date goes through displayIfAfter against birthSentinel, with a datetime reduced to
    // its date.
    birthDate_->setText(
        db::datetext::displayIfAfter(born.typeId() == QMetaType::QDateTime ? born.toDateTime().date() : born.toDate(),
            db::datetext::birthSentinel()));
    mother_->setText(reader.value(QStringLiteral("anev")).toString().trimmed());
}

// The name field is left as typed; only the read-only details are cleared.
void InternetTab::clearReader()
{
    readerDepartment_->clear();
    birthDate_->clear();
    mother_->clear();
}

} // namespace zentar::circulation

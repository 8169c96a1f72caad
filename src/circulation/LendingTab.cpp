/*
 * Implements the lending tab. It wires the buttons and the registration tab's signals, sends
 * scanner keystrokes into the document field, searches copies and shows the one at copyIndex_, and
 * runs lending, extension and return through desk_. A document search fills copies_. showCopy then
 * looks up that copy's loan and sets target_, shownBarcode_ and the default button, so a second
 * Enter on the same barcode presses that button through documentEntered. Each desk_ call runs
 * inside attempt, which reports exceptions through fail. A successful action ends in finishAction,
 * which reloads the reader and the loan list and clears the copy state so the next scan starts
 * fresh.
 */
#include "circulation/LendingTab.h"

#include "circulation/RegistrationTab.h"
#include "db/DateText.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zentar::circulation {

namespace {

// Reads a column as trimmed text. A column that is absent from the map gives an empty string, so
// callers can test isEmpty() instead of checking contains().
QString text(const QVariantMap& row, const char* column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// Accepts either a QDateTime or a QDate variant and drops the time part, so both kinds of date
// column show the same way. Any other type goes through toDate().
QString dateText(const QVariant& value)
{
    const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return db::datetext::display(d);
}

} // namespace

LendingTab::LendingTab(
    platform::AppContext& context, const CirculationSession& session, RegistrationTab& registration, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
    , registration_(registration)
    , desk_(context.db, context.dialogs, session)
{
    // buildPanels creates the widgets that the member pointers and the name lookups below refer
    // to, so it has to run before any connect.
    setObjectName(QStringLiteral("lendingTab"));
    buildPanels();
    const auto button = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };

    connect(button("btnReaderSearch"), &QPushButton::clicked, this, &LendingTab::searchReader);
    connect(readerSearchText_, &QLineEdit::returnPressed, this, &LendingTab::searchReader);
    // The loan table is emptied before stepping, so the old reader's loans are not shown next to
    // the new reader. The list is refilled by the readerShown handler below.
    connect(button("btnReaderPrevious"), &QPushButton::clicked, this, [this] {
        loans_->setRowCount(0);
        registration_.previous();
    });
    connect(button("btnReaderNext"), &QPushButton::clicked, this, [this] {
        loans_->setRowCount(0);
        registration_.next();
    });
    connect(button("btnDocSearch"), &QPushButton::clicked, this, &LendingTab::searchDocument);
    // Enter in the document field goes through documentEntered rather than straight to
    // searchDocument, so a repeated barcode can press the offered button instead of searching
    // again.
    connect(docSearchText_, &QLineEdit::returnPressed, this, &LendingTab::documentEntered);
    connect(docPrevious_, &QPushButton::clicked, this, [this] { stepCopy(-1); });
    connect(docNext_, &QPushButton::clicked, this, [this] { stepCopy(1); });
    connect(lend_, &QPushButton::clicked, this, &LendingTab::lend);
    connect(extend_, &QPushButton::clicked, this, &LendingTab::extend);
    connect(giveBack_, &QPushButton::clicked, this, &LendingTab::giveBack);
    connect(returnAll_, &QPushButton::clicked, this, &LendingTab::returnAll);
    connect(extendAll_, &QPushButton::clicked, this, &LendingTab::extendAll);
    connect(button("btnPay"), &QPushButton::clicked, this, &LendingTab::pay);
    connect(noteSave_, &QPushButton::clicked, this, &LendingTab::saveNote);
    connect(button("btnClearReservation"), &QPushButton::clicked, this, &LendingTab::clearReservation);
    connect(button("btnPrintReceipt"), &QPushButton::clicked, this, &LendingTab::printReceipt);
    connect(button("btnLendingHelp"), &QPushButton::clicked, this, &LendingTab::showHelp);
    connect(button("btnLendingClose"), &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    // A click makes that loan row the target of extend and giveBack. A double-click only shows the
    // legend.
    connect(loans_, &QTableWidget::cellClicked, this, [this](int row, int) { selectLoan(row); });
    connect(loans_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { showLegend(); });

    // Scanner first: Enter presses a focused button, and what is typed while a button, a list or
    // the loan list has the focus goes into the document field, so no scanned code is lost.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // With autoDefault set, Enter presses a focused button. The filter then sends its
        // printable keys into the document field.
        b->setAutoDefault(true);
        b->installEventFilter(this);
    }
    // Only widgets that exist at this point are filtered. A widget created later would keep the
    // keys typed into it.
    for (QWidget* w : std::initializer_list<QWidget*> { readerSearchBy_, docSearchBy_, loans_ })
        w->installEventFilter(this);

    connect(&registration_, &RegistrationTab::readerShown, this, [this] {
        showReaderPanel();
        reloadLoans();
    });
    connect(&registration_, &RegistrationTab::readerFound, this, [this] {
        try {
            // If recording the visit fails, the error is shown but the handler goes on, so the
            // status line and the focus are still updated.
            desk_.recordVisit(reader());
        } catch (const std::exception& error) {
            fail(error);
        }
        status_->setText(QStringLiteral("Olvasó: %1").arg(text(reader(), "nev")));
        focusDocumentField();
    });
    connect(&registration_, &RegistrationTab::readerCleared, this, [this] {
        showReaderPanel();
        reloadLoans();
    });
}

// Redirects the first printable key typed into a watched widget. A scan such as "123" typed while
// the lend button has focus goes like this: '1' moves focus to the document field, selects its old
// text and is resent there, replacing that text; '2' and '3' then reach the field directly, and
// Enter triggers documentEntered. Space, and keys held with Ctrl, Alt or Meta, stay with the
// widget, so Space still presses a focused button.
bool LendingTab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && typed != QLatin1String(" ")
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (printable && docSearchText_->isEnabled()) {
            // The first character of a scan: the field takes it (and the rest) instead.
            docSearchText_->setFocus(Qt::OtherFocusReason);
            docSearchText_->selectAll();
            // The original event is consumed by returning true, so a new event with the same key,
            // text, repeat flag and count is sent synchronously to the field.
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), typed, key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(docSearchText_, &copy);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LendingTab::focusDocumentField()
{
    docSearchText_->setFocus(Qt::OtherFocusReason);
    docSearchText_->selectAll();
}

// Keeps at most one default button. The previous one loses its flag unless it is the same button,
// and nullptr leaves none.
void LendingTab::setDefaultButton(QPushButton* button)
{
    if (defaultButton_ && defaultButton_ != button)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void LendingTab::documentEntered()
{
    // Enter on the copy just shown presses the offered button (a scanner's second Enter returns
    // a copy on loan); a new code is searched.
    if (defaultButton_ && defaultButton_->isEnabled() && !shownBarcode_.isEmpty()
        && docSearchText_->text().trimmed() == shownBarcode_) {
        // Example: copy 123 is shown on loan with giveBack as the default; scanning 123 again
        // returns it. The button must still be enabled, and shownBarcode_ is empty after
        // clearCopyPanel and finishAction, so Enter then always searches.
        defaultButton_->click();
        return;
    }
    searchDocument();
}

void LendingTab::clearLoanPanel()
{
    // Empties the shown loan's fields and the offered due date, which showCopy fills in again for
    // the next copy.
    findChild<QLineEdit*>(QStringLiteral("loanKvtaros"))->clear();
    findChild<QLineEdit*>(QStringLiteral("loanLejardatum"))->clear();
    newDue_->clear();
}

void LendingTab::clearCopyPanel()
{
    // Resets every piece of copy state: the fields are blanked from a default Copy, and the found
    // list, index, target, clicked flag, remembered barcode and default button are cleared. This
    // keeps a later Enter or button press from acting on the copy shown before.
    showCopyFields(lending::Copy());
    clearLoanPanel();
    docCount_->clear();
    noteSave_->setEnabled(false);
    copies_.clear();
    copyIndex_ = -1;
    target_.reset();
    loanClicked_ = false;
    shownBarcode_.clear();
    setDefaultButton(nullptr);
}

QVariantMap LendingTab::reader() const
{
    return registration_.reader();
}

bool LendingTab::attempt(const std::function<void()>& action)
{
    // Only exceptions derived from std::exception are caught and reported. Any other exception
    // propagates.
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        fail(error);
        return false;
    }
}

void LendingTab::fail(const std::exception& error)
{
    // Database errors go to the dedicated database error dialog. Any other error shows its what()
    // text, decoded as local 8-bit.
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error))
        context_.dialogs.showDbError(*dbError);
    else
        context_.dialogs.error(QString::fromLocal8Bit(error.what()));
}

bool LendingTab::blinking() const
{
    return blink_->isActive();
}

void LendingTab::startBlinking()
{
    blink_->start();
}

void LendingTab::stopBlinking()
{
    // Besides stopping the timer, this resets the phase and clears the indicators' style sheets,
    // so they go back to their default look whatever phase they stopped in.
    blink_->stop();
    blinkPhase_ = false;
    for (QPushButton* b : indicators_)
        b->setStyleSheet(QString());
}

void LendingTab::showReaderPanel()
{
    // With no reader loaded the map is empty, and each field is set to an empty string.
    const QVariantMap r = reader();
    const readers::ReaderFacts& f = registration_.facts();
    const auto set = [this](const char* name, const QString& value) {
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(value);
    };
    set("lendingReaderName", text(r, "nev"));
    const QDate birth = r.value(QStringLiteral("szulido")).toDate();
    set("lendingReaderBirth", db::datetext::displayIfAfter(birth, db::datetext::birthSentinel()));
    set("lendingReaderAddress", r.isEmpty() ? QString() : f.address);
    set("lendingReaderNumber", text(r, "nyilvszam"));
    set("lendingReaderRegistered",
        r.isEmpty() ? QString()
                    : (text(r, "reszleg") + QStringLiteral(" ") + dateText(r.value("beirdatum"))).trimmed());
    set("lendingReaderClass", text(r, "oszt1") + text(r, "oszt2"));
    set("lendingReaderOccupation", text(r, "fogl"));
    set("lendingReaderNote", text(r, "megj"));
    set("lendingKeskod", r.isEmpty() ? QString() : QString::number(r.value(QStringLiteral("keskod")).toInt()));
    set("lendingKesdij", f.lateFee);
    set("lendingKolcsdok", r.isEmpty() ? QString() : f.loanAllowance);
}

void LendingTab::reloadLoans()
{
    // The list is cleared first, so a failed query or a reader without a barcode leaves an empty
    // table instead of the previous reader's loans. A reader without a barcode is not queried at
    // all.
    loanRows_.clear();
    const QString barcode = text(reader(), "vonalkod");
    try {
        if (!barcode.isEmpty())
            loanRows_ = lending::loansOf(context_.db, barcode);
    } catch (const std::exception& error) {
        fail(error);
    }
    loans_->setRowCount(int(loanRows_.size()));
    for (int row = 0; row < loanRows_.size(); ++row) {
        for (int col = 0; col < int(std::size(lending::loanListColumns)); ++col) {
            const QString column = QString::fromLatin1(lending::loanListColumns[col].column);
            const QVariant value = loanRows_[row].value(column);
            // Date columns are recognised by their "datum" name suffix and shown through dateText.
            // Every other column is shown as trimmed text.
            const bool isDate = column.endsWith(QLatin1String("datum"));
            loans_->setItem(row, col, new QTableWidgetItem(isDate ? dateText(value) : value.toString().trimmed()));
        }
    }
    loans_->resizeColumnsToContents();
    loanCount_->setText(QStringLiteral("Száma : %1").arg(loanRows_.size()));
    // The bulk return and extend buttons are enabled only while the reader has loans.
    const bool any = !loanRows_.isEmpty();
    returnAll_->setEnabled(any);
    extendAll_->setEnabled(any);
}

void LendingTab::searchReader()
{
    stopBlinking();
    loans_->setRowCount(0);
    // A reader search makes note saving available again, even though the copy on the panel is
    // unchanged.
    noteSave_->setEnabled(true);
    // A name is matched lower-cased as a prefix of at most 40 characters; a barcode exactly.
    if (!registration_.searchFor(readers::SearchBy(readerSearchBy_->currentIndex()), readerSearchText_->text(), 40)) {
        reloadLoans(); // the librarian stays with the reader whose changes are not saved
        focusDocumentField();
        return;
    }
    // searchFor ran but found nobody, so the focus goes back to the reader field instead of the
    // document field.
    if (!registration_.hasReader()) {
        // Not found: the next scan is the reader card again.
        status_->setText(QStringLiteral("Az olvasó nem található az adatbázisban!"));
        readerSearchText_->setFocus(Qt::OtherFocusReason);
        readerSearchText_->selectAll();
    }
}

void LendingTab::setSingleLoanButtons(bool lend, bool extend, bool giveBack)
{
    lend_->setEnabled(lend);
    extend_->setEnabled(extend);
    giveBack_->setEnabled(giveBack);
}

// The inventory letter and number are joined and trimmed, so a missing letter leaves no leading
// space.
void LendingTab::showCopyFields(const lending::Copy& c)
{
    const auto set = [this](const char* name, const QString& value) {
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(value);
    };
    set("docAuthor", c.author);
    set("docTitle", c.title);
    set("docInventory", (c.inventoryLetter + QStringLiteral(" ") + c.inventoryNumber).trimmed());
    set("docClassMark", c.classMark);
    set("docShelfMark", c.shelfMark);
    set("docLocation", c.location);
    set("docType", c.docType);
    set("docCode", c.code);
    note_->setText(c.note);
}

void LendingTab::searchDocument()
{
    // Nothing of the previous copy may stay on the panel.
    clearCopyPanel();
    setSingleLoanButtons(false, false, false);
    // A loaded reader whose loan allowance is the text "0" may not borrow, so no search is run.
    if (registration_.hasReader() && registration_.facts().loanAllowance == QLatin1String("0")) {
        context_.dialogs.information(QStringLiteral("Az olvasó nem kölcsönözhet!"));
        status_->setText(QStringLiteral("Az olvasó nem kölcsönözhet!"));
        focusDocumentField();
        return;
    }
    docPrevious_->setEnabled(false);
    docNext_->setEnabled(false);
    stopBlinking();
    QList<lending::Copy> found;
    // found is assigned to copies_ only after success. On failure copies_ stays empty, as
    // clearCopyPanel left it.
    if (!attempt([&] {
            found = lending::findCopies(
                context_.db, lending::FindBy(docSearchBy_->currentIndex()), docSearchText_->text());
        })) {
        focusDocumentField();
        return;
    }
    copies_ = found;
    docCount_->setText(QStringLiteral("%1 db").arg(copies_.size()));
    if (copies_.isEmpty()) {
        copyIndex_ = -1;
        extendAll_->setEnabled(false);
        status_->setText(QStringLiteral("A dokumentum nem található az adatbázisban!"));
        context_.dialogs.information(QStringLiteral("A dokumentum nem található az adatbázisban!"));
        focusDocumentField();
        return;
    }
    // Previous and next are enabled only when there is more than one copy. They were disabled just
    // above for the other cases.
    if (copies_.size() > 1) {
        docPrevious_->setEnabled(true);
        docNext_->setEnabled(true);
    }
    copyIndex_ = 0;
    noteSave_->setEnabled(true);
    showCopy();
}

void LendingTab::stepCopy(int direction)
{
    if (copies_.isEmpty())
        return;
    // The index is clamped to the found list. With 3 copies at index 2, +1 gives qBound(0, 3, 2),
    // which is 2, so the last copy stays shown.
    copyIndex_ = qBound(0, copyIndex_ + direction, int(copies_.size()) - 1);
    // The status code is 1 while a loan row clicked in the list has not yet been cleared by
    // clearCopyPanel or finishAction, and 0 otherwise. showCopy does not change that flag.
    const int code = loanClicked_ ? 1 : 0;
    showCopy();
    status_->setText(QStringLiteral("Dokumentum megvan, státuszkód: %1").arg(code));
}

void LendingTab::showCopy()
{
    // value() gives a default Copy when copyIndex_ is out of range. The loan state is reset before
    // anything is shown, so no target or default button is left from the previous copy.
    const lending::Copy copy = copies_.value(copyIndex_);
    clearLoanPanel();
    target_.reset();
    shownBarcode_.clear();
    setDefaultButton(nullptr);
    showCopyFields(copy);
    // A copy without a barcode cannot be lent or looked up, so every loan button is disabled.
    if (copy.barcode.isEmpty()) {
        setSingleLoanButtons(false, false, false);
        returnAll_->setEnabled(false);
        extendAll_->setEnabled(false);
        status_->setText(QStringLiteral("A dokumentumnak nincs vonalkódja!"));
        context_.dialogs.information(QStringLiteral("A dokumentumnak nincs vonalkódja!"));
        focusDocumentField();
        return;
    }
    docSearchText_->setText(copy.barcode);
    std::optional<QVariantMap> loan;
    if (!attempt([&] { loan = lending::loanOf(context_.db, copy.barcode, copy.docType); })) {
        focusDocumentField();
        return;
    }
    // The copy is not on loan, so only lending is offered, together with the due date computed
    // from the copy's code and the session's dates.
    if (!loan) {
        setSingleLoanButtons(true, false, false);
        newDue_->setText(db::datetext::display(lending::offeredDue(
            copy.code, session_.today, session_.lendingPeriodEnd, db::datetext::parse(newDue_->text()))));
        // When the search found exactly one copy and a reader is selected, the copy is lent at
        // once, with no Enter needed.
        if (copies_.size() == 1 && registration_.readerSelected()) {
            lend();
            return;
        }
        shownBarcode_ = copy.barcode;
        setDefaultButton(lend_);
        status_->setText(QStringLiteral("Dokumentum megvan: %1. Kölcsönzés: Enter").arg(copy.title));
        focusDocumentField();
        return;
    }
    lend_->setEnabled(false);
    const QString borrower = text(*loan, "olvkod");
    // The copy is on loan to someone other than the loaded reader, or no reader is loaded, so the
    // borrower is loaded by barcode to make extension and return act on that borrower's account.
    if (!registration_.hasReader() || text(reader(), "vonalkod") != borrower) {
        const bool another = registration_.hasReader();
        if (!registration_.searchFor(readers::SearchBy::Barcode, borrower, 40)) {
            // The librarian stays with the reader whose changes are not saved: nothing is offered.
            clearCopyPanel();
            status_->setText(QStringLiteral("A dokumentum ki van kölcsönözve, a kölcsönző nincs betöltve."));
            focusDocumentField();
            return;
        }
        // The blinking indicators signal that a different reader had been loaded and has been
        // replaced by the borrower.
        if (another)
            startBlinking();
        // The copy's barcode is written back into the field after the reader switch, so the field
        // still shows it.
        docSearchText_->setText(copy.barcode);
    }
    // target_ is what extend and giveBack act on. The bulk buttons are enabled because a borrower
    // is now loaded.
    target_ = loan;
    findChild<QLineEdit*>(QStringLiteral("loanKvtaros"))->setText(text(*loan, "kvtaros"));
    const QString due = dateText(loan->value(QStringLiteral("lejardatum")));
    findChild<QLineEdit*>(QStringLiteral("loanLejardatum"))->setText(due);
    setSingleLoanButtons(false, true, true);
    extendAll_->setEnabled(true);
    returnAll_->setEnabled(true);
    newDue_->setText(db::datetext::display(lending::offeredDue(
        copy.code, session_.today, session_.lendingPeriodEnd, db::datetext::parse(newDue_->text()))));
    // The cursor stays in the document field: Enter takes the copy back, a new scan searches.
    shownBarcode_ = copy.barcode;
    setDefaultButton(giveBack_);
    status_->setText(
        QStringLiteral("Kikölcsönözve: %1, lejár: %2 – Visszahozatal: Enter").arg(text(*loan, "olvkod"), due));
    focusDocumentField();
}

void LendingTab::selectLoan(int row)
{
    // A row out of range gives an empty map, so it is handled like a row without a barcode:
    // extension and return are disabled and the target is left as it was.
    const QVariantMap loan = loanRows_.value(row);
    if (text(loan, "vonalkod").isEmpty()) {
        extend_->setEnabled(false);
        giveBack_->setEnabled(false);
        return;
    }
    target_ = loan;
    loanClicked_ = true;
    extend_->setEnabled(true);
    giveBack_->setEnabled(true);
    // The row's barcode is put in the field and remembered, with giveBack as the default, so
    // pressing Enter returns this loan.
    docSearchText_->setText(text(loan, "vonalkod"));
    findChild<QLineEdit*>(QStringLiteral("loanKvtaros"))->setText(text(loan, "kvtaros"));
    findChild<QLineEdit*>(QStringLiteral("loanLejardatum"))
        ->setText(dateText(loan.value(QStringLiteral("lejardatum"))));
    shownBarcode_ = text(loan, "vonalkod");
    setDefaultButton(giveBack_);
    focusDocumentField();
}

void LendingTab::showLegend()
{
    context_.dialogs.information(lending::legendText());
}

void LendingTab::finishAction()
{
    // Callers overwrite this status after a success. The reader is reloaded before the loan list
    // is rebuilt.
    status_->setText(QStringLiteral("Statisztikák bejegyzése"));
    registration_.reloadReader(); // the reminder level may have changed; the loan list follows
    reloadLoans();
    setSingleLoanButtons(false, false, false);
    docSearchText_->clear();
    clearLoanPanel();
    target_.reset();
    loanClicked_ = false;
    copies_.clear();
    copyIndex_ = -1;
    shownBarcode_.clear();
    // With no remembered barcode and no default button, the next Enter in the document field runs
    // a fresh search.
    setDefaultButton(nullptr);
    focusDocumentField(); // where the next scan goes
}

void LendingTab::refuse(const QString& message)
{
    context_.dialogs.information(message);
    status_->setText(message);
    focusDocumentField();
}

void LendingTab::lend()
{
    stopBlinking();
    // Lending needs a selected reader and a due date that parses as valid from the offered-due
    // field. Otherwise a refusal box is shown.
    if (!registration_.readerSelected()) {
        refuse(QStringLiteral("Először válassza ki az olvasót!"));
        return;
    }
    const QDate due = db::datetext::parse(newDue_->text());
    if (!due.isValid()) {
        refuse(lending::notLendableText());
        return;
    }
    // desk_.lend returns a refusal text, and an empty text means the copy was lent. On a refusal
    // the panel is kept, so the librarian can see the copy.
    const lending::Copy copy = copies_.value(copyIndex_);
    QString refusal;
    if (!attempt([&] { refusal = desk_.lend(reader(), copy, due); }))
        return;
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    finishAction();
    status_->setText(QStringLiteral("Kölcsönzés OK."));
    // The tooltip keeps the barcode, title and due date of the last lending after the panel has
    // been cleared.
    status_->setToolTip(QStringLiteral("%1: %2, lejár: %3").arg(copy.barcode, copy.title, db::datetext::display(due)));
}

void LendingTab::extend()
{
    stopBlinking();
    // Without a target from showCopy or a clicked row there is nothing to extend, so only the
    // focus is restored.
    if (!target_) {
        focusDocumentField();
        return;
    }
    const QString barcode = text(*target_, "vonalkod");
    QString refusal;
    // The document type is taken from the target loan and passed along with the barcode.
    if (!attempt([&] { refusal = desk_.extend(reader(), barcode, text(*target_, "doktipus")); }))
        return;
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    finishAction();
    status_->setText(QStringLiteral("Hosszabbítás OK. (%1)").arg(barcode));
}

void LendingTab::giveBack()
{
    stopBlinking();
    if (!target_) {
        focusDocumentField();
        return;
    }
    const QString barcode = text(*target_, "vonalkod");
    // Return gives no refusal text, so only an exception stops it before finishAction.
    if (!attempt([&] { desk_.giveBack(reader(), barcode, text(*target_, "doktipus")); }))
        return;
    finishAction();
    status_->setText(QStringLiteral("Visszahozatal OK. (%1)").arg(barcode));
}

void LendingTab::returnAll()
{
    stopBlinking();
    int returned = 0;
    // A count of zero is handled like a failure: finishAction is skipped, so the panel and the
    // status line stay unchanged.
    if (!attempt([&] { returned = desk_.returnAll(reader()); }) || returned == 0) {
        focusDocumentField();
        return;
    }
    finishAction();
    status_->setText(QStringLiteral("Visszahozatal OK. (%1 db)").arg(returned));
}

void LendingTab::extendAll()
{
    stopBlinking();
    int extended = 0;
    // Only the extended count is used from the result. Zero leaves the panel as it is, the same
    // way a failure does.
    if (!attempt([&] { extended = desk_.extendAll(reader()).extended; }) || extended == 0) {
        focusDocumentField();
        return;
    }
    finishAction();
    status_->setText(QStringLiteral("Hosszabbítás OK. (%1 db)").arg(extended));
}

void LendingTab::pay()
{
    // The reader is reloaded after payment so the fields fed from the reader data are refreshed.
    // The focus returns even when there is no reader or the payment fails.
    if (registration_.hasReader() && attempt([&] { desk_.pay(reader()); })) {
        registration_.reloadReader();
        status_->setText(QStringLiteral("Tartozás kiegyenlítve."));
    }
    focusDocumentField();
}

void LendingTab::saveNote()
{
    const lending::Copy copy = copies_.value(copyIndex_);
    if (!copy.barcode.isEmpty() && attempt([&] {
            desk_.saveNote(copy.barcode, note_->text());
            // The cached copy's note is updated too, so stepping back to this copy shows the saved
            // text instead of the older one.
            copies_[copyIndex_].note = note_->text();
        })) {
        noteSave_->setEnabled(false);
        status_->setText(QStringLiteral("Megjegyzés mentve."));
    }
    focusDocumentField();
}

void LendingTab::clearReservation()
{
    // As with payment, the reader is reloaded after the flag is cleared so its data is current.
    if (registration_.hasReader() && attempt([&] { desk_.clearReservationFlag(reader()); })) {
        registration_.reloadReader();
        status_->setText(QStringLiteral("Előjegyzés törölve."));
    }
    focusDocumentField();
}

void LendingTab::printReceipt()
{
    if (!registration_.hasReader())
        return;
    // The receipt is built from the reader, the address in the reader facts and the loan rows as
    // last loaded by reloadLoans.
    context_.printer().printLines(lending::receiptLines(reader(), registration_.facts().address, loanRows_), 10,
        QStringLiteral("Kölcsönzési szelvény"));
    status_->setText(QStringLiteral("Szelvény nyomtatva."));
    focusDocumentField();
}

void LendingTab::showHelp()
{
    context_.dialogs.information(lending::helpText());
}

} // namespace zentar::circulation

/*
 * Builds and runs the modal dialog for librarian records: a form bound to a RowSet over the
 * kvtaros table, a column of right check boxes, a name search and navigation, new, save, delete
 * and exit buttons. The RowSet's currentChanged signal drives showRow, which loads the rights
 * boxes and enables the navigation buttons. Form edits and right toggles mark the form modified
 * and enable Save, except while showingRights_ is set during loading. Every way of leaving the
 * current row goes through mayLeaveRow, which may call save. save checks the input, rechecks the
 * code, writes the form back, then puts the rights string and the password hash on the row and
 * applies it.
 */
#include "shell/LibrariansWindow.h"

#include "db/Like.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/UnsavedChanges.h"
#include "shell/LibrarianAccounts.h"
#include "shell/PasswordHash.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zentar::shell {

namespace {

using platform::makeButton;

using platform::Field;

// Captions by right index: kRightCaptions[i] labels rights_[i], the box named jogkod<i+1>, and
// index i is what accounts::hasRight and accounts::rightsString use for that right.
const char* const kRightCaptions[accounts::kRightsCount] = {
    "Szerzeményezés", "Katalogizálás", "Régi könyv", "Folyóirat", "Olvasószolgálat",
    "Statisztikák", "Leltárkönyv", "Könyvtárközi kölcs.", "Állományellenőrzés", "Karbantartás",
};

} // namespace

// rows_ is initialised before form_ because it is declared first in the class, and form_ needs the
// RowSet it binds to.
LibrariansWindow::LibrariansWindow(platform::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), rows_(context.db, this), form_(rows_, this)
{
    setObjectName(QStringLiteral("librariansWindow"));
    setWindowTitle(QStringLiteral("Könyvtárosok adatai"));

    auto* fields = new QFormLayout;
    // Both password fields are marked unbound, and save() reads them as plain text. The row's
    // jelszo column receives only the hash of the first field.
    form_.addRows(fields, {
                              Field::text("nev", "Név*:").max(60),
                              Field::text("kod", "Azonosító*:").max(10),
                              Field::password("jelszo", "Jelszó*:").max(10).unbound(),
                              Field::password("jelszo2", "Jelszó ismétlése:").max(10).unbound(),
                              Field::text("beoszt", "Beosztása:").max(20),
                              Field::text("cim", "Állandó lakcím:").max(100),
                              Field::text("tel", "Telefon:").max(40),
                              Field::text("email", "E-mail:").max(100),
                          });
    for (const QString& column : form_.columns())
        form_.editor(column)->setMinimumWidth(280);
    // Checking the code when its field is left gives an early warning. save() checks it again
    // because a save can happen without leaving the field.
    form_.onLeave(QStringLiteral("kod"), [this] { checkCode(); });

    auto* rightsBox = new QGroupBox(this);
    auto* rightsLayout = new QVBoxLayout(rightsBox);
    for (const char* caption : {"Jogosultág*", "a következő", "menüpontokhoz:"})
        rightsLayout->addWidget(new QLabel(QString::fromUtf8(caption), rightsBox));
    for (int i = 0; i < accounts::kRightsCount; ++i) {
        rights_[i] = new QCheckBox(QString::fromUtf8(kRightCaptions[i]), rightsBox);
        // Object names count from one (jogkod1, jogkod2, …), while rights_ is indexed from zero.
        rights_[i]->setObjectName(QStringLiteral("jogkod%1").arg(i + 1));
        rightsLayout->addWidget(rights_[i]);
    }
    selectAll_ = new QCheckBox(QStringLiteral("Összes kijelölése"), rightsBox);
    selectAll_->setObjectName(QStringLiteral("selectAll"));
    rightsLayout->addSpacing(8);
    rightsLayout->addWidget(selectAll_);
    // Select all only ticks boxes; unticking it leaves the rights as they are. Each setChecked
    // fires the box's toggled handler below, so ticking all counts as an edit.
    connect(selectAll_, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked) {
            for (QCheckBox* box : rights_)
                box->setChecked(true);
        }
    });
    // A right ticked or cleared (one by one or all at once) is a change like a typed field.
    for (QCheckBox* box : rights_) {
        connect(box, &QCheckBox::toggled, this, [this] {
            // setRights raises this flag while it shows a stored row's rights, so merely
            // displaying a librarian does not mark the form modified.
            if (showingRights_)
                return;
            form_.setModified(true);
            save_->setEnabled(true);
        });
    }
    connect(&form_, &platform::DataForm::edited, this, [this] { save_->setEnabled(true); });

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(rightsBox);

    searchText_ = new QLineEdit(this);
    searchText_->setObjectName(QStringLiteral("searchName"));
    auto* searchButton = makeButton(QStringLiteral(" Keresé&s"), "btnSearch", this);
    connect(searchButton, &QPushButton::clicked, this, &LibrariansWindow::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &LibrariansWindow::search);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Keresés név alapján:"), this));
    searchRow->addWidget(searchText_, 1);
    searchRow->addWidget(searchButton);

    previous_ = makeButton(QString(), "btnPrevious", this);
    previous_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    previous_->setToolTip(QStringLiteral("Előző"));
    next_ = makeButton(QString(), "btnNext", this);
    next_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    next_->setToolTip(QStringLiteral("Következő"));
    auto* add = makeButton(QStringLiteral(" Új &adat"), "btnNew", this);
    save_ = makeButton(QStringLiteral(" &Mentés"), "btnSave", this);
    auto* del = makeButton(QStringLiteral(" &Törlés"), "btnDelete", this);
    auto* exit = makeButton(QStringLiteral(" &Kilépés"), "btnExit", this);
    connect(previous_, &QPushButton::clicked, this, [this] {
        if (mayLeaveRow())
            rows_.previous();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        if (mayLeaveRow())
            rows_.next();
    });
    connect(add, &QPushButton::clicked, this, &LibrariansWindow::newLibrarian);
    connect(save_, &QPushButton::clicked, this, &LibrariansWindow::save);
    connect(del, &QPushButton::clicked, this, &LibrariansWindow::remove);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {previous_, next_})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {add, save_, del, exit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(searchRow);
    layout->addLayout(buttons);

    // The insert and update statements list jogkod and jelszo, which are not form fields. save()
    // sets them on the row directly.
    rows_.setSelect(QStringLiteral("select * from kvtaros order by nev"));
    rows_.setInsertSql(QStringLiteral("insert into kvtaros (nev,kod,beoszt,jogkod,jelszo,cim,tel,email) "
                                      "values (:nev,:kod,:beoszt,:jogkod,:jelszo,:cim,:tel,:email)"));
    rows_.setUpdateSql(QStringLiteral("update kvtaros set nev=:nev,kod=:kod,beoszt=:beoszt,jogkod=:jogkod,"
                                      "jelszo=:jelszo,cim=:cim,tel=:tel,email=:email where kod=:old_kod"));
    rows_.setDeleteSql(QStringLiteral("delete from kvtaros where kod=:old_kod"));
    // This is connected before open(), so the first row positioned by open() and last() is already
    // shown through showRow.
    connect(&rows_, &db::RowSet::currentChanged, this, &LibrariansWindow::showRow);
    // The dialog starts on the last librarian by name.
    rows_.open();
    rows_.last();
}

void LibrariansWindow::showRow()
{
    // With no rows, showRow appends a blank row instead of showing one. The isEditing test keeps a
    // row that is already being added from being appended a second time.
    if (rows_.isEmpty() && !rows_.isEditing()) {
        // Nothing to show: the form stands ready for a new librarian.
        rows_.append();
        return;
    }
    const QString rights = rows_.value(QStringLiteral("jogkod")).toString();
    // A stored rights string shorter than two characters leaves the boxes exactly as they were.
    // Both an empty string and a one-character string fall into this case.
    if (rights.size() >= 2)
        setRights(rights);
    previous_->setEnabled(!rows_.atFirst());
    next_->setEnabled(!rows_.atLast());
    save_->setEnabled(true);
}

QString LibrariansWindow::ownCode() const
{
    // Returns empty for a row being inserted or when there is no current row. Otherwise it reads
    // the code stored in the row itself, not the form, so it stays the code as loaded even after
    // the field has been retyped. That value goes to codeTaken together with the typed code.
    if (rows_.state() == db::RowSet::State::Insert || rows_.currentIndex() < 0)
        return {};
    return rows_.valueAt(rows_.currentIndex(), QStringLiteral("kod")).toString();
}

void LibrariansWindow::duplicateCode()
{
    context_.dialogs.warning(QStringLiteral("Ilyen azonosító kódú könyvtáros már szerepel az adatbázisban!"));
    // Save stays disabled until another edit, a right toggle or a passing checkCode enables it
    // again.
    save_->setEnabled(false);
    form_.focus(QStringLiteral("kod"));
}

void LibrariansWindow::checkCode()
{
    try {
        if (accounts::codeTaken(context_.db, form_.text(QStringLiteral("kod")), ownCode()))
            duplicateCode();
        else
            save_->setEnabled(true);
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
}

void LibrariansWindow::setRights(const QString& rights)
{
    showingRights_ = true;
    for (int i = 0; i < accounts::kRightsCount; ++i)
        rights_[i]->setChecked(!rights.isEmpty() && accounts::hasRight(rights, i));
    showingRights_ = false;
}

bool LibrariansWindow::mayLeaveRow()
{
    // keepChanges gets the modified flag and save() as the way to keep the changes. Its result
    // decides whether the caller may go on; save() returning false keeps the user on the row.
    return platform::keepChanges(context_.dialogs, form_.isModified(), [this] { return save(); },
                                 windowTitle());
}

void LibrariansWindow::reject()
{
    if (mayLeaveRow())
        QDialog::reject();
}

void LibrariansWindow::closeEvent(QCloseEvent* event)
{
    if (mayLeaveRow())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void LibrariansWindow::newLibrarian()
{
    if (!mayLeaveRow())
        return;
    // The blank row comes first; the repeat-password field and the rights are cleared after it.
    // The modified flag is reset last, so a fresh empty row is not reported as an unsaved change.
    rows_.append();
    form_.setValue(QStringLiteral("jelszo2"), QVariant());
    setRights({});
    form_.setModified(false);
    save_->setEnabled(true);
    form_.focus(QStringLiteral("nev"));
}

bool LibrariansWindow::save()
{
    const QString password = form_.text(QStringLiteral("jelszo"));
    const QString repeated = form_.text(QStringLiteral("jelszo2"));
    // Mismatch is checked before emptiness. With both fields empty they match, so the second check
    // reports the missing password. With "abc" and "" the mismatch warning fires first.
    if (password != repeated) {
        context_.dialogs.warning(QStringLiteral("A két jelszó nem egyezik!"));
        form_.focus(QStringLiteral("jelszo"));
        return false;
    }
    if (repeated.isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Kötelező jelszót adni!"));
        form_.focus(QStringLiteral("jelszo"));
        return false;
    }
    if (form_.text(QStringLiteral("nev")).trimmed().isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Kötelező nevet adni!"));
        form_.focus(QStringLiteral("nev"));
        return false;
    }
    if (form_.text(QStringLiteral("kod")).trimmed().isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Kötelező azonosítót adni!"));
        form_.focus(QStringLiteral("kod"));
        return false;
    }
    // The rights are read from the boxes before anything is written, so they are captured as the
    // user left them.
    std::array<bool, accounts::kRightsCount> ticked{};
    for (int i = 0; i < accounts::kRightsCount; ++i)
        ticked[i] = rights_[i]->isChecked();
    try {
        // The code is checked again: a shortcut key saves without leaving the code field.
        if (accounts::codeTaken(context_.db, form_.text(QStringLiteral("kod")), ownCode())) {
            duplicateCode();
            return false;
        }
        // With no current row and no edit in progress, a row is appended so that writeBack has a
        // row to write into.
        if (!rows_.isEditing() && rows_.currentIndex() < 0)
            rows_.append();
        form_.writeBack();
        // These two values are set after writeBack, so they land on the row the form just wrote.
        rows_.setValue(QStringLiteral("jogkod"), accounts::rightsString(ticked));
        // The password is hashed and stored on every save. A librarian can only be saved after
        // both password fields are filled again.
        rows_.setValue(QStringLiteral("jelszo"), password::hash(password));
        rows_.apply();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
        return false;
    }
    save_->setEnabled(false);
    return true;
}

void LibrariansWindow::remove()
{
    // There is nothing to delete without a current row, unless a new row is being inserted.
    if (rows_.currentIndex() < 0 && rows_.state() != db::RowSet::State::Insert)
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    try {
        rows_.remove();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
}

void LibrariansWindow::search()
{
    if (!mayLeaveRow())
        return;
    // The same where clause and single bound pattern serve both the count and the new select.
    const db::TextMatch m = db::matchText(QStringLiteral("nev"), searchText_->text(), db::Match::Prefix, 19);
    const QVariant pattern = m.value;
    try {
        const QString where = QStringLiteral(" from kvtaros where ") + m.sql;
        // Counting first means a search without hits only informs the user. The current result set
        // and row stay as they were.
        if (context_.db.scalar(QStringLiteral("select count(*)") + where, {pattern}).toLongLong() == 0) {
            context_.dialogs.information(QStringLiteral("Ilyen nevű könyvtáros nem szerepel az adatbázisban!"));
            return;
        }
        rows_.setSelect(QStringLiteral("select *") + where + QStringLiteral(" order by nev"), {pattern});
        rows_.open();
    } catch (const db::DbError& error) {
        context_.dialogs.showDbError(error);
    }
}

} // namespace zentar::shell

/*
 * Builds the library settings window as a tab widget over six RowSets that share the application's
 * database connection. They hold the single settings row, departments, locations, one department's
 * reminder texts, late fees and library codes. The constructor gives each RowSet its SQL before
 * the tab builders bind forms and grids to them, and only then opens them. Departments and
 * reminder texts are two RowSets over the same reszleg table, and each one updates only its own
 * columns. Switching tabs refreshes combo lists that other tabs can change. Closing gathers the
 * unsaved state of both forms and every grid in grids_ into one keep-or-discard question.
 */
#include "shell/LibraryWindow.h"

#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/CloseWindow.h"
#include "platform/DataForm.h"
#include "platform/RowSetGrid.h"
#include "platform/UnsavedChanges.h"
#include "shell/BackupTab.h"
#include "shell/LibrarySettings.h"
#include "shell/TableStatements.h"
#include "shell/YearEndTab.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zentar::shell {

using platform::Field;
using platform::GridColumn;
using platform::RowSetGrid;

namespace {

// Takes the first column of every row, trims it, and drops empty values and repeats, keeping
// first-seen order so the query's ordering survives. Rows " A", "A" and "" give just ["A"].
QStringList columnValues(db::Connection& db, const QString& sql)
{
    QStringList values;
    for (const QVariantMap& row : db.rows(sql)) {
        const QString v = row.first().toString().trimmed();
        if (!v.isEmpty() && !values.contains(v))
            values << v;
    }
    return values;
}

QLabel* note(const QString& text, QWidget* parent, const QString& objectName = {})
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

} // namespace

LibraryWindow::LibraryWindow(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , library_(context.db)
    , departments_(context.db)
    , locations_(context.db)
    , reminderTexts_(context.db)
    , lateFees_(context.db)
    , libraryCodes_(context.db)
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(QStringLiteral("A könyvtár adatai"));
    // The window is destroyed once a close is accepted. closeEvent below decides whether it is
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);

    library_.setSelect(QStringLiteral("select * from konyvtar"));
    // This one list builds both statements. Each column yields "kvtnev = :kvtnev" for the update
    // and ":kvtnev" for the insert.
    const QStringList libraryColumns { "kvtnev", "kvtcim", "irszam", "telepules", "kvttel", "adoszam", "szlaszam",
        "szlamegj", "kvtkod", "pnem", "kolcsdatum", "osztszam", "kesdij" };
    QStringList assignments;
    QStringList parameters;
    for (const QString& c : libraryColumns) {
        assignments << QStringLiteral("%1 = :%1").arg(c);
        parameters << QLatin1Char(':') + c;
    }
    // The table holds the one settings row.
    library_.setUpdateSql(QStringLiteral("update konyvtar set %1").arg(assignments.join(QStringLiteral(", "))));
    // The insert is only needed when the table is empty, which is when the constructor appends a
    // row.
    library_.setInsertSql(QStringLiteral("insert into konyvtar (%1) values (%2)")
                              .arg(libraryColumns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", "))));

    departments_.setSelect(QStringLiteral("select * from reszleg order by reszleg"));
    departments_.setInsertSql(QStringLiteral("insert into reszleg (reszleg, smtp, email, felsz1, felsz2, felsz3) "
                                             "values (:reszleg, :smtp, :email, :felsz1, :felsz2, :felsz3)"));
    // The grid writes only its own columns: the reminder texts are edited on their own tab, and
    // the grid's copy of them may be older.
    departments_.setUpdateSql(QStringLiteral("update reszleg set reszleg = :reszleg, smtp = :smtp, email = :email "
                                             "where reszleg = :old_reszleg"));
    // Update and delete match on the name as read (:old_reszleg), so a department can be renamed.
    departments_.setDeleteSql(QStringLiteral("delete from reszleg where reszleg = :old_reszleg"));

    locations_.setSelect(QStringLiteral("select * from lhely order by lhely"));
    setTableStatements(locations_, QStringLiteral("lhely"), { QStringLiteral("lhely") }, QStringLiteral("lhely"));

    // The always-false condition opens an empty set, so the reminder form holds nothing until a
    // department is picked with "Szerkeszt".
    reminderTexts_.setSelect(QStringLiteral("select * from reszleg where 1 = 0"));
    reminderTexts_.setUpdateSql(
        QStringLiteral("update reszleg set felsz1 = :felsz1, felsz2 = :felsz2, felsz3 = :felsz3 "
                       "where reszleg = :old_reszleg"));

    lateFees_.setSelect(QStringLiteral("select * from kesed order by id"));
    setTableStatements(
        lateFees_, QStringLiteral("kesed"), { QStringLiteral("id"), QStringLiteral("kesdij") }, QStringLiteral("id"));

    libraryCodes_.setSelect(QStringLiteral("select * from kvtarkod order by kvtarkod"));
    setTableStatements(
        libraryCodes_, QStringLiteral("kvtarkod"), { QStringLiteral("kvtarkod") }, QStringLiteral("kvtarkod"));

    // tabChanged compares the tab index with Reminders and Library, so those values depend on the
    // order of these addTab calls.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabs"));
    tabs_->addTab(libraryTab(), QStringLiteral("A könyvtár adatai"));
    tabs_->addTab(departmentsTab(), QStringLiteral("Részleg/Lelőhely"));
    yearEnd_ = new YearEndTab(context_, this);
    tabs_->addTab(yearEnd_, QStringLiteral("Év végi zárás"));
    tabs_->addTab(remindersTab(), QStringLiteral("Felszólítók"));
    tabs_->addTab(libraryCodesTab(), QStringLiteral("Könyvtárkódok"));
    backup_ = new BackupTab(context_, this);
    tabs_->addTab(backup_, QStringLiteral("Mentés"));
    // This is connected only after every tab exists, because tabChanged uses reminderDepartment_
    // and libraryForm_, which the tab builders create.
    connect(tabs_, &QTabWidget::currentChanged, this, &LibraryWindow::tabChanged);

    auto* exit = platform::makeButton(QStringLiteral(" &Kilépés"), QStringLiteral("btnExit"), this);
    connect(exit, &QPushButton::clicked, this, [this] { platform::closeWindow(this); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);
    resize(980, 700);

    // The settings row is opened last and gets a blank row when the table is empty, so the form
    // always has a row to load. The modified flag is cleared after loading, so loading itself is
    // not an unsaved change. A database error skips every later step of this block.
    try {
        locations_.open();
        libraryCodes_.open();
        departments_.open();
        library_.open();
        if (library_.isEmpty())
            library_.append();
        libraryForm_->load();
        libraryForm_->setModified(false);
        showFeeRule();
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

QWidget* LibraryWindow::libraryTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabLibrary"));
    // The form is created here, and the constructor loads it after the RowSets are opened.
    libraryForm_ = new platform::DataForm(library_, page);
    auto* form = new QFormLayout;
    QStringList currencies;
    QStringList codes;
    QStringList towns;
    // If one list fails to load, the error is shown and the form is still built. That list and any
    // after it stay empty.
    try {
        currencies = columnValues(context_.db, QStringLiteral("select distinct penz from nyelv order by penz"));
        codes = columnValues(context_.db, QStringLiteral("select kvtarkod from kvtarkod order by kvtarkod"));
        towns = columnValues(context_.db, QStringLiteral("select distinct helyseg from irszam order by helyseg"));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
    libraryForm_->addRows(form,
        {
            Field::text("kvtnev", "Könyvtár neve: ").max(100),
            Field::text("kvtcim", "Könyvtár címe: ").max(100),
            Field::text("irszam", "Irányítószám:").max(10),
            Field::combo("telepules", "Település:", towns).max(60),
            Field::text("kvttel", "Telefon: ").max(40),
            Field::text("adoszam", "Adószám: ").max(20),
            Field::text("szlaszam", "Számlaszám:").max(40),
            Field::text("szlamegj", "Számla megj.").max(200).hint("A számlán lévő megjegyzés"),
            Field::combo("kvtkod", "Könyvtárkód:", codes).max(20),
            Field::combo("pnem", "Pénznem:", currencies).max(10),
            Field::date("kolcsdatum", "Kölcsönzési időszak dátuma (pl. tanév vége):"),
            Field::number("osztszam", "Iskolai osztályok száma: ").max(2),
        });
    // kesdij is not a form field. The radio buttons mirror it by hand: showFeeRule fills them and
    // saveLibrary reads them back.
    auto* feeBox = new QGroupBox(QStringLiteral("Késedelmi díj számítás:"), page);
    feeBox->setObjectName(QStringLiteral("kesdij"));
    feePerDay_ = new QRadioButton(QStringLiteral("Kés. díj / nap"), feeBox);
    feePerDay_->setObjectName(QStringLiteral("kesdij_0"));
    feePerReminder_ = new QRadioButton(QStringLiteral("Felszólítónként"), feeBox);
    feePerReminder_->setObjectName(QStringLiteral("kesdij_1"));
    // Choosing a rule is a change of the form like typing.
    for (QRadioButton* choice : { feePerDay_, feePerReminder_ })
        connect(choice, &QRadioButton::clicked, libraryForm_, [this] { libraryForm_->setModified(true); });
    auto* feeLayout = new QVBoxLayout(feeBox);
    feeLayout->addWidget(feePerDay_);
    feeLayout->addWidget(feePerReminder_);
    form->addRow(feeBox);

    auto* save = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveLibrary"), page);
    connect(save, &QPushButton::clicked, this, &LibraryWindow::saveLibrary);
    form->addRow(QString(), save);

    auto* emailBox = new QGroupBox(page);
    auto* emailLayout = new QHBoxLayout(emailBox);
    emailLayout->addWidget(
        new QLabel(QStringLiteral("Felnőtt olvasói e-mail címek mentése az email.txt fájlba:"), emailBox));
    auto* emailSave = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveEmails"), emailBox);
    connect(emailSave, &QPushButton::clicked, this, &LibraryWindow::exportEmails);
    emailLayout->addWidget(emailSave);
    emailCount_ = new QLabel(QStringLiteral("0 db"), emailBox);
    emailCount_->setObjectName(QStringLiteral("emailCount"));
    emailLayout->addWidget(emailCount_);
    emailLayout->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(emailBox);
    layout->addStretch();
    return page;
}

void LibraryWindow::showFeeRule()
{
    const QString rule = library_.value(QStringLiteral("kesdij")).toString().trimmed();
    // Exclusivity is switched off while the buttons are set, because an auto-exclusive checked
    // button cannot be unchecked with setChecked(false). A stored rule other than "0" or "1", such
    // as an empty one, then shows neither button checked.
    feePerDay_->setAutoExclusive(false);
    feePerReminder_->setAutoExclusive(false);
    feePerDay_->setChecked(rule == QLatin1String("0"));
    feePerReminder_->setChecked(rule == QLatin1String("1"));
    feePerDay_->setAutoExclusive(true);
    feePerReminder_->setAutoExclusive(true);
}

bool LibraryWindow::saveLibrary()
{
    QString error;
    if (!libraryForm_->writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    // With neither button checked, the stored value is kept, so saving does not invent a rule.
    const QVariant rule = feePerDay_->isChecked() ? QVariant(QStringLiteral("0"))
        : feePerReminder_->isChecked()            ? QVariant(QStringLiteral("1"))
                                                  : library_.value(QStringLiteral("kesdij"));
    // The row is only touched when the rule actually changed.
    if (rule != library_.value(QStringLiteral("kesdij")))
        library_.setValue(QStringLiteral("kesdij"), rule);
    // If the row is not in editing after the write-back, there is nothing to apply and the save
    // counts as done.
    if (!library_.isEditing())
        return true;
    try {
        library_.apply();
        libraryForm_->setModified(false);
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

void LibraryWindow::exportEmails()
{
    // The file name is fixed, and the folder comes from the application's export folder.
    const QString path = context_.folders.exportFile(settings::emailFileName());
    try {
        QString error;
        const int count = settings::exportAdultEmails(context_.db, path, &error);
        // -1 means the file could not be written, and error holds the reason. A failing query
        // arrives as a DbError instead.
        if (count < 0) {
            context_.dialogs.error(error);
            return;
        }
        emailCount_->setText(QStringLiteral("%1 db").arg(count));
        context_.dialogs.information(QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path));
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

// Returns true when the message is non-empty, which means the delete was refused and the user was
// warned.
bool LibraryWindow::refuseWhenInUse(const QString& message)
{
    if (message.isEmpty())
        return false;
    context_.dialogs.warning(message);
    return true;
}

QWidget* LibraryWindow::departmentsTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabDepartments"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note(QStringLiteral("Részleg: ahol kölcsönzés folyik (pl. felnőtt/gyerek),"), page));
    layout->addWidget(note(QStringLiteral("Lelőhely: ahol a dokumentumok vannak."), page));
    layout->addWidget(note(QStringLiteral("Legalább egy részleget és lelőhelyet be kell állítani!"), page));

    auto* departments = new RowSetGrid(context_, departments_,
        { GridColumn(QStringLiteral("reszleg"), QStringLiteral("Részleg"), 160).maxLength(20),
            GridColumn(QStringLiteral("smtp"), QStringLiteral("SMTP szerver"), 200).maxLength(100),
            GridColumn(QStringLiteral("email"), QStringLiteral("E-mail cím"), 220).maxLength(100) },
        page);
    departments->setObjectName(QStringLiteral("gridReszleg"));
    grids_ << departments;
    departments->setTitle(QStringLiteral("Részlegek"));
    departments->setConfirmDelete(true);
    departments->addButton(RowSetGrid::Action::Append, QStringLiteral("Új"));
    departments->addButton(RowSetGrid::Action::Delete, QStringLiteral("Törlés"));
    departments->addButton(RowSetGrid::Action::Save, QStringLiteral("Mentés"));
    // The grid goes on with the delete only when this returns true, that is, when nothing refers
    // to the department.
    departments->setBeforeDelete([this](db::RowSet& rows) {
        return !refuseWhenInUse(
            settings::departmentInUse(context_.db, rows.value(QStringLiteral("reszleg")).toString()));
    });
    // Refuses the save by throwing a DbError with the message. Empty or blank names are refused
    // outright.
    departments->setBeforeSave([this](db::RowSet& rows) {
        const QString name = rows.value(QStringLiteral("reszleg")).toString().trimmed();
        if (name.isEmpty())
            throw db::DbError(QStringLiteral("A részleg nevét meg kell adni!"));
        // A rename is checked against the name as loaded (rowAt of the current index), not the
        // edited value. Renaming "Gyerek" to "Ifjúsági" while readers still refer to "Gyerek" is
        // refused. New rows are not checked here.
        if (rows.state() == db::RowSet::State::Edit) {
            const QString old = rows.rowAt(rows.currentIndex()).value(QStringLiteral("reszleg")).toString();
            if (old != name) {
                const QString used = settings::departmentInUse(context_.db, old);
                if (!used.isEmpty())
                    throw db::DbError(used);
            }
        }
    });

    // The locations grid follows the same rules as departments: it refuses deleting or renaming a
    // location that is in use.
    auto* locations = new RowSetGrid(context_, locations_,
        { GridColumn(QStringLiteral("lhely"), QStringLiteral("Lelőhely"), 300).maxLength(60) }, page);
    locations->setObjectName(QStringLiteral("gridLhely"));
    grids_ << locations;
    locations->setTitle(QStringLiteral("Lelőhelyek"));
    locations->setConfirmDelete(true);
    locations->addButton(RowSetGrid::Action::Previous, QStringLiteral("Előző"));
    locations->addButton(RowSetGrid::Action::Next, QStringLiteral("Következő"));
    locations->addButton(RowSetGrid::Action::Append, QStringLiteral("Új rekord"));
    locations->addButton(RowSetGrid::Action::Delete, QStringLiteral("Törlés"));
    locations->addButton(RowSetGrid::Action::Save, QStringLiteral("Mentés"));
    locations->setBeforeDelete([this](db::RowSet& rows) {
        return !refuseWhenInUse(settings::locationInUse(context_.db, rows.value(QStringLiteral("lhely")).toString()));
    });
    locations->setBeforeSave([this](db::RowSet& rows) {
        const QString name = rows.value(QStringLiteral("lhely")).toString().trimmed();
        if (name.isEmpty())
            throw db::DbError(QStringLiteral("A lelőhely nevét meg kell adni!"));
        if (rows.state() == db::RowSet::State::Edit) {
            const QString old = rows.rowAt(rows.currentIndex()).value(QStringLiteral("lhely")).toString();
            if (old != name) {
                const QString used = settings::locationInUse(context_.db, old);
                if (!used.isEmpty())
                    throw db::DbError(used);
            }
        }
    });

    auto* grids = new QHBoxLayout;
    grids->addWidget(departments, 3);
    grids->addWidget(locations, 2);
    layout->addLayout(grids, 1);
    return page;
}

QWidget* LibraryWindow::remindersTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabReminders"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Részleg:"), page));
    reminderDepartment_ = new QComboBox(page);
    reminderDepartment_->setObjectName(QStringLiteral("reminderDepartment"));
    reminderDepartment_->setMinimumWidth(180);
    top->addWidget(reminderDepartment_);
    auto* edit = platform::makeButton(QStringLiteral("Szerkeszt"), QStringLiteral("btnEditReminders"), page);
    connect(edit, &QPushButton::clicked, this, &LibraryWindow::editReminderTexts);
    top->addWidget(edit);
    top->addStretch();

    // Bound to reminderTexts_, which is empty until a department is loaded with "Szerkeszt".
    reminderForm_ = new platform::DataForm(reminderTexts_, page);
    auto* form = new QFormLayout;
    reminderForm_->addRows(form,
        { Field::text("felsz1", "1. felszólító:"), Field::memo("felsz2", "2. felszólító:"),
            Field::memo("felsz3", "3. felszólító:") });
    auto* save = platform::makeButton(QStringLiteral("Mentés"), QStringLiteral("btnSaveReminders"), page);
    connect(save, &QPushButton::clicked, this, &LibraryWindow::saveReminderTexts);
    form->addRow(QString(), save);

    // Fee ids are read-only, and rows can only be saved, not added or deleted. lateFees_ is opened
    // by tabChanged on each visit to this tab, not by the constructor.
    auto* fees = new RowSetGrid(context_, lateFees_,
        { GridColumn(QStringLiteral("id"), QStringLiteral("ID"), 60).numeric().readOnly(),
            GridColumn(QStringLiteral("kesdij"), QStringLiteral("Kés. díj"), 100).numeric() },
        page);
    fees->setObjectName(QStringLiteral("gridKesed"));
    grids_ << fees;
    fees->addButton(RowSetGrid::Action::Save, QStringLiteral("Mentés"));

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(form, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Késedelmi díjak:"), page));
    right->addWidget(fees, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 3);
    layout->addLayout(right, 1);
    return page;
}

void LibraryWindow::editReminderTexts()
{
    // Nothing happens until a department is chosen. Unsaved texts of the previously loaded
    // department are saved or dropped before another one is loaded.
    const QString department = reminderDepartment_->currentText();
    if (department.isEmpty())
        return;
    if (!platform::keepChanges(context_.dialogs, reminderForm_->isModified(), [this] { return saveReminderTexts(); }))
        return;
    try {
        // The empty placeholder query is swapped for the chosen department's single row.
        reminderTexts_.setSelect(QStringLiteral("select * from reszleg where reszleg = ?"), { department });
        reminderTexts_.open();
        reminderForm_->load();
        reminderForm_->setModified(false);
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

bool LibraryWindow::saveReminderTexts()
{
    // Without a loaded department there is no row to write into.
    if (!reminderTexts_.isOpen() || reminderTexts_.isEmpty()) {
        context_.dialogs.warning(QStringLiteral("Nem választotta ki a részleget!"));
        return false;
    }
    QString error;
    if (!reminderForm_->writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    try {
        if (reminderTexts_.isEditing())
            reminderTexts_.apply();
        // Saved and put away: the next department is chosen with "Szerkeszt".
        reminderTexts_.setSelect(QStringLiteral("select * from reszleg where 1 = 0"));
        reminderTexts_.open();
        reminderForm_->load();
        reminderForm_->setModified(false);
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

QWidget* LibraryWindow::libraryCodesTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabLibraryCodes"));
    auto* grid = new RowSetGrid(context_, libraryCodes_,
        { GridColumn(QStringLiteral("kvtarkod"), QStringLiteral("Könyvtárkód"), 200).maxLength(20) }, page);
    grid->setObjectName(QStringLiteral("gridKvtarkod"));
    grids_ << grid;
    grid->setTitle(QStringLiteral("Könyvtárkódok"));
    grid->setConfirmDelete(true);
    grid->addButton(RowSetGrid::Action::Append, QStringLiteral("Új rekord"));
    grid->addButton(RowSetGrid::Action::Delete, QStringLiteral("Törlés"));
    grid->addButton(RowSetGrid::Action::Save, QStringLiteral("Mentés"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Könyvtárkódok"), page));
    layout->addWidget(grid, 1);
    layout->addWidget(note(QStringLiteral("Legalább egy (a saját) könyvtár kódját meg kell adnia!"), page));
    return page;
}

void LibraryWindow::tabChanged(int index)
{
    // The list is cleared on every tab change and refilled only on the reminders tab. It arrives
    // with no selection (index -1), so a department must be chosen explicitly.
    reminderDepartment_->clear();
    try {
        if (index == Reminders) {
            reminderDepartment_->addItems(
                columnValues(context_.db, QStringLiteral("select reszleg from reszleg order by reszleg")));
            reminderDepartment_->setCurrentIndex(-1);
            // Reopened on each visit, so the fee grid shows the rows as stored.
            lateFees_.open();
        } else if (index == Library) {
            // Departments, codes or currencies may have changed on the other tabs.
            auto* codes = libraryForm_->editor<QComboBox>(QStringLiteral("kvtkod"));
            const QString shown = codes->currentText();
            // Signals are blocked while the list is refilled, so rebuilding it does not register
            // as an edit. The code shown before the refill is then put back with setCurrentText.
            codes->blockSignals(true);
            codes->clear();
            codes->addItems(
                columnValues(context_.db, QStringLiteral("select kvtarkod from kvtarkod order by kvtarkod")));
            codes->setCurrentText(shown);
            codes->blockSignals(false);
        }
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
    }
}

void LibraryWindow::closeEvent(QCloseEvent* event)
{
    // The settings row, a department's reminder texts, and a grid row still in editing.
    bool gridModified = false;
    // A grid counts as changed only when its RowSet is both editing and modified.
    for (platform::RowSetGrid* grid : grids_)
        gridModified = gridModified || (grid->rowSet().isEditing() && grid->rowSet().isModified());
    const bool modified = libraryForm_->isModified() || reminderForm_->isModified() || gridModified;
    // The keep action saves the settings form and the reminder texts only if each is modified,
    // then calls save on every grid. The first failure returns false and the window stays open.
    const bool keep = platform::keepChanges(context_.dialogs, modified, [&] {
        if (libraryForm_->isModified() && !saveLibrary())
            return false;
        if (reminderForm_->isModified() && !saveReminderTexts())
            return false;
        for (platform::RowSetGrid* grid : grids_) {
            if (!grid->save())
                return false;
        }
        return true;
    });
    if (!keep) {
        // Ignoring the event keeps the window open, so the delete-on-close is not triggered.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace zentar::shell

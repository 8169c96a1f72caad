/*
 * Runs the visitor tab: a form over one row of latogato held in rows_, a month list of visits read
 * through the visits helpers, and a summary row that counts the listed visits by group kind. rows_
 * is only ever given a select for a single id, so the form shows at most one visit, and loadVisit
 * swaps that id. Each database step goes through tabs::attempt, so a failure shows a dialog and
 * the method stops there. listed_, listedYear_ and listedMonth_ remember the last successful list.
 * Saving, deleting and clearing old visits refresh that list only once one has been made, and
 * print and summarise work from it.
 */
#include "circulation/VisitorsTab.h"

#include "circulation/TabSupport.h"
#include "circulation/Visits.h"
#include "db/Keys.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/DataForm.h"
#include "platform/Pickers.h"
#include "platform/UnsavedChanges.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zentar::circulation {

using platform::Field;
using platform::makeButton;

namespace {

// Reads the department names for the form's combo, trimmed and in name order.
QStringList departments(db::Connection& db)
{
    QStringList names;
    for (const QVariantMap& row : db.rows(QStringLiteral("select reszleg from reszleg order by reszleg")))
        names << row.value(QStringLiteral("reszleg")).toString().trimmed();
    return names;
}

} // namespace

VisitorsTab::VisitorsTab(platform::AppContext& context, const CirculationSession& session, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , session_(session)
    , rows_(context.db)
{
    setObjectName(QStringLiteral("visitorsTab"));
    // Opening with key 0 starts the tab on the single-visit select; loadVisit later replaces the
    // parameter with the same SQL.
    rows_.setSelect(QStringLiteral("select * from latogato where id = ?"), { 0 });
    rows_.setInsertSql(
        QStringLiteral("insert into latogato (id, datum, reszleg, latogato, nev, honnan, vezeto, gyerek, "
                       "felnott) values (:id, :datum, :reszleg, :latogato, :nev, :honnan, :vezeto, "
                       ":gyerek, :felnott)"));
    rows_.setUpdateSql(QStringLiteral("update latogato set id = :id, datum = :datum, reszleg = :reszleg, latogato = "
                                      ":latogato, nev = :nev, honnan = :honnan, vezeto = :vezeto, gyerek = :gyerek, "
                                      "felnott = :felnott where id = :old_id"));
    rows_.setDeleteSql(QStringLiteral("delete from latogato where id = :old_id"));

    QStringList departmentNames;
    // A failed read leaves the department list empty, and the tab is still built.
    tabs::attempt(context_, [&] { departmentNames = departments(context_.db); });

    auto* formBox = new QGroupBox(QStringLiteral("Látogatás"), this);
    auto* grid = new QGridLayout(formBox);
    form_ = new platform::DataForm(rows_, formBox);
    form_->addToGrid(grid, 0, 0, Field::number("id", "Sorszám:").readonly());
    form_->addToGrid(grid, 0, 2, Field::date("datum", "Dátum: "));
    form_->addToGrid(grid, 1, 0, Field::combo("reszleg", "Könyvtári részleg :", departmentNames).fixedList());
    form_->addToGrid(grid, 1, 2, Field::combo("latogato", "Csoport:").fixedList());
    form_->addToGrid(grid, 2, 0, Field::text("nev", "Név, csoportvezető:").max(100), 3);
    form_->addToGrid(grid, 3, 0, Field::text("honnan", "Megnevezés (honnan):").max(100), 3);
    form_->addToGrid(grid, 4, 0, Field::combo("vezeto", "Vezette: ").max(60));
    form_->addToGrid(grid, 5, 0, Field::number("gyerek", "Gyermekek száma: ").max(4));
    form_->addToGrid(grid, 5, 2, Field::number("felnott", "Felnőttek száma:").max(4));

    // Gives the editors names such as visit_nev and the labels names such as visit_nevLabel.
    tabs::prefixNames(form_, QStringLiteral("visit_"));

    auto* fresh = makeButton(QStringLiteral("Új"), QStringLiteral("btnVisitNew"), this);
    auto* save = makeButton(QStringLiteral("Mentés"), QStringLiteral("btnVisitSave"), this);
    delete_ = makeButton(
        QStringLiteral(" &Törlés"), QStringLiteral("btnVisitDelete"), this, QStringLiteral("Aktuális adat törlése"));
    // Starts disabled; the currentChanged connection below and loadVisit turn it on only when the
    // row set holds a row.
    delete_->setEnabled(false);
    auto* old = makeButton(QStringLiteral("3 évnél régebbi adatok törlése"), QStringLiteral("btnVisitDeleteOld"), this);
    connect(fresh, &QPushButton::clicked, this, &VisitorsTab::newVisit);
    connect(save, &QPushButton::clicked, this, &VisitorsTab::save);
    connect(delete_, &QPushButton::clicked, this, &VisitorsTab::remove);
    connect(old, &QPushButton::clicked, this, &VisitorsTab::deleteOldVisits);
    auto* formButtons = new QHBoxLayout;
    formButtons->addWidget(fresh);
    formButtons->addWidget(save);
    formButtons->addWidget(delete_);
    formButtons->addStretch();
    formButtons->addWidget(old);
    grid->addLayout(formButtons, 6, 0, 1, 4);

    listDepartment_ = new QComboBox(this);
    listDepartment_->setObjectName(QStringLiteral("visitListDepartment"));
    listDepartment_->addItems(visits::listDepartments());
    year_ = new QSpinBox(this);
    year_->setObjectName(QStringLiteral("visitYear"));
    // Year and month start at today's values. The month combo's index is the month minus one,
    // which list() relies on.
    year_->setRange(2000, 9999);
    year_->setValue(context.today().year());
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("visitMonth"));
    month_->addItems(visits::monthNames());
    month_->setCurrentIndex(context.today().month() - 1);
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnVisitList"), this);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnVisitPrint"), this);
    count_ = new QLabel(QStringLiteral("0 db"), this);
    count_->setObjectName(QStringLiteral("visitCount"));
    connect(listButton, &QPushButton::clicked, this, &VisitorsTab::list);
    connect(printButton, &QPushButton::clicked, this, &VisitorsTab::print);
    auto* selectors = new QHBoxLayout;
    selectors->addWidget(new QLabel(QStringLiteral("Részleg:"), this));
    selectors->addWidget(listDepartment_);
    selectors->addWidget(new QLabel(QStringLiteral("Év:"), this));
    selectors->addWidget(year_);
    selectors->addWidget(new QLabel(QStringLiteral("Hó:"), this));
    selectors->addWidget(month_);
    selectors->addWidget(listButton);
    selectors->addWidget(printButton);
    selectors->addStretch();
    selectors->addWidget(count_);

    list_ = tabs::makeList(QStringLiteral("visitList"), this);
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { showListed(row); });
    // An empty fill before the first "Lista"; the columns and rows come from list().
    tabs::fillList(list_,
        { QStringLiteral("Dátum"), QStringLiteral("Részleg"), QStringLiteral("Csoport"),
            QStringLiteral("Név, csoportvezető"), QStringLiteral("Téma"), QStringLiteral("Könyvtáros"),
            QStringLiteral("Gy"), QStringLiteral("F") },
        {}, {});

    auto* summarise = makeButton(QStringLiteral("Csoportok összesítése"), QStringLiteral("btnVisitSummary"), this);
    connect(summarise, &QPushButton::clicked, this, &VisitorsTab::summarise);
    // Two rows: kind names on the first and counts on the second. The columns are made by
    // reloadChoices.
    summary_ = new QTableWidget(2, 0, this);
    summary_->setObjectName(QStringLiteral("visitSummary"));
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->horizontalHeader()->hide();
    summary_->verticalHeader()->hide();
    summary_->setMaximumHeight(70);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(summarise, 0, Qt::AlignTop);
    summaryRow->addWidget(summary_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formBox);
    layout->addLayout(selectors);
    layout->addWidget(list_, 1);
    layout->addLayout(summaryRow);

    // Keeps "Törlés" in step with whether the row set holds any row as the current row moves.
    connect(&rows_, &db::RowSet::currentChanged, this, [this] { delete_->setEnabled(rows_.count() > 0); });
    tabs::attempt(context_, [this] { rows_.open(); });
    reloadChoices();
}

void VisitorsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Kinds and librarian names are read again every time the tab becomes visible.
    reloadChoices();
}

void VisitorsTab::reloadChoices()
{
    QStringList groups;
    QStringList librarians;
    // On a failed read, the combos and the summary keep their old contents.
    if (!tabs::attempt(context_, [&] {
            groups = visits::groupKinds(context_.db);
            librarians = visits::librarianNames(context_.db);
        }))
        return;
    platform::refill(form_->editor<QComboBox>(QStringLiteral("latogato")), groups);
    platform::refill(form_->editor<QComboBox>(QStringLiteral("vezeto")), librarians);

    // The headings of the summary are the kinds; the counts are kept where a kind stays.
    QHash<QString, QString> counts;
    for (int c = 0; c < summary_->columnCount(); ++c) {
        if (summary_->item(0, c) && summary_->item(1, c))
            counts.insert(summary_->item(0, c)->text(), summary_->item(1, c)->text());
    }
    // For example, with headings A=3 and B=5 and new kinds B and C, B keeps 5, C starts at 0 and
    // A's count is dropped.
    summary_->setColumnCount(int(groups.size()));
    for (int c = 0; c < groups.size(); ++c) {
        summary_->setItem(0, c, new QTableWidgetItem(groups.at(c)));
        summary_->setItem(1, c, new QTableWidgetItem(counts.value(groups.at(c), QStringLiteral("0"))));
    }
    summary_->resizeColumnsToContents();
}

void VisitorsTab::loadVisit(const QVariant& id)
{
    tabs::attempt(context_, [&] {
        // The select is reset to the new key before open, so the form shows only that visit, or
        // nothing when no row has that key.
        rows_.setSelect(QStringLiteral("select * from latogato where id = ?"), { id });
        rows_.open();
    });
    // Set outside the attempt, so it runs whether or not opening succeeded.
    delete_->setEnabled(rows_.count() > 0);
}

void VisitorsTab::newVisit()
{
    // Unsaved typing is asked about first; a cancel leaves the current visit untouched.
    if (!keepChanges())
        return;
    // Any pending edit is dropped before appending, so the new row starts clean.
    rows_.cancel();
    rows_.append();
    // The session's department is used as a default only when it is set; the date always starts as
    // today.
    if (!session_.department.isEmpty())
        form_->setValue(QStringLiteral("reszleg"), session_.department);
    form_->setValue(QStringLiteral("datum"), context_.today());
    // Enabled so that "Törlés" can drop the unsaved new row (see remove).
    delete_->setEnabled(true);
    form_->focus(QStringLiteral("latogato"));
}

bool VisitorsTab::keepChanges()
{
    return platform::keepChanges(context_.dialogs, form_->isModified(), [this] { return save(); });
}

bool VisitorsTab::save()
{
    // With no open edit and no loaded row, typed values have no row to go to, so the user is sent
    // to "Új". With nothing typed, there is nothing to save and true is returned.
    if (!rows_.isEditing() && rows_.count() == 0) {
        if (form_->isModified()) {
            context_.dialogs.warning(QStringLiteral("Új látogatást az „Új” gombbal kezdjen!"));
            return false;
        }
        return true;
    }
    QString error;
    if (!form_->writeBack(&error)) {
        context_.dialogs.warning(error);
        return false;
    }
    // writeBack left the row set not editing, so nothing changed and no write is needed.
    if (!rows_.isEditing())
        return true;
    // Both counts are checked before any write, and an empty count passes countProblem and is
    // stored as 0. For example, 12 passes, while -1 or 10000 is refused and focus goes to that
    // field.
    for (const auto& [column, caption] : { std::pair { QStringLiteral("gyerek"), QStringLiteral("Gyermekek száma") },
             std::pair { QStringLiteral("felnott"), QStringLiteral("Felnőttek száma") } }) {
        const QString problem = visits::countProblem(caption, rows_.value(column));
        if (!problem.isEmpty()) {
            context_.dialogs.warning(problem);
            form_->focus(column);
            return false;
        }
        if (rows_.value(column).isNull())
            rows_.setValue(column, 0);
    }
    const bool saved = tabs::attempt(context_, [this] {
        // Only a new row gets its key here, inside the same attempt as apply, so a failed key read
        // stops the save.
        if (rows_.state() == db::RowSet::State::Insert)
            rows_.setValue(
                QStringLiteral("id"), db::nextKey(context_.db, QStringLiteral("latogato"), QStringLiteral("id")));
        rows_.apply();
    });
    if (!saved)
        return false;
    const QVariant id = rows_.value(QStringLiteral("id"));
    // A key not above zero after apply is not treated as stored, and the user is asked to save
    // again.
    if (id.toInt() <= 0) {
        context_.dialogs.warning(QStringLiteral("Mentse el újra!"));
        return false;
    }
    // Reopens by the saved key so the form shows the row as stored, then refreshes the month list
    // if one was made.
    loadVisit(id);
    if (listedYear_ > 0)
        list();
    return true;
}

void VisitorsTab::remove()
{
    // An unsaved new row is simply dropped, with no question and no database delete.
    if (rows_.state() == db::RowSet::State::Insert) {
        rows_.cancel();
        loadVisit(0);
        return;
    }
    if (rows_.count() == 0)
        return;
    if (!context_.dialogs.confirmDelete())
        return;
    if (!tabs::attempt(context_, [this] {
            // Pending edits are discarded first, so the delete acts on the stored row.
            rows_.cancel();
            rows_.remove();
        }))
        return;
    // Key 0 reloads the same select the tab starts with.
    loadVisit(0);
    if (listedYear_ > 0)
        list();
}

void VisitorsTab::deleteOldVisits()
{
    if (context_.dialogs.question(QStringLiteral("A művelet hosszabb időt is igénybe vehet. Folytatja?"))
        != QMessageBox::Yes)
        return;
    int deleted = 0;
    if (!tabs::attempt(context_, [&] { deleted = visits::deleteOlderThanThreeYears(context_.db, context_.today()); }))
        return;
    // Shows how many visits were removed and the cutoff date; visits on or after that date are
    // kept.
    context_.host().setStatusText(
        QStringLiteral("Törölve: %1 látogatás (%2 előtt)")
            .arg(deleted)
            .arg(visits::cleanUpLimit(context_.today()).toString(QStringLiteral("yyyy.MM.dd."))));
    // Reloads the current visit by its key, in case the cleanup removed it.
    loadVisit(rows_.value(QStringLiteral("id")));
    if (listedYear_ > 0)
        list();
}

void VisitorsTab::list()
{
    const int year = year_->value();
    // Index 0 is January, so the month is the index plus one.
    const int month = month_->currentIndex() + 1;
    QList<QVariantMap> rows;
    if (!tabs::attempt(
            context_, [&] { rows = visits::monthList(context_.db, year, month, listDepartment_->currentText()); }))
        return;
    // Year and month are remembered only after a successful read. Print therefore titles the
    // report with the listed month even if the selectors have changed since.
    listed_ = rows;
    listedYear_ = year;
    listedMonth_ = month;
    tabs::fillList(list_,
        { QStringLiteral("Dátum"), QStringLiteral("Részleg"), QStringLiteral("Csoport"),
            QStringLiteral("Név, csoportvezető"), QStringLiteral("Téma"), QStringLiteral("Könyvtáros"),
            QStringLiteral("Gy"), QStringLiteral("F") },
        { QStringLiteral("datum"), QStringLiteral("reszleg"), QStringLiteral("csoport"), QStringLiteral("nev"),
            QStringLiteral("tema"), QStringLiteral("vezeto"), QStringLiteral("gyerek"), QStringLiteral("felnott") },
        listed_);
    count_->setText(QStringLiteral("Összesen: %1 db").arg(listed_.size()));
}

void VisitorsTab::print()
{
    // If nothing has been listed yet, the list is made once with the current selectors. If that
    // read fails, listedYear_ stays 0 and printing stops.
    if (listedYear_ == 0)
        list();
    if (listedYear_ == 0)
        return;
    if (listed_.isEmpty()) {
        context_.dialogs.information(QStringLiteral("A listában nincs nyomtatható adat."));
        return;
    }
    context_.printer().preview(platform::report::layout(visits::monthReport(listedYear_, listedMonth_), listed_));
}

void VisitorsTab::summarise()
{
    // Refreshes the headings first, so the counts line up with the current kinds.
    reloadChoices();
    QStringList groups;
    for (int c = 0; c < summary_->columnCount(); ++c)
        groups << summary_->item(0, c)->text();
    // Counts come from listed_, the last month list, not from the database; with no list yet every
    // count is 0.
    const QList<int> counts = visits::groupCounts(groups, listed_);
    for (int c = 0; c < counts.size(); ++c)
        summary_->setItem(1, c, new QTableWidgetItem(QString::number(counts.at(c))));
}

void VisitorsTab::showListed(int row)
{
    // Rows out of range are ignored, and a cancel in the unsaved-changes question keeps the
    // current visit.
    if (row < 0 || row >= listed_.size() || !keepChanges())
        return;
    // List rows carry the visit's key under sorszam, not id.
    loadVisit(listed_.at(row).value(QStringLiteral("sorszam")));
}

} // namespace zentar::circulation

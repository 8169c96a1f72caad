/*
 * Builds the title list tab: a typed year, a current-only box and a read-only title grid, beside a
 * second year box, a read-only grid of the issues held of the chosen title and a list of possible
 * gaps. list() checks the typed year through Holdings, closes the issue rows and opens the titles.
 * Every change of the current title or of the issue year then runs showIssues, which reopens the
 * issues and refills the gap list. Printing and saving work on a copy of every loaded title row.
 */
#include "periodicals/ListsTab.h"

#include "platform/RowSetGrid.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace zentar::periodicals {

// Both row sets start closed on their tables, so the grids are empty until list() runs.
ListsTab::ListsTab(Shared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , holdings_(shared.ctx.db)
    , titles_(shared.ctx.db, this)
    , issues_(shared.ctx.db, this)
{
    setObjectName(QStringLiteral("listsTab"));
    // The list year and the issue year both start at the current year.
    const int thisYear = shared.ctx.today().year();

    year_ = new QLineEdit(QString::number(thisYear), this);
    year_->setObjectName(QStringLiteral("listYear"));
    // Four characters at most, so a year is typed as up to four digits.
    year_->setMaxLength(4);
    year_->setMaximumWidth(70);
    connect(year_, &QLineEdit::returnPressed, this, &ListsTab::list);
    current_ = new QCheckBox(QStringLiteral("Aktuálisak"), this);
    current_->setObjectName(QStringLiteral("listCurrentOnly"));
    auto* listButton = makeButton(QStringLiteral("Lista"), QStringLiteral("btnTitleList"), this);
    auto* printButton = makeButton(QStringLiteral("Nyomtatás"), QStringLiteral("btnPrintTitleList"), this);
    auto* saveButton = makeButton(QStringLiteral("Lista mentése"), QStringLiteral("btnSaveTitleList"), this);
    connect(listButton, &QPushButton::clicked, this, &ListsTab::list);
    connect(printButton, &QPushButton::clicked, this, &ListsTab::print);
    connect(saveButton, &QPushButton::clicked, this, &ListsTab::saveList);
    count_ = new QLabel(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("listCount"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Év:"), this));
    bar->addWidget(year_);
    bar->addWidget(current_);
    for (QPushButton* b : { listButton, printButton, saveButton })
        bar->addWidget(b);
    bar->addSpacing(20);
    bar->addWidget(count_);
    bar->addStretch();

    titleGrid_ = new platform::RowSetGrid(shared.ctx, titles_,
        { platform::GridColumn("fc", QStringLiteral("Főcím"), 380),
            platform::GridColumn("indev", QStringLiteral("Induló év"), 80),
            platform::GridColumn("megszun", QStringLiteral("Megszűn év"), 80),
            platform::GridColumn("elofizar", QStringLiteral("Ár"), 80) },
        this);
    titleGrid_->setObjectName(QStringLiteral("listTitleGrid"));
    titleGrid_->setReadOnly(true);
    titleGrid_->setMinimumHeight(320);
    // Any move in the title list, including the first row chosen when titles open, reloads the
    // issues and gaps.
    connect(&titles_, &db::RowSet::currentChanged, this, &ListsTab::showIssues);

    issueYear_ = new QSpinBox(this);
    issueYear_->setObjectName(QStringLiteral("listIssueYear"));
    issueYear_->setRange(1800, 9999);
    issueYear_->setValue(thisYear);
    // A new issue year reloads the issues of the same title.
    connect(issueYear_, &QSpinBox::valueChanged, this, &ListsTab::showIssues);
    issueGrid_ = new platform::RowSetGrid(shared.ctx, issues_,
        { platform::GridColumn("szam", QStringLiteral("Összevont számok"), 130),
            platform::GridColumn("szam1", QStringLiteral("Szám"), 60) },
        this);
    issueGrid_->setObjectName(QStringLiteral("listIssueGrid"));
    issueGrid_->setReadOnly(true);
    gaps_ = new QListWidget(this);
    gaps_->setObjectName(QStringLiteral("listGaps"));
    gaps_->setMaximumWidth(140);

    auto* right = new QGridLayout;
    auto* yearLine = new QHBoxLayout;
    yearLine->addWidget(new QLabel(QStringLiteral("Év:"), this));
    yearLine->addWidget(issueYear_);
    yearLine->addStretch();
    right->addLayout(yearLine, 0, 0, 1, 2);
    right->addWidget(new QLabel(QStringLiteral("Meglévő lapszámok:"), this), 1, 0);
    right->addWidget(new QLabel(QStringLiteral("Esetleges hiány:"), this), 1, 1);
    right->addWidget(issueGrid_, 2, 0);
    right->addWidget(gaps_, 2, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(titleGrid_, 3);
    body->addLayout(right, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    try {
        closeRows(titles_, QStringLiteral("periodika"));
        closeRows(issues_, QStringLiteral("pcardex"));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void ListsTab::list()
{
    bool ok = false;
    // Only `ok` decides whether to go on; the year is handed to openTitles as typedYear returned
    // it.
    const std::optional<int> year = Holdings::typedYear(year_->text(), &ok);
    if (!ok) {
        // The warning quotes the trimmed text, and the focus goes back to the field for
        // correction.
        shared_.ctx.dialogs.warning(Holdings::badYearMessage(year_->text().trimmed()));
        year_->setFocus();
        return;
    }
    // Cleared before the database work, so the gaps of the previous title go even when opening
    // fails.
    gaps_->clear();
    try {
        // The issue rows are closed first, so when the new list has no title to select, none of
        // the previous title's issues stay shown.
        closeRows(issues_, QStringLiteral("pcardex"));
        holdings_.openTitles(titles_, year, current_->isChecked()); // the first title's issues show
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
        return;
    }
    // The count changes only after a successful open.
    count_->setText(QString::number(titles_.count()));
}

void ListsTab::showIssues()
{
    gaps_->clear();
    // With closed titles or no current row, for example an empty list, the gap list stays empty
    // and the issue rows are not touched.
    if (!titles_.isOpen() || titles_.currentIndex() < 0)
        return;
    const int titleId = titles_.value(QStringLiteral("id")).toInt();
    try {
        holdings_.openIssues(issues_, titleId, issueYear_->value());
        // Each gap number becomes one line of the list, in the order Holdings returns them.
        for (int n : holdings_.gaps(titleId, issueYear_->value()))
            gaps_->addItem(QString::number(n));
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

namespace {

// Copies rows 0 to count() - 1 in order; with no rows the list is empty.
QList<QVariantMap> allRows(const db::RowSet& rows)
{
    QList<QVariantMap> out;
    for (int i = 0; i < rows.count(); ++i)
        out << rows.rowAt(i);
    return out;
}

} // namespace

void ListsTab::print()
{
    // Formats every loaded title into lines and prints them under the caption "Periodika lista".
    shared_.ctx.printer().printLines(Holdings::printLines(allRows(titles_)), 10, QStringLiteral("Periodika lista"));
}

void ListsTab::saveList()
{
    const QString path = shared_.ctx.folders.exportFile(Holdings::fileName());
    QString error;
    // On failure writeTextFile fills `error`, which is shown instead of the success message.
    if (!platform::writeTextFile(path, Holdings::fileLines(allRows(titles_)), &error)) {
        shared_.ctx.dialogs.error(error);
        return;
    }
    shared_.ctx.dialogs.information(Holdings::savedMessage(QDir::toNativeSeparators(path)));
}

} // namespace zentar::periodicals

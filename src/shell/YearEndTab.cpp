/*
 * Builds the year-end tab as a Qt widget. It holds the six step buttons in order, the list and
 * statistics tools, a status label, and a read-only grid over a RowSet of the step's readers.
 * runStep asks for confirmation, loads the step's rows into the grid, and runs yearend::run with
 * say as its progress callback. For ResetCurrent it then saves the shared barcodes to
 * vonalkod.rtf, and in every case it refreshes the grid. The list buttons write RTF files into the
 * work folder. Database errors from any action are caught and shown in a dialog, and the busy
 * cursor is restored on every exit.
 */
#include "shell/YearEndTab.h"

#include "db/DbError.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/RowSetGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zentar::shell {

using platform::GridColumn;

namespace {

// The wait cursor for as long as a step runs.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // The destructor runs on every exit from the enclosing scope, including a thrown DbError, so
    // each override is matched by a restore.
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

const char* stepName(yearend::Step step)
{
    // The names must keep Step's declaration order, because the step's integer value is the index:
    // ToMinus3 is 2, which gives "btnToMinus3".
    static const char* names[]
        = { "btnDeleteOld", "btnToMinus4", "btnToMinus3", "btnToMinus2", "btnToMinus1", "btnResetCurrent" };
    return names[int(step)];
}

} // namespace

YearEndTab::YearEndTab(platform::AppContext& context, QWidget* parent)
    : QWidget(parent)
    , context_(context)
    , readers_(context.db)
{
    setObjectName(QStringLiteral("tabYearEnd"));
    // "where 1 = 0" gives the grid its four columns with no rows until a step runs.
    readers_.setSelect(QStringLiteral("select sorszam, nyilvszam, vonalkod, nev from olvaso where 1 = 0"));

    auto* steps = new QGroupBox(this);
    auto* stepsLayout = new QVBoxLayout(steps);
    auto* heading
        = new QLabel(QStringLiteral("Olvasók nyilvántartási számának nullázása (fontos, hogy fentről lefelé haladva "
                                    "sorban menjen!)"),
            steps);
    heading->setWordWrap(true);
    stepsLayout->addWidget(heading);
    for (yearend::Step step : yearend::kSteps) {
        auto* button = platform::makeButton(yearend::caption(step), QLatin1String(stepName(step)), steps);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
        // The step is captured by value, so each button runs its own step after the loop variable
        // is gone.
        connect(button, &QPushButton::clicked, this, [this, step] { runStep(step); });
        stepsLayout->addWidget(button);
    }
    auto* warning
        = new QLabel(QStringLiteral("Ha a program hibaüzenettel leáll, ellenőrizze a vonalkódokat, majd indítsa "
                                    "újra az adott nullázást!"),
            steps);
    warning->setObjectName(QStringLiteral("yearEndWarning"));
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    stepsLayout->addWidget(warning);

    auto* tools = new QGroupBox(this);
    auto* toolsLayout = new QVBoxLayout(tools);
    auto* yearRow = new QHBoxLayout;
    auto* yearly
        = platform::makeButton(QStringLiteral("Éves olvasói lista készítés"), QStringLiteral("btnYearlyList"), tools);
    connect(yearly, &QPushButton::clicked, this, &YearEndTab::yearlyList);
    yearRow->addWidget(yearly);
    yearRow->addWidget(new QLabel(QStringLiteral("Év:"), tools));
    year_ = new QSpinBox(tools);
    year_->setObjectName(QStringLiteral("ev"));
    // The year starts at the context's current year, and yearlyList reads it when the list button
    // is pressed.
    year_->setRange(1990, 2100);
    year_->setValue(context_.today().year());
    yearRow->addWidget(year_);
    yearRow->addStretch();
    toolsLayout->addLayout(yearRow);
    auto* old
        = platform::makeButton(QStringLiteral("Régi olvasók listája"), QStringLiteral("btnOldReadersList"), tools);
    connect(old, &QPushButton::clicked, this, &YearEndTab::oldReadersList);
    toolsLayout->addWidget(old);
    auto* stats = platform::makeButton(
        QStringLiteral("Régi statisztikák törlése"), QStringLiteral("btnDeleteOldStatistics"), tools);
    connect(stats, &QPushButton::clicked, this, &YearEndTab::deleteOldStatistics);
    toolsLayout->addWidget(stats);
    // Advancing the school classes has no operation of its own yet.
    auto* classes
        = platform::makeButton(QStringLiteral("Osztályok növelése"), QStringLiteral("btnAdvanceClasses"), tools);
    toolsLayout->addWidget(classes);
    toolsLayout->addStretch();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("yearEndStatus"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setMinimumHeight(24);

    // These columns match the four columns every yearend::rowsSelect returns.
    grid_ = new platform::RowSetGrid(context_, readers_,
        { GridColumn(QStringLiteral("sorszam"), QStringLiteral("Sorszám"), 70).numeric(),
            GridColumn(QStringLiteral("nyilvszam"), QStringLiteral("Nyilv. szám"), 80).numeric(),
            GridColumn(QStringLiteral("vonalkod"), QStringLiteral("Vonalkód"), 120),
            GridColumn(QStringLiteral("nev"), QStringLiteral("Név"), 220) },
        this);
    grid_->setObjectName(QStringLiteral("gridYearEnd"));
    // The grid only shows what a step works on. All changes go through yearend::run.
    grid_->setReadOnly(true);

    auto* top = new QHBoxLayout;
    // The step panel gets three parts of the width and the tools two.
    top->addWidget(steps, 3);
    top->addWidget(tools, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    layout->addWidget(grid_, 1);
}

QString YearEndTab::status() const
{
    return status_->text();
}

// The text goes to both the tab's label and, when a host window exists, its status line.
void YearEndTab::say(const QString& text)
{
    status_->setText(text);
    if (context_.hasHost())
        context_.host().setStatusText(text);
    // The status line is painted while the step goes on; the librarian's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool YearEndTab::runStep(yearend::Step step)
{
    const QString question = yearend::confirmation(step);
    // DeleteOld is the only step that cannot be undone by a later renumbering, so it uses a
    // "Figyelem" title with OK/No. The others ask Yes/No under their caption. No is the default in
    // both cases.
    if (step == yearend::Step::DeleteOld) {
        if (context_.dialogs.question(
                question, QStringLiteral("Figyelem"), QMessageBox::Ok | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Ok)
            return false;
    } else if (context_.dialogs.question(
                   question, yearend::caption(step), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        return false;
    }
    BusyCursor busy;
    try {
        // The grid is opened on the step's select before run, so it lists the rows the step is
        // about to process.
        readers_.setSelect(yearend::rowsSelect(step));
        readers_.open();
        // Each progress text from run goes through say, so the label repaints during long steps.
        const yearend::Result result = yearend::run(context_.db, step, [this](const QString& text) { say(text); });
        // Only ResetCurrent produces shared barcodes. The list is written even when it is empty,
        // which gives an empty vonalkod.rtf.
        if (step == yearend::Step::ResetCurrent) {
            // The barcodes that two or more readers have, for the librarian to sort out.
            if (!saveList(result.sharedBarcodes, QStringLiteral("vonalkod.rtf")))
                return false;
            // The final status is repeated after the file has been written, as the last text in
            // the status line.
            say(result.finalStatus);
        }
        // The grid shows the step's readers as they are now.
        readers_.refresh();
        return true;
    } catch (const db::DbError& e) {
        // The status is cleared so that no progress text from the failed run is left showing.
        say(QString());
        context_.dialogs.showDbError(e);
        // The refresh has its own try so that a second database error during recovery does not
        // escape runStep after the first error has been shown.
        try {
            readers_.refresh();
        } catch (const db::DbError&) {
        }
        return false;
    }
}

bool YearEndTab::saveList(const QStringList& lines, const QString& fileName)
{
    QString error;
    // The file name is resolved in the work folder. On failure the error text from the RTF writer
    // is shown and false is returned.
    if (!yearend::saveList(lines, context_.folders.workFile(fileName), &error)) {
        context_.dialogs.error(error);
        return false;
    }
    return true;
}

bool YearEndTab::yearlyList()
{
    BusyCursor busy;
    try {
        const int year = year_->value();
        const QList<QVariantMap> readers = yearend::yearlyReaders(context_.db, year);
        // The count comes from a separate read, shown before the list is built. yearlyList then
        // queries the readers of the same year again.
        say(QStringLiteral("Összesen %1 db. Kérem várjon!").arg(readers.size()));
        if (!saveList(yearend::yearlyList(context_.db, year), QStringLiteral("olvasok.rtf")))
            return false;
        context_.dialogs.information(
            QStringLiteral("A lista az \"olvasok.rtf\" file-ba elmentve a zentar könyvtárba!\n%1")
                .arg(context_.folders.workFile(QStringLiteral("olvasok.rtf"))));
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

bool YearEndTab::oldReadersList()
{
    BusyCursor busy;
    try {
        if (!saveList(yearend::oldReadersList(context_.db), QStringLiteral("olvasokregi.rtf")))
            return false;
        context_.dialogs.information(
            QStringLiteral("A lista az \"olvasokregi.rtf\" file-ba elmentve a zentar könyvtárba!\n%1")
                .arg(context_.folders.workFile(QStringLiteral("olvasokregi.rtf"))));
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

// The number of removed statistics rows is not shown. Success is confirmed with a plain "OK"
// dialog.
bool YearEndTab::deleteOldStatistics()
{
    if (!context_.dialogs.confirmDelete())
        return false;
    BusyCursor busy;
    try {
        yearend::deleteOldStatistics(context_.db, context_.today());
        context_.dialogs.information(QStringLiteral("OK"));
        return true;
    } catch (const db::DbError& e) {
        context_.dialogs.showDbError(e);
        return false;
    }
}

} // namespace zentar::shell

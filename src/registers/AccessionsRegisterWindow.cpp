/*
 * Builds the accessions window on top of GroupRegisterWindow and adds its "Gynyt:" import row, the
 * grant check box and the import, printing and help buttons. An import hands the typed number,
 * year, quarter and the box's state to group::importAccessions, reports the outcome by its result
 * kind, then lists the year with the new entry made current. The grant box follows the row set's
 * current row and writes back into it when clicked. Printing the register needs a quarter other
 * than 0, and quarter 4 also prints the year's totals.
 */
#include "registers/AccessionsRegisterWindow.h"

#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "reports/GroupRegisterReports.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zentar::registers {

using platform::makeButton;

// The base constructor has already made rows_, grid_, year_, quarter_ and summary_, so this body
// can connect to quarter_ and rows_. It must call build() only after its own widgets exist.
AccessionsRegisterWindow::AccessionsRegisterWindow(platform::AppContext& context, QWidget* parent)
    : GroupRegisterWindow(context, group::Register::Accessions, parent)
{
    setObjectName(QStringLiteral("groupAccessionsWindow"));
    setWindowTitle(QStringLiteral("Csoportos Leltárkönyv: Gyarapodás"));

    gynyt_ = new QLineEdit(this);
    gynyt_->setObjectName(QStringLiteral("gynyt"));
    gynyt_->setMaxLength(8);
    gynyt_->setToolTip(QStringLiteral("Gyarapodási nyilvántartási szám, például 2024/1"));
    connect(gynyt_, &QLineEdit::returnPressed, this, &AccessionsRegisterWindow::importLot);
    count_ = new QLabel(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("darab"));
    grant_ = new QCheckBox(QStringLiteral("Pályázat"), this);
    grant_->setObjectName(QStringLiteral("palyazat"));
    // The box is the shown entry's grant mark: ticking it changes the entry ("Mentés" stores it),
    // and an import marks its new entry when the box is ticked.
    connect(grant_, &QCheckBox::clicked, this, [this](bool checked) {
        // With nothing being edited and no current row, a click only toggles the box. Otherwise
        // the value goes into the row as "P" when ticked or as a null string when not, and stays
        // unsaved until "Mentés".
        if (rows_.isEditing() || rows_.currentIndex() >= 0)
            rows_.setValue(QStringLiteral("palyazat"), group::grantValue(checked));
    });
    // All three signals refresh the box, so it also follows a reload and a change of editing
    // state, not only a move to another row.
    connect(&rows_, &db::RowSet::currentChanged, this, &AccessionsRegisterWindow::showGrant);
    connect(&rows_, &db::RowSet::reloaded, this, &AccessionsRegisterWindow::showGrant);
    connect(&rows_, &db::RowSet::stateChanged, this, &AccessionsRegisterWindow::showGrant);

    auto* importRow = new QHBoxLayout;
    importRow->addWidget(new QLabel(QStringLiteral("Gynyt:"), this));
    importRow->addWidget(gynyt_);
    importRow->addWidget(count_);
    importRow->addWidget(new QLabel(QStringLiteral("db"), this));
    importRow->addSpacing(12);
    importRow->addWidget(grant_);

    auto* import = makeButton(QStringLiteral("Import"), QStringLiteral("btnImport"), this);
    connect(import, &QPushButton::clicked, this, &AccessionsRegisterWindow::importLot);
    auto* printSummary = makeButton(QStringLiteral(" Összesítés nyomtatása"), QStringLiteral("btnPrintSummary"), this);
    connect(printSummary, &QPushButton::clicked, this, &AccessionsRegisterWindow::printSummary);
    print_ = makeButton(QStringLiteral(" Nyomtatás"), QStringLiteral("btnPrint"), this);
    connect(print_, &QPushButton::clicked, this, &AccessionsRegisterWindow::print);
    // Quarter 0 stands for the whole year, which has no printed register here; the button follows
    // every change of the quarter box.
    print_->setEnabled(quarter() != 0);
    connect(quarter_, &QSpinBox::valueChanged, this, [this](int q) { print_->setEnabled(q != 0); });
    auto* help = makeButton(QStringLiteral("Súgó"), QStringLiteral("btnHelp"), this);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.dialogs.information(group::accessionsHelp()); });

    build(importRow,
        { sharedButton(QStringLiteral("Lista"), QStringLiteral("btnList")), import,
            sharedButton(QStringLiteral("Új tétel"), QStringLiteral("btnNew")),
            sharedButton(QStringLiteral("Mentés"), QStringLiteral("btnSave")),
            sharedButton(QStringLiteral("Törlés"), QStringLiteral("btnDelete")),
            sharedButton(QStringLiteral("Összesítés (lent)"), QStringLiteral("btnSummary")), printSummary, print_,
            sharedButton(QStringLiteral(" Kilépés"), QStringLiteral("btnExit")), help });
    gynyt_->setFocus();
}

void AccessionsRegisterWindow::showGrant()
{
    grant_->setChecked(group::isGrant(rows_.value(QStringLiteral("palyazat"))));
}

// keepChanges() comes first because the listing after a successful import replaces the rows that
// an unsaved edit is in.
void AccessionsRegisterWindow::importLot()
{
    if (!keepChanges())
        return;
    group::AccessionImport result;
    try {
        // The number is passed untrimmed because importAccessions trims it itself. On a database
        // error only the dialog is shown, and the count and grid stay as they were.
        result = group::importAccessions(ctx_.db, year(), quarter(), gynyt_->text(), grant_->isChecked());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    // The count is set before the result is checked, so the label also shows how many lines were
    // found when the import stops for missing units.
    count_->setText(QString::number(result.lines));
    switch (result.result) {
    case group::AccessionImport::Result::Empty:
        ctx_.dialogs.warning(result.message);
        gynyt_->setFocus();
        return;
    case group::AccessionImport::Result::NoLines:
        ctx_.dialogs.information(result.message);
        return;
    case group::AccessionImport::Result::NoUnits:
        ctx_.dialogs.warning(result.message);
        return;
    case group::AccessionImport::Result::Imported:
        break;
    }
    for (const QString& warning : result.warnings)
        ctx_.dialogs.warning(warning);
    // The entry was stored under year(), so listing that year finds it by its running number.
    showImported(year(), result.entry.value(QStringLiteral("sorszam")).toInt());
    // Ready for the next lot: the grid showing the new entry does not keep the cursor.
    gynyt_->setFocus();
    gynyt_->selectAll();
}

void AccessionsRegisterWindow::print()
{
    if (quarter() == 0)
        return;
    // showSummary() refreshes the lower grid for the same year and quarter before the preview
    // opens.
    showSummary();
    std::optional<QVariantMap> yearTotals;
    try {
        // For quarters 1 to 3 yearTotals stays empty and the report gets no year totals. For
        // example, value sums of 10.5, 11.5, 3.2 and 0 round to 10, 12, 3 and 0, giving 25.
        if (quarter() == 4) {
            // The year's totals are the sums of the four quarters; the value adds the quarters'
            // values rounded to whole numbers, as the summary's year row does.
            QVariantMap totals;
            for (int q = 1; q <= 4; ++q) {
                const QVariantMap sums = group::quarterSums(ctx_.db, group::Register::Accessions, year(), q);
                for (auto it = sums.begin(); it != sums.end(); ++it) {
                    const double v = it.key() == QLatin1String("ar") ? group::roundHalfEven(it.value().toDouble())
                                                                     : it.value().toDouble();
                    totals.insert(it.key(), totals.value(it.key()).toDouble() + v);
                }
            }
            yearTotals = totals;
        }
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    // Year 2024 and quarter 2 give "2024. 2.negyedév".
    const QString heading = QStringLiteral("%1. %2.negyedév").arg(year()).arg(quarter());
    // The printed rows are whatever the row set holds now, listed or shown after an import, not a
    // fresh query of the quarter.
    ctx_.printer().preview(reports::groupregisters::accessions(heading, listedRows(), year(), yearTotals));
}

void AccessionsRegisterWindow::printSummary()
{
    // The summary is computed only when the grid is empty; a filled grid is printed as shown, even
    // if year or quarter changed since.
    if (summary_->rowCount() == 0)
        showSummary();
    QStringList headings;
    QList<QStringList> cells;
    for (int c = 0; c < summary_->columnCount(); ++c) {
        const QTableWidgetItem* h = summary_->horizontalHeaderItem(c);
        headings << (h ? h->text() : QString());
    }
    for (int r = 0; r < summary_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < summary_->columnCount(); ++c)
            row << (summary_->item(r, c) ? summary_->item(r, c)->text() : QString());
        cells << row;
    }
    ctx_.printer().preview(platform::report::grid(
        headings, cells, QStringLiteral("Csoportos leltárkönyv gyarapodás összesítés"), QPageLayout::Landscape));
}

} // namespace zentar::registers

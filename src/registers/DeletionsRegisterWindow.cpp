/*
 * Builds the deletions window on GroupRegisterWindow with a discard-list number, a write-off date
 * and import, print and help buttons. An import passes year, quarter, list number and date text to
 * group::importDeletions. It reports each failure kind at the field to correct, then lists the
 * year with the new entry made current. Printing previews the rows the row set holds, without any
 * quarter check.
 */
#include "registers/DeletionsRegisterWindow.h"

#include "db/DateText.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "reports/GroupRegisterReports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zentar::registers {

using platform::makeButton;

DeletionsRegisterWindow::DeletionsRegisterWindow(platform::AppContext& context, QWidget* parent)
    : GroupRegisterWindow(context, group::Register::Deletions, parent)
{
    setObjectName(QStringLiteral("groupDeletionsWindow"));
    setWindowTitle(QStringLiteral("Csoportos Leltárkönyv: törlés"));

    list_ = new QLineEdit(this);
    list_->setObjectName(QStringLiteral("tjegyzek"));
    list_->setMaxLength(8);
    connect(list_, &QLineEdit::returnPressed, this, &DeletionsRegisterWindow::importList);
    date_ = new QLineEdit(db::datetext::display(ctx_.today()), this);
    date_->setObjectName(QStringLiteral("datum"));
    // Eleven characters hold a date written as "2024.03.15.".
    date_->setMaxLength(11);
    date_->setToolTip(QStringLiteral("A selejtezés dátuma, például 2024.03.15."));

    auto* importRow = new QHBoxLayout;
    importRow->addWidget(new QLabel(QStringLiteral("Selejtjegyzék száma:"), this));
    importRow->addWidget(list_);
    importRow->addSpacing(12);
    importRow->addWidget(new QLabel(QStringLiteral("Dátum:"), this));
    importRow->addWidget(date_);

    auto* import = makeButton(QStringLiteral("Import"), QStringLiteral("btnImport"), this);
    connect(import, &QPushButton::clicked, this, &DeletionsRegisterWindow::importList);
    auto* print = makeButton(QStringLiteral(" Nyomtatás"), QStringLiteral("btnPrint"), this);
    connect(print, &QPushButton::clicked, this, &DeletionsRegisterWindow::print);
    auto* help = makeButton(QStringLiteral("Súgó"), QStringLiteral("btnHelp"), this);
    connect(help, &QPushButton::clicked, this, [this] { ctx_.dialogs.information(group::deletionsHelp()); });

    build(importRow,
        { sharedButton(QStringLiteral("Lista"), QStringLiteral("btnList")),
            sharedButton(QStringLiteral("Összesen (lent)"), QStringLiteral("btnSummary")), print,
            sharedButton(QStringLiteral("Új tétel"), QStringLiteral("btnNew")),
            sharedButton(QStringLiteral("Mentés"), QStringLiteral("btnSave")),
            sharedButton(QStringLiteral("Törlés"), QStringLiteral("btnDelete")),
            sharedButton(QStringLiteral(" Kilépés"), QStringLiteral("btnExit")), import, help });
    list_->setFocus();
}

void DeletionsRegisterWindow::importList()
{
    // Asked first because the listing after the import replaces the rows that an unsaved edit is
    // in.
    if (!keepChanges())
        return;
    // A cleared date field is refilled with today, so the import uses today's date instead of
    // failing as a bad date.
    if (date_->text().trimmed().isEmpty())
        date_->setText(db::datetext::display(ctx_.today()));
    group::DeletionImport result;
    try {
        result = group::importDeletions(ctx_.db, year(), quarter(), list_->text(), date_->text());
    } catch (const db::DbError& error) {
        ctx_.dialogs.showDbError(error);
        return;
    }
    switch (result.result) {
    case group::DeletionImport::Result::Empty:
        ctx_.dialogs.warning(result.message);
        list_->setFocus();
        return;
    // The whole date is selected so it can be retyped at once.
    case group::DeletionImport::Result::BadDate:
        ctx_.dialogs.warning(result.message);
        date_->setFocus();
        date_->selectAll();
        return;
    case group::DeletionImport::Result::NoLines:
        ctx_.dialogs.information(result.message);
        return;
    case group::DeletionImport::Result::Imported:
        break;
    }
    // The entry's year column is year(), while its running number was counted in the write-off
    // date's year; showImported looks for that number among year()'s entries.
    showImported(year(), result.entry.value(QStringLiteral("sorszam")).toInt());
    // Ready for the next list: the grid showing the new entry does not keep the cursor.
    list_->setFocus();
    list_->selectAll();
}

void DeletionsRegisterWindow::print()
{
    // Unlike the accessions print, quarter 0 is accepted here, and all rows held by the row set go
    // into the report.
    ctx_.printer().preview(reports::groupregisters::deletions(listedRows()));
}

} // namespace zentar::registers

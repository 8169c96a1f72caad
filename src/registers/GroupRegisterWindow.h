#pragma once

#include "db/RowSet.h"
#include "platform/RowSetGrid.h"
#include "registers/GroupRegisters.h"

#include <QSpinBox>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::registers {

// A number moved by its arrows only ("Év:", "Negyedév:"): the text cannot be typed over.
class ArrowSpinBox : public QSpinBox {
    Q_OBJECT
public:
    ArrowSpinBox(int from, int to, int value, QWidget* parent = nullptr);
};

// The year box (2000 to 9999, the current year) and the quarter box (0 to 4, wrapping, 1) of the
// group registers and the stock balance.
ArrowSpinBox* makeYearBox(int currentYear, QWidget* parent);
ArrowSpinBox* makeQuarterBox(QWidget* parent);
QString quarterHint();

// What the two group registers share: year and quarter, the editable grid of entries ("Lista",
// "Új tétel", "Mentés", "Törlés"), the summary grid below and closing with unsaved changes. The
// accessions and deletions windows add their import and printing.
class GroupRegisterWindow : public QWidget {
    Q_OBJECT
public:
    GroupRegisterWindow(platform::AppContext& context, group::Register reg, QWidget* parent = nullptr);

    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }
    QTableWidget* summaryGrid() const { return summary_; }
    int year() const { return year_->value(); }
    int quarter() const { return quarter_->value(); }

    bool list(); // "Lista"
    void newEntry(); // "Új tétel"
    bool save(); // "Mentés"
    void removeEntry(); // "Törlés"
    void showSummary(); // "Összesítés (lent)" / "Összesen (lent)"
    QList<QVariantMap> listedRows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Asks about an edited entry before it would be thrown away; false: stay with it.
    bool keepChanges();
    // Lists the year's entries and makes the entry of `year` and `number` current.
    void showImported(int year, int number);
    // Builds the window: `importRow` holds the window's own import controls, `buttons` the
    // window's buttons in order (the shared ones are made by makeButton here).
    void build(QHBoxLayout* importRow, const QList<QPushButton*>& buttons);
    QPushButton* sharedButton(const QString& caption, const QString& name);

    platform::AppContext& ctx_;
    group::Register register_;
    db::RowSet rows_;
    platform::RowSetGrid* grid_;
    ArrowSpinBox* year_;
    ArrowSpinBox* quarter_;
    QTableWidget* summary_;
};

} // namespace zentar::registers

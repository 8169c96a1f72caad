#pragma once

#include "acquisition/Invoices.h"
#include "db/RowSet.h"

#include <QWidget>

class QSpinBox;
class QTableWidget;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::acquisition {

// "Dokumentum beszerzések számlanyilvántartása" (child window): the invoices and gifts of one
// calendar year in an editable grid, their totals by document kind, the printed register and
// the register saved as a text file.
class InvoicesWindow : public QWidget {
    Q_OBJECT
public:
    explicit InvoicesWindow(platform::AppContext& context, QWidget* parent = nullptr);

    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }
    QSpinBox* yearField() const { return year_; }
    // The second row of the totals table, as shown.
    QStringList totalsShown() const;

    bool list(); // "Lista"
    void newEntry(); // " Új"
    bool save(); // " Mentés"
    void remove(); // " Törlés"
    void showTotals(); // "Összesen"
    void print(); // "Nyomtatás"
    void saveList(); // "Lista mentése"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks about an edited row before it would be thrown away; false: stay with it.
    bool keepChanges();
    QList<QVariantMap> listedRows() const;

    platform::AppContext& ctx_;
    db::RowSet rows_;
    QSpinBox* year_;
    platform::RowSetGrid* grid_;
    QTableWidget* totals_;
};

} // namespace zentar::acquisition

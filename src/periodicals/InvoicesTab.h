#pragma once

#include "periodicals/Invoices.h"
#include "periodicals/Shared.h"

#include <QWidget>

class QLineEdit;
class QSpinBox;

namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

// "&Kiadás elsz.": the register of periodical invoices of a year, edited in place.
class InvoicesTab : public QWidget {
    Q_OBJECT
public:
    InvoicesTab(Shared& shared, QWidget* parent = nullptr);

    QSpinBox* yearField() const { return year_; }
    QLineEdit* totalField() const { return total_; }
    platform::RowSetGrid* grid() const { return grid_; }
    db::RowSet& rows() { return rows_; }

    // Entering the tab: the invoices of the year listed.
    void activate();
    // Leaving the tab: an invoice being entered is asked about.
    bool settleChanges();
    bool isModified() const;

    void list();
    void newInvoice();
    bool save();
    void remove();
    void showTotal();
    void saveList();

private:
    void yearChanged();

    Shared& shared_;
    Invoices invoices_;
    db::RowSet rows_;
    QSpinBox* year_;
    QLineEdit* total_;
    platform::RowSetGrid* grid_;
    int listedYear_ = 0;
};

} // namespace zentar::periodicals

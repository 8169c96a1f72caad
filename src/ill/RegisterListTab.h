#pragma once

#include "db/RowSet.h"
#include "platform/RowSetGrid.h"

#include <QWidget>

#include <functional>

class QSpinBox;

namespace zentar::platform {
class AppContext;
}

namespace zentar::ill {

// The list tab of both inter-library registers: the entries of a year ("Év:", "Lista"), deleting
// one after the shared confirmation, deleting every entry older than three years, printing the
// list and closing the window.
class RegisterListTab : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString table; // kvkozi1 or kvkozi2
        QList<platform::GridColumn> columns;
        QString deleteOldCaption; // "3 évnél régebbi törlése" / "3 évnél régebbi adatok törlése"
        QString exitCaption; // "Kilépés" / "Kilép"
        QString printTitle;
    };

    RegisterListTab(platform::AppContext& context, Setup setup, QWidget* parent = nullptr);

    // Asked before anything is deleted: false keeps everything (the entry tab's unsaved changes).
    std::function<bool()> canChange;

    int year() const;
    void setYear(int year);
    void list();
    void removeCurrent();
    void deleteOld();
    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }

signals:
    // Entries were deleted: the entry tab reads its entries again.
    void entriesDeleted();
    void exitRequested();

private:
    platform::AppContext& context_;
    Setup setup_;
    db::RowSet rows_;
    QSpinBox* year_;
    platform::RowSetGrid* grid_;
};

} // namespace zentar::ill

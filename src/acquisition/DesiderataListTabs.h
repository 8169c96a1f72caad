#pragma once

#include "acquisition/Desiderata.h"
#include "db/RowSet.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::acquisition {

// "Lista": the current (not archived) entries in an order, their price total, printed, saved as
// a text file, deleted one by one, archived together, and a book taken into the catalogue.
class DesiderataListTab : public QWidget {
    Q_OBJECT
public:
    DesiderataListTab(platform::AppContext& context, QWidget* parent);

    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }
    QString status() const;

    void list(); // " Lista"
    void print(); // "Nyomtatás"
    void saveFile(); // "Lista mentése"
    void remove(); // "Törlés"
    void arrive(); // "Érkeztetés"
    void archive(); // "Lista arhíválása"

private:
    QList<QVariantMap> listed() const;

    platform::AppContext& ctx_;
    db::RowSet rows_;
    QComboBox* order_;
    platform::RowSetGrid* grid_;
    QLabel* status_;
};

// "Arhív": the archived entries, and the whole archive list deleted.
class DesiderataArchiveTab : public QWidget {
    Q_OBJECT
public:
    DesiderataArchiveTab(platform::AppContext& context, QWidget* parent);

    db::RowSet& rows() { return rows_; }

    void list(); // "Lista"
    void deleteAll(); // "Archív lista törlése"

private:
    platform::AppContext& ctx_;
    db::RowSet rows_;
    QComboBox* order_;
    platform::RowSetGrid* grid_;
};

} // namespace zentar::acquisition

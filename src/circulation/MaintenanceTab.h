#pragma once

#include "db/RowSet.h"

#include <QWidget>

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::circulation {

// "Karbantartás": the kinds of visiting groups (latogat2) that the visit form offers and the
// group summary counts by.
class MaintenanceTab : public QWidget {
    Q_OBJECT
public:
    explicit MaintenanceTab(platform::AppContext& context, QWidget* parent = nullptr);

    platform::RowSetGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    platform::AppContext& context_;
    db::RowSet kinds_;
    platform::RowSetGrid* grid_ = nullptr;
};

} // namespace zentar::circulation

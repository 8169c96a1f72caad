#pragma once

#include "oldbooks/OldBookCopies.h"

#include <QGroupBox>

class QComboBox;
class QTableWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::oldbooks {

// The statistics lists of the old-book catalogue: the books counted by year of publication,
// place of publication or language, listed in a grid and printed to the default printer.
class OldBookStatisticsPanel : public QGroupBox {
    Q_OBJECT
public:
    OldBookStatisticsPanel(platform::AppContext& context, QWidget* parent = nullptr);

    QComboBox* choice() const { return choice_; }
    QTableWidget* grid() const { return grid_; }

    // "Lista": fills the grid for the chosen item.
    void list();
    // "Nyomtatás": the listed groups to the default printer (11 point).
    void print();

private:
    platform::AppContext& ctx_;
    QComboBox* choice_;
    QTableWidget* grid_;
    Statistics::By listed_ = Statistics::By::Year;
    QList<QPair<QString, int>> groups_;
};

} // namespace zentar::oldbooks

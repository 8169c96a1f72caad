#pragma once

#include "periodicals/Cardex.h"
#include "periodicals/Shared.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

// "Carde&x": a read-only overview of the issue numbers of one subscription received in a year,
// 25 to a row.
class CardexTab : public QWidget {
    Q_OBJECT
public:
    CardexTab(Shared& shared, QWidget* parent = nullptr);

    QComboBox* yearList() const { return year_; }
    QTableWidget* overview() const { return overview_; }
    db::RowSet& subscriptions() { return subscriptions_; }

    // Entering the tab: the title's years and subscriptions, the overview of the current year.
    void activate();
    // "Cardex lista": the overview of the chosen year and subscription.
    void fillOverview();

private:
    void clearOverview();

    Shared& shared_;
    Cardex cardex_;
    db::RowSet subscriptions_;
    QComboBox* year_;
    QLineEdit* title_;
    platform::RowSetGrid* subscriptionGrid_;
    QTableWidget* overview_;
    bool activating_ = false;
};

} // namespace zentar::periodicals

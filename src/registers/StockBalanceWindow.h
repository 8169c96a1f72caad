#pragma once

#include "db/RowSet.h"
#include "registers/StockBalance.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::registers {

class ArrowSpinBox;

// "Csoportos Leltárkönyv Összesítő" (child window): the stock balance — the closing steps of a
// quarter, of the year and of the stock, the minority collection's stock line, hand entry of
// lines (the opening stock) and the printed balance.
class StockBalanceWindow : public QWidget {
    Q_OBJECT
public:
    explicit StockBalanceWindow(platform::AppContext& context, QWidget* parent = nullptr);

    db::RowSet& rows() { return rows_; }
    platform::RowSetGrid* grid() const { return grid_; }
    QString status() const;
    // The table the grid shows and writes: csoplkvo, or csoplkvossz when the window opens and after "N".
    QString shownTable() const { return table_; }
    int year() const;
    int quarter() const;

    bool list(); // "&Lista"
    void closeQuarter(); // "N.év &zárás"
    void closeYear(); // "&Év összesítés"
    void summariseStock(); // "Állomány összesítés"
    void minorityStock(); // "N"
    void newLine(); // "Ú&j tétel"
    bool save(); // "&Mentés"
    void removeLine(); // "&Törlés"
    void print(); // " &Nyomtat"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool keepChanges();
    bool show(const QString& table, const QString& sql, const db::Params& params);
    // Runs a closing step with its progress in the status line; true when it wrote its lines.
    bool runStep(const std::function<balance::StepResult(const balance::Progress&)>& step);
    void setStatus(const QString& text);

    platform::AppContext& ctx_;
    db::RowSet rows_;
    QString table_;
    platform::RowSetGrid* grid_;
    ArrowSpinBox* year_;
    ArrowSpinBox* quarter_;
    QLabel* status_;
};

} // namespace zentar::registers

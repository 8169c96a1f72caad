#pragma once

#include "db/RowSet.h"
#include "stockcontrol/StockCheck.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::stockcontrol {

// Tab "Állománylista" of "Állomány és hiánylista": the stock of a location, the shortage of a
// check year, the copies found, discard lists made from the shortage, written-off marks and the
// printed shortage list. The check year and the owner are also those of the scanning tab.
class StockListTab : public QWidget {
    Q_OBJECT
public:
    explicit StockListTab(platform::AppContext& context, QWidget* parent = nullptr);

    QString year() const;
    QString owner() const;
    // The check year when it is a four-digit year; otherwise a warning and empty.
    QString checkedYear();
    db::RowSet& rows() { return rows_; }
    QList<QVariantMap> currentRows() const;

    bool stockList(); // "Állománylista"
    bool shortageList(); // "Hiánylista"
    void countFound(); // "Ellenőrizve"
    void makeDiscardList(stockcheck::Mode mode); // "Selejtjegyzék elkészítése" / "folytatása"
    void markWrittenOff(); // "Ellenőrzés"
    void print(); // "Nyomtat"

signals:
    void exitRequested();

private:
    stockcheck::Request request() const;
    bool open(const stockcheck::Statement& statement);
    void showCounters();

    platform::AppContext& ctx_;
    db::RowSet rows_;
    QString printTitle_;
    QComboBox* location_;
    QComboBox* type_;
    QLineEdit* year_;
    QLineEdit* owner_;
    QComboBox* order_;
    QLineEdit* listName_;
    QCheckBox* inHouse_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLabel* shortage_;
    QLabel* value_;
    QLabel* found_;
    platform::RowSetGrid* grid_;
};

} // namespace zentar::stockcontrol

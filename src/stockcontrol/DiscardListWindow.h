#pragma once

#include "db/RowSet.h"
#include "stockcontrol/DiscardList.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zentar::platform {
class AppContext;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::stockcontrol {

// "Selejtjegyzék" (child window): a discard list by its number — items put on it by document
// type and inventory number with a reason, the list edited, printed, saved to text files and
// finally written off; and a search over every list's lines (the discarded stock).
class DiscardListWindow : public QWidget {
    Q_OBJECT
public:
    explicit DiscardListWindow(platform::AppContext& context, QWidget* parent = nullptr);

    db::RowSet& rows() { return rows_; }
    QString openList() const { return list_; }
    QString status() const;
    platform::RowSetGrid* grid() const { return grid_; }

    bool listLines(); // " Lista"
    void findItem(); // "Keresés"
    void addToList(); // "Selejtjegyzékre tesz"
    void removeLine(); // "Törlés a jegyzékről"
    void deleteList(); // "A jegyzék törlése"
    void writeOff(); // "Selejtezés"
    void searchDiscarded(); // "Keresés" of the lower panel
    void saveSearchFile(); // "Mentés fájlba"
    void saveListFile(); // "Jegyzék mentése fájlba"
    void print(); // "Nyomtatás"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks about an edited grid line before it would be thrown away; false: stay with it.
    bool keepChanges();
    QWidget* buildUpperPanel();
    QWidget* buildItemPanel();
    QWidget* buildLowerPanel();
    void showTotals();
    void showFound(const QVariantMap& line, int count);
    void setStatus(const QString& text);
    QList<QVariantMap> currentRows() const;
    QString currentType() const;

    platform::AppContext& ctx_;
    db::RowSet rows_;
    QString list_; // the list open in the grid; empty while none is
    discard::Lookup found_;
    QLineEdit* listNumber_;
    QComboBox* order_;
    QComboBox* type_;
    QLineEdit* letter_;
    QLineEdit* number_;
    QComboBox* reason_;
    QCheckBox* shortage_;
    QPushButton* add_;
    QPushButton* writeOff_;
    QPushButton* close_;
    QPushButton* deleteList_;
    QLineEdit* author_;
    QLineEdit* title_;
    QLineEdit* shelfMark_;
    QLineEdit* price_;
    QLineEdit* count_;
    QLineEdit* location_;
    QLineEdit* volume_;
    QComboBox* searchBy_;
    QLineEdit* searchText_;
    QLabel* total_;
    QLabel* lines_;
    QLabel* status_;
    platform::RowSetGrid* grid_;
};

} // namespace zentar::stockcontrol

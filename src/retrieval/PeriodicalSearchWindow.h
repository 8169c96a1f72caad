#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace zentar::platform {
class AppContext;
}

namespace zentar::retrieval {

class HitModel;

// "Keresés: Időszaki kiadványok": finds periodical titles by one of ten criteria, opens the
// bibliographic description of the one clicked in the card editor, and lists its issues of a
// year ("Lapadatok") and their numbers in the 25-column overview ("Cardex"). It only reads the
// database.
class PeriodicalSearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodicalSearchWindow(platform::AppContext& context, QWidget* parent = nullptr);

    // " Keresé&s" (also Enter in the search field).
    void runSearch();
    // "Bibliográfia": the description of the selected title in a new card editor.
    void showDescription();
    // " &Nyomtatás": the hit list in the print preview.
    void printList();
    // "Lapadatok" → "Lista": the selected title's issues of the year.
    void listIssues();
    // "Cardex" → "Lista": the issue numbers of the year in the overview grid.
    void listCardex();

    int selectedTitleId() const { return selectedId_; }

private:
    QWidget* buildSearchTab();
    QWidget* buildIssuesTab();
    QWidget* buildCardexTab();
    void rowClicked(const QModelIndex& index);
    void clearHits();
    bool titleSelected();

    platform::AppContext& context_;
    QTabWidget* tabs_;
    QLineEdit* text_ = nullptr;
    QComboBox* criterion_ = nullptr;
    QTableView* grid_ = nullptr;
    HitModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* descriptionButton_ = nullptr;
    QPushButton* showButton_ = nullptr;
    QLabel* issuesTitle_ = nullptr;
    QSpinBox* issuesYear_ = nullptr;
    QTableView* issuesGrid_ = nullptr;
    HitModel* issues_ = nullptr;
    QSpinBox* cardexYear_ = nullptr;
    QTableWidget* cardex_ = nullptr;
    int selectedId_ = 0;
};

void openPeriodicalSearchWindow(platform::AppContext& context);

} // namespace zentar::retrieval

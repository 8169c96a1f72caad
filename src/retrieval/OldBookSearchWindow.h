#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zentar::platform {
class AppContext;
}

namespace zentar::retrieval {

class HitModel;

// "Keresés: Régi könyvek": finds old books by one of fifteen criteria and opens the
// bibliographic description of the one clicked in the card editor. It only reads the database.
class OldBookSearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit OldBookSearchWindow(platform::AppContext& context, QWidget* parent = nullptr);

    // " Keresé&s" (also Enter in the search field).
    void runSearch();
    // "&Bibliográfia": the description of the selected record in a new card editor.
    void showDescription();
    // " &Nyomtatás": the hit list in the print preview.
    void printList();
    // " &Lista mentése": the hit list as regikonyv.txt in the working folder.
    void saveList();

    int selectedRecordId() const { return selectedId_; }
    int hitCount() const;

private:
    void rowClicked(const QModelIndex& index);
    void clearHits();

    platform::AppContext& context_;
    QLineEdit* text_;
    QComboBox* criterion_;
    QTableView* grid_;
    HitModel* model_;
    QPushButton* descriptionButton_;
    QPushButton* showButton_;
    QPushButton* picturesButton_;
    int selectedId_ = 0;
};

void openOldBookSearchWindow(platform::AppContext& context);

} // namespace zentar::retrieval

#pragma once

#include "catalogue/RecordTabBase.h"

class QRadioButton;

namespace zentar::catalogue::book {

// "&Bibliográfia" of "Szakdolgozat, disszertáció": the search bar, the record fields of a thesis
// bound to konyv with the "Típus:" choice (which gives the document type of the record, its
// copies and its index rows), and the record operations (new, save with its index, Cutter mark).
class ThesisRecordTab : public RecordTabBase {
    Q_OBJECT
public:
    explicit ThesisRecordTab(BookShared& shared, QWidget* parent = nullptr);

    QRadioButton* thesisChoice() const { return thesis_; }
    QRadioButton* dissertationChoice() const { return dissertation_; }
    // "Szakdolgozat", or "Disszertáció" when the second button is chosen.
    QString chosenType() const;

    bool save() override;
    void reenter() override;
    void runCutter();

    // Where leaving "Kötés:" scrolls the window, so that the lower fields come into view.
    static constexpr int kLowerFieldsPosition = 300;

signals:
    void scrollTo(int position);

private:
    void buildFields(QGridLayout* grid);
    void fillPickers();
    void recordShown() override;
    void newRecordStarted() override;
    void showType(const QString& type);

    QRadioButton* thesis_;
    QRadioButton* dissertation_;
};

} // namespace zentar::catalogue::book

#pragma once

#include "catalogue/RecordTabBase.h"
#include "platform/RowSetGrid.h"

namespace zentar::catalogue::book {

// The record tab of "Hangzó (zenei) dokumentumok  katalogizálása": the search bar, the record
// fields of a sound recording bound to konyv, the record operations (new, save with its index,
// card, duplicate, Cutter mark) and the title-index panel of the record shown.
class SoundRecordTab : public RecordTabBase {
    Q_OBJECT
public:
    explicit SoundRecordTab(BookShared& shared, QWidget* parent = nullptr);

    db::RowSet& titles() { return titles_; }
    platform::RowSetGrid* titleGrid() const { return titleGrid_; }

    bool save() override;
    void reenter() override;
    // " Másolás": a new, unsaved record with the texts of the one shown.
    void duplicate();
    void runCutter();
    void printCard();
    void appendReference();

    static QString messageForEnter() { return QStringLiteral("Ne nyomjon Entert!\nKérem töröljön vissza!"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFields(QGridLayout* grid);
    void fillPickers();
    void recordShown() override;
    void newRecordStarted() override;
    void loadTitles();

    db::RowSet titles_;
    platform::RowSetGrid* titleGrid_ = nullptr;
};

} // namespace zentar::catalogue::book

#pragma once

#include "catalogue/CopiesTabBase.h"
#include "platform/RowSetGrid.h"

namespace zentar::catalogue::book {

// "Példányadatok" of the sound-recording window: the copies of the record with their
// inventory-book lines, and the music-genre list "Zenei műfajok:" (table mufaj).
class SoundCopiesTab : public CopiesTabBase {
    Q_OBJECT
public:
    explicit SoundCopiesTab(BookShared& shared, QWidget* parent = nullptr);

    db::RowSet& genres() { return genres_; }
    platform::RowSetGrid* genreGrid() const { return genreGrid_; }

    void activate() override;
    // Saves the copy shown; a copy without inventory number is refused. A new line is added to
    // the inventory book when there is none under the number (and letter); an existing one stays.
    bool saveCopy() override;
    // Deletes the copy shown after "Biztosan törölni akarja?"; the inventory book is not changed.
    void deleteCopy();

    static QString numberRequiredMessage() { return QStringLiteral("A mentéshez adja meg a leltári számot!"); }
    static QString deleteQuestion() { return QStringLiteral("Biztosan törölni akarja?"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::RowSet genres_;
    platform::RowSetGrid* genreGrid_ = nullptr;
};

} // namespace zentar::catalogue::book

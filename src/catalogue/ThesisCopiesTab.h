#pragma once

#include "catalogue/CopiesTabBase.h"

namespace zentar::catalogue::book {

// "&Példányadatok" of the thesis window: the copies of the thesis, numbered by hand; theses have
// no inventory-book lines.
class ThesisCopiesTab : public CopiesTabBase {
    Q_OBJECT
public:
    explicit ThesisCopiesTab(BookShared& shared, QWidget* parent = nullptr);

    // Saves the copy shown under the record's type: a copy without inventory number is refused,
    // and a number another record's copy (of any type) has is asked about first.
    bool saveCopy() override;
    // Deletes the copy shown after the shared delete confirmation.
    void deleteCopy();

    static QString numberRequiredMessage() { return QStringLiteral("Nincs megadva a leltári szám!"); }
    static QString numberTakenQuestion()
    {
        return QStringLiteral("Ilyen leltári számú könyv már létezik. Folytatja a mentést?");
    }

signals:
    void scrollTop();
};

} // namespace zentar::catalogue::book

#pragma once

#include "ill/EntryWindow.h"

class QLineEdit;

namespace zentar::ill {

// "Könyvtárközi kölcsönzés más könyvtár olvasójának" (child window): our documents lent to another
// library for its reader (table kvkozi1). Tab "Nyilvántartás" walks and edits the entries of the
// working year, "Lista" lists any year and deletes entries.
class LendingWindow : public EntryWindow {
    Q_OBJECT
public:
    explicit LendingWindow(platform::AppContext& context, QWidget* parent = nullptr);
    // The size the window opens at inside the main window.
    QSize sizeHint() const override { return QSize(900, 600); }

    QString workingYear() const { return workingYear_; }

    // Reads the working year's entries again and shows the last one.
    void reopen();
    void newEntry();
    bool save() override;
    // Shows the author and title of the catalogue record whose copy has the typed barcode; only
    // for the document type "Könyv".
    void findDocument();

private:
    QWidget* buildEntryTab();
    void clearDocument();

    QString workingYear_;
    QLineEdit* author_ = nullptr;
    QLineEdit* title_ = nullptr;
};

} // namespace zentar::ill

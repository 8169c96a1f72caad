#pragma once

#include "ill/EntryWindow.h"

class QLineEdit;

namespace zentar::ill {

// "Könyvtárközi kérelem; kapott dokumentum kölcsönzése olvasónak" (child window): documents we
// request from another library for one of our readers (table kvkozi2). Tab "Szerkesztés" walks,
// searches and edits the entries and lends the arrived document to the reader; "Lista" lists
// any year and deletes entries.
class RequestWindow : public EntryWindow {
    Q_OBJECT
public:
    explicit RequestWindow(platform::AppContext& context, QWidget* parent = nullptr);
    // The size the window opens at inside the main window.
    QSize sizeHint() const override { return QSize(1000, 640); }

    // Reads this year's entries again and shows the last one.
    void reopen();
    void newEntry();
    bool save() override;
    void remove();
    // The entries whose title starts with the text in "Cím: "; shows the first.
    void findTitle();
    // Shows the reader with the barcode in "Olvasó vonalkódja: " and fills the loan dates.
    void findReader();
    // Tells the reader by e-mail that the requested document has arrived.
    void sendNotice();

private:
    QWidget* buildEntryTab();
    void clearReader();

    QLineEdit* readerName_ = nullptr;
    QLineEdit* readerAddress_ = nullptr;
    QLineEdit* readerPhone_ = nullptr;
};

} // namespace zentar::ill

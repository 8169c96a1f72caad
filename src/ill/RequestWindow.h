#pragma once

#include "db/RowSet.h"
#include "platform/DataForm.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zentar::platform {
class AppContext;
class RecordNavigator;
} // namespace zentar::platform

namespace zentar::ill {

class RegisterListTab;

// "Könyvtárközi kérelem; kapott dokumentum kölcsönzése olvasónak" (child window): documents we
// request from another library for one of our readers (table kvkozi2). Tab "Szerkesztés" walks,
// searches and edits the entries and lends the arrived document to the reader; "Lista" lists
// any year and deletes entries.
class RequestWindow : public QWidget {
    Q_OBJECT
public:
    explicit RequestWindow(platform::AppContext& context, QWidget* parent = nullptr);
    // The size the window opens at inside the main window.
    QSize sizeHint() const override { return QSize(1000, 640); }

    db::RowSet& rows() { return rows_; }
    platform::DataForm& form() { return form_; }
    QTabWidget* tabs() const { return tabs_; }
    RegisterListTab* listTab() const { return list_; }
    // A new entry is being typed (the row set is inserting): saving gives it its number.
    bool isNewEntry() const { return rows_.state() == db::RowSet::State::Insert; }

    // Reads this year's entries again and shows the last one.
    void reopen();
    void newEntry();
    bool save();
    void remove();
    // The entries whose title starts with the text in "Cím: "; shows the first.
    void findTitle();
    // Shows the reader with the barcode in "Olvasó vonalkódja: " and fills the loan dates.
    void findReader();
    // Tells the reader by e-mail that the requested document has arrived.
    void sendNotice();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildEntryTab();
    bool keepChanges();
    bool hasEntry() const;
    void clearReader();

    platform::AppContext& context_;
    db::RowSet rows_;
    platform::DataForm form_;
    QTabWidget* tabs_ = nullptr;
    RegisterListTab* list_ = nullptr;
    platform::RecordNavigator* navigator_ = nullptr;
    QLineEdit* readerName_ = nullptr;
    QLineEdit* readerAddress_ = nullptr;
    QLineEdit* readerPhone_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace zentar::ill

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

// "Könyvtárközi kölcsönzés más könyvtár olvasójának" (child window): our documents lent to another
// library for its reader (table kvkozi1). Tab "Nyilvántartás" walks and edits the entries of the
// working year, "Lista" lists any year and deletes entries.
class LendingWindow : public QWidget {
    Q_OBJECT
public:
    explicit LendingWindow(platform::AppContext& context, QWidget* parent = nullptr);
    // The size the window opens at inside the main window.
    QSize sizeHint() const override { return QSize(900, 600); }

    db::RowSet& rows() { return rows_; }
    platform::DataForm& form() { return form_; }
    QTabWidget* tabs() const { return tabs_; }
    RegisterListTab* listTab() const { return list_; }
    QString workingYear() const { return workingYear_; }
    // A new entry is being typed (the row set is inserting): saving gives it its number.
    bool isNewEntry() const { return rows_.state() == db::RowSet::State::Insert; }

    // Reads the working year's entries again and shows the last one.
    void reopen();
    void newEntry();
    bool save();
    // Shows the author and title of the catalogue record whose copy has the typed barcode; only
    // for the document type "Könyv".
    void findDocument();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildEntryTab();
    bool keepChanges();
    void clearDocument();

    platform::AppContext& context_;
    db::RowSet rows_;
    platform::DataForm form_;
    QString workingYear_;
    QTabWidget* tabs_ = nullptr;
    RegisterListTab* list_ = nullptr;
    platform::RecordNavigator* navigator_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace zentar::ill

#pragma once

#include "db/RowSet.h"
#include "platform/DataForm.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zentar::platform {
class AppContext;
}

namespace zentar::shell {

// "Könyvtárosok adatai" (modal): the librarians with their codes, passwords and rights.
// The password fields start empty for every librarian shown; saving asks for the password and
// its repetition and stores its hash. The update is keyed on the code as it was read (:old_kod),
// so a librarian's code can be changed.
class LibrariansWindow : public QDialog {
    Q_OBJECT
public:
    explicit LibrariansWindow(platform::AppContext& context, QWidget* parent = nullptr);

    db::RowSet& rows() { return rows_; }
    platform::DataForm& form() { return form_; }

    void search();
    void newLibrarian();
    // False when nothing was written.
    bool save();
    void remove();
    // Leaving "Azonosító*:": a code another librarian already has disables saving.
    void checkCode();

    // Closing (the close box, "Kilépés", logout) asks first about unsaved changes.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks about unsaved changes (the fields and the rights); false when the librarian stays.
    bool mayLeaveRow();
    void setRights(const QString& rights);
    void showRow();
    QString ownCode() const;
    void duplicateCode();

    platform::AppContext& context_;
    db::RowSet rows_;
    platform::DataForm form_;
    std::array<QCheckBox*, 10> rights_{};
    QCheckBox* selectAll_;
    QLineEdit* searchText_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* save_;
    bool showingRights_ = false;
};

} // namespace zentar::shell

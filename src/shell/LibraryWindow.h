#pragma once

#include "db/RowSet.h"

#include <QWidget>

class QCloseEvent;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;

namespace zentar::platform {
class AppContext;
class DataForm;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::shell {

class BackupTab;
class YearEndTab;

// "A könyvtár adatai" (child window): the library's own settings row (konyvtar), departments and
// locations, year-end closing, reminder texts and late fees, library codes, and the backup tab.
class LibraryWindow : public QWidget {
    Q_OBJECT
public:
    enum Tab { Library, DepartmentsLocations, YearEnd, Reminders, LibraryCodes, Backup };

    explicit LibraryWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    db::RowSet& library() { return library_; }
    db::RowSet& departments() { return departments_; }
    db::RowSet& locations() { return locations_; }
    db::RowSet& reminderTexts() { return reminderTexts_; }
    db::RowSet& lateFees() { return lateFees_; }
    db::RowSet& libraryCodes() { return libraryCodes_; }
    platform::DataForm* libraryForm() const { return libraryForm_; }
    YearEndTab* yearEndTab() const { return yearEnd_; }
    BackupTab* backupTab() const { return backup_; }

    // "Mentés" of the first tab: the konyvtar row.
    bool saveLibrary();
    // The adult readers' e-mail addresses into email.txt.
    void exportEmails();
    // The reminder tab: "Szerkeszt" loads the chosen department's texts, "Mentés" saves them.
    void editReminderTexts();
    bool saveReminderTexts();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* libraryTab();
    QWidget* departmentsTab();
    QWidget* remindersTab();
    QWidget* libraryCodesTab();
    void tabChanged(int index);
    void showFeeRule();
    bool refuseWhenInUse(const QString& message);

    platform::AppContext& context_;
    db::RowSet library_;
    db::RowSet departments_;
    db::RowSet locations_;
    db::RowSet reminderTexts_;
    db::RowSet lateFees_;
    db::RowSet libraryCodes_;
    QTabWidget* tabs_ = nullptr;
    platform::DataForm* libraryForm_ = nullptr;
    platform::DataForm* reminderForm_ = nullptr;
    QRadioButton* feePerDay_ = nullptr;
    QRadioButton* feePerReminder_ = nullptr;
    QLabel* emailCount_ = nullptr;
    QComboBox* reminderDepartment_ = nullptr;
    YearEndTab* yearEnd_ = nullptr;
    BackupTab* backup_ = nullptr;
    QList<platform::RowSetGrid*> grids_; // the editable grids, saved or asked about at closing
};

} // namespace zentar::shell

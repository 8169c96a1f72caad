#pragma once

#include "oldbooks/OldBookShared.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QScrollArea;
class QTabWidget;

namespace zentar::oldbooks {

class OldBookRecordTab;
class OldBookCopiesTab;

// "Régi könyvek katalogizálása": an old book's record on "Bibliográfia", its copies, titles,
// pictures and the statistics lists on "Példányadatok".
class OldBookWindow : public QWidget {
    Q_OBJECT
public:
    explicit OldBookWindow(platform::AppContext& context, QWidget* parent = nullptr);
    ~OldBookWindow() override;

    static QString caption() { return QStringLiteral("Régi könyvek katalogizálása"); }

    QTabWidget* tabs() const { return tabs_; }
    OldBookRecordTab* recordTab() const { return recordTab_; }
    OldBookCopiesTab* copiesTab() const { return copiesTab_; }
    db::RowSet& records() { return shared_->records; }
    // The key of the record shown (0 for none or a new, unsaved one).
    int currentRecordId() const { return shared_->recordId(); }
    // Back to "Bibliográfia" (another working window was activated), unless the copies tab holds
    // unsaved changes.
    void returnToRecord();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tabChanged(int index);
    void showKey();

    std::unique_ptr<OldBookShared> shared_;
    QScrollArea* scroll_;
    QTabWidget* tabs_;
    QLineEdit* key_;
    OldBookRecordTab* recordTab_;
    OldBookCopiesTab* copiesTab_;
    int shownTab_ = 0;
    bool switchingBack_ = false;
};

// Opens a new window as a maximised child window of the main window.
OldBookWindow* openOldBookWindow(platform::AppContext& context);

} // namespace zentar::oldbooks

#pragma once

#include "db/RowSet.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zentar::platform {
class AppContext;
class DataForm;
class RowSetGrid;
} // namespace zentar::platform

namespace zentar::acquisition {

class DesiderataListTab;
class DesiderataArchiveTab;

// "Adatfelvitel": one desiderata entry on a form, the search by author or title and the arrows.
class DesiderataEntryTab : public QWidget {
    Q_OBJECT
public:
    DesiderataEntryTab(platform::AppContext& context, QWidget* parent);

    db::RowSet& rows() { return rows_; }
    platform::DataForm& form() { return *form_; }
    bool isNew() const { return isNew_; }

    void newEntry(); // "Új &adat"
    bool save(); // "  &Mentés"
    void remove(); // "&Törlés"
    void search(); // " Keresé&s"
    // The unsaved-changes question before typed data would be thrown away; false: stay.
    bool keepChanges();

private:
    void step(bool forward);
    void shown();

    platform::AppContext& ctx_;
    db::RowSet rows_;
    platform::DataForm* form_;
    QLineEdit* searchText_;
    QComboBox* searchBy_;
    QPushButton* save_;
    bool isNew_ = false;
};

// "Desiderata katalógus, megrendelő jegyzék, megrendelés" (child window): the entry tab, the
// current list (print, save, archive, arrival into the catalogue) and the archive.
class DesiderataWindow : public QWidget {
    Q_OBJECT
public:
    explicit DesiderataWindow(platform::AppContext& context, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }
    DesiderataEntryTab* entryTab() const { return entry_; }
    DesiderataListTab* listTab() const { return list_; }
    DesiderataArchiveTab* archiveTab() const { return archive_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTabWidget* tabs_;
    DesiderataEntryTab* entry_;
    DesiderataListTab* list_;
    DesiderataArchiveTab* archive_;
};

} // namespace zentar::acquisition

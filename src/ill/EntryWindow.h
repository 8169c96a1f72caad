#pragma once

#include "db/RowSet.h"
#include "platform/DataForm.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTabWidget;

namespace zentar::platform {
class AppContext;
class RecordNavigator;
} // namespace zentar::platform

namespace zentar::ill {

class RegisterListTab;

// What the two inter-library registers (kvkozi1, kvkozi2) share: the entries of one year in a row
// set with its data form, numbered within the year, the entry and list tabs, the navigator and
// "Mentés", and the unsaved-changes question before closing.
class EntryWindow : public QWidget {
    Q_OBJECT
public:
    db::RowSet& rows() { return rows_; }
    platform::DataForm& form() { return form_; }
    QTabWidget* tabs() const { return tabs_; }
    RegisterListTab* listTab() const { return list_; }
    // A new entry is being typed (the row set is inserting): saving gives it its number.
    bool isNewEntry() const { return rows_.state() == db::RowSet::State::Insert; }

    virtual bool save() = 0;

protected:
    EntryWindow(platform::AppContext& context, QString table, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    bool keepChanges();
    bool hasEntry() const { return rows_.isEditing() || rows_.currentIndex() >= 0; }
    // Reads the entries of `year` again and shows the last one.
    void openYear(const QString& year);
    // Writes the typed entry: a new one keeps its year (`year` when it has none) and gets the next
    // number within it, every one the
    // logged-in librarian; `beforeWrite` sets what the window adds. False, with the message shown,
    // when a value is refused or the database fails.
    bool writeEntry(const QString& year, const std::function<void()>& beforeWrite = {});

    platform::AppContext& context_;
    db::RowSet rows_;
    platform::DataForm form_;
    const QString table_;
    QTabWidget* tabs_ = nullptr;
    RegisterListTab* list_ = nullptr;
    platform::RecordNavigator* navigator_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace zentar::ill

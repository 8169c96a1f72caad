#pragma once

#include "catalogue/BookShared.h"
#include "catalogue/CopyRules.h"
#include "platform/DataForm.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace zentar::catalogue::book {

// What the copies tabs of the cataloguing windows share: the copies of the record shown (kpld)
// on a data-bound form, the count label, stepping, a new copy carrying over location, loan
// status and owner, the checks and stamps of a copy save, and deleting a copy that is not on loan.
class CopiesTabBase : public QWidget {
    Q_OBJECT
public:
    CopiesTabBase(BookShared& shared, QWidget* parent = nullptr);

    platform::DataForm& form() { return form_; }
    db::RowSet& copies() { return copies_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* saveButton() const { return save_; }

    // The tab becomes active: the record's copies are loaded; a record without copies gets an
    // empty new copy, so typing into the form creates the first one.
    virtual void activate();
    // The copy set closes (the first tab shown again, a new record started).
    virtual void close();
    // A new copy carrying over the location, loan status and owner of the copy shown.
    void newCopy();
    void step(bool forward);
    // "Következő": the next inventory number of the document type among the library's own copies.
    void nextNumber();
    // Saves the copy shown; false when nothing was written.
    virtual bool saveCopy() = 0;

protected:
    // The copy fields named, in the left and right column of a new grid, then the read-only stamp
    // rows ("lszam/lszam2": the inventory number with its second number beside it);
    // `captions` and `hints` replace a field's caption or hint where a window words it otherwise.
    QGridLayout* buildCopyFields(const QStringList& left, const QStringList& right,
        const QHash<QString, QString>& captions = {}, const QHash<QString, QString>& hints = {});
    void showCount();
    void startFirstCopy(const QVariantMap& previous = {});
    // The save: input that does not fit, a missing loan status or another copy's barcode is
    // refused; `ask` may stop it (the window's own questions about the inventory number); then the
    // copy is stamped and written with `alongside` (its inventory-book line) in one transaction.
    bool writeCopy(const std::function<bool(const CopyRules&, int recordId)>& ask,
        const std::function<void(const CopyRules&, const QVariantMap& copy)>& alongside);
    // Deletes the copy shown when it is not on loan and `confirm` agrees; a new copy not yet
    // saved is simply dropped. The inventory book is not changed.
    void removeCopy(const std::function<bool()>& confirm);

    BookShared& shared_;
    db::RowSet copies_;
    platform::DataForm form_;
    QLabel* count_;
    QPushButton* save_ = nullptr;
    QString firstField_ = QStringLiteral("lbetu"); // where the cursor goes in a new copy
    QStringList locations_; // the location picker's list (lhely)
    QStringList owners_; // the owner picker's list (kvtarkod)

private:
    void addCopyField(QGridLayout* grid, int row, int column, const QString& name,
        const QHash<QString, QString>& captions, const QHash<QString, QString>& hints);
};

} // namespace zentar::catalogue::book

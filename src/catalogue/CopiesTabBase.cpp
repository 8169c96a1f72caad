/*
 * Holds the logic shared by the copy tabs of the book window. A row set of kpld rows for the
 * current record (shared_.recordId()) is bound to a data form, and derived tabs lay out the form
 * through buildCopyFields() and pass their own question and side-action callbacks to writeCopy()
 * and removeCopy(). activate() loads the record's copies and starts an unsaved first copy when
 * there are none, while close() reopens the set on a query that returns no rows. The save button
 * is enabled and disabled by these methods, and database errors are shown to the librarian instead
 * of being passed on.
 */
#include "catalogue/CopiesTabBase.h"

#include "catalogue/CodeLists.h"
#include "catalogue/PickerLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zentar::catalogue::book {

namespace {

using platform::Field;

// Format hint given to the gynyt and beszhely fields.
const QString kLotHint = QStringLiteral("Javasolt formátum: 2000/1, 2000/2, stb.");

} // namespace

CopiesTabBase::CopiesTabBase(BookShared& shared, QWidget* parent)
    : QWidget(parent)
    , shared_(shared)
    , copies_(shared.ctx.db, this)
    , form_(copies_, this)
{
    setObjectName(QStringLiteral("copiesTab"));
    setCopyStatements(copies_);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("copyCount"));
    // A failed read is shown and construction goes on, leaving the lists that were not read empty.
    try {
        locations_ = pickers::listOf(shared_.ctx.db, QStringLiteral("lhely"));
        owners_ = pickers::listOf(shared_.ctx.db, QStringLiteral("kvtarkod"));
        shared_.session.ownLibraryCode = readOwnLibraryCode(shared_.ctx.db);
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // An edit enables saving only when the save button exists and the record is already stored (id
    // > 0); this handler never disables it.
    connect(&form_, &platform::DataForm::modifiedChanged, this, [this](bool modified) {
        if (modified && save_ && shared_.recordId() > 0)
            save_->setEnabled(true);
    });
}

void CopiesTabBase::addCopyField(QGridLayout* grid, int row, int column, const QString& name,
    const QHash<QString, QString>& captions, const QHash<QString, QString>& hints)
{
    // Applies the caption and hint given by the derived tab for this name on top of the field's
    // defaults.
    auto field = [&](Field f) {
        if (captions.contains(name))
            f.caption = captions.value(name);
        if (hints.contains(name))
            f.hint(hints.value(name));
        return f;
    };
    // A field with a note or a second editor beside it.
    auto withBeside = [&](QWidget* editor, QWidget* beside, QWidget* label) {
        auto* line = new QHBoxLayout;
        line->addWidget(editor, 2);
        line->addWidget(beside, 1);
        grid->addWidget(label, row, column);
        grid->addLayout(line, row, column + 1);
    };
    if (name == QLatin1String("lszam")) {
        form_.addToGrid(grid, row, column, field(Field::number("lszam", "Leltári szám:")));
    } else if (name == QLatin1String("lszam/lszam2")) {
        QWidget* number = form_.add(field(Field::number("lszam", "Leltári szám:")));
        auto* second = new QWidget(this);
        auto* secondLine = new QHBoxLayout(second);
        secondLine->setContentsMargins(0, 0, 0, 0);
        secondLine->addWidget(new QLabel(QStringLiteral("/"), second));
        secondLine->addWidget(form_.add(Field::number("lszam2", QString())), 1);
        form_.label(QStringLiteral("lszam2"))->hide();
        withBeside(number, second, form_.label(QStringLiteral("lszam")));
    } else if (name == QLatin1String("kotszam")) {
        QWidget* volume = form_.add(field(Field::text("kotszam", "Kötet szám:").max(20)));
        withBeside(volume, new QLabel(QStringLiteral("(csak több kötetes könyveknél!)"), this), form_.label(name));
    } else if (name == QLatin1String("nemz")) {
        QWidget* minority = form_.add(Field::check("nemz", QString()).readonly());
        auto* note = new QLabel(
            QStringLiteral("(Csak akkor jelölje be, ha külön nemzetiségi leltárkönyben vezeti a nyilvántartást!)"),
            this);
        note->setWordWrap(true);
        withBeside(minority, note, new QLabel(QStringLiteral("Nemzetiségi:"), this));
    } else {
        // Built once and shared by every tab; lhely and tulaj stay outside the table because their
        // item lists are read per tab in the constructor.
        static const QHash<QString, Field> plain = {
            { QStringLiteral("lbetu"), Field::text("lbetu", "Leltári betűjelzés:").max(10) },
            { QStringLiteral("vonalkod"), Field::text("vonalkod", "Vonalkód:").max(40) },
            { QStringLiteral("statusz"),
                Field::combo("statusz", "Kölcsönzési státusz:", codes::copyStatuses()).fixedList() },
            { QStringLiteral("rendszam"), Field::text("rendszam", "Rendelési szám:").max(40) },
            { QStringLiteral("uk"), Field::text("uk", "ÚK (új könyvek):").max(20) },
            { QStringLiteral("beszmod"), Field::combo("beszmod", "Besz. mód:", codes::acquisitionModes()).max(40) },
            { QStringLiteral("gynyt"), Field::text("gynyt", "GYNYT:").max(20).hint(kLotHint) },
            { QStringLiteral("beszhely"), Field::text("beszhely", "Beszerzési hely:").max(100).hint(kLotHint) },
            { QStringLiteral("szlaszam"), Field::text("szlaszam", "Számlaszám:").max(40) },
            { QStringLiteral("beszdatum"), Field::text("beszdatum", "Besz. dátum:").max(20) },
            { QStringLiteral("alldatum"), Field::text("alldatum", "Utolsó áll. ell. dátuma:").max(20) },
            { QStringLiteral("megj"), Field::text("megj", "Megjegyzés:").max(500) },
        };
        if (name == QLatin1String("lhely"))
            form_.addToGrid(grid, row, column, field(Field::combo("lhely", "Lelőhely:", locations_).max(60)));
        else if (name == QLatin1String("tulaj"))
            form_.addToGrid(grid, row, column, field(Field::combo("tulaj", "Tulajdonos:", owners_).max(20)));
        else
            form_.addToGrid(grid, row, column, field(plain.value(name)));
    }
}

// Left names fill columns 0 and 1 and right names fill columns 2 and 3, one row each; the stamp
// rows go below the right column, starting at row right.size(), and the editor columns take the
// extra width.
QGridLayout* CopiesTabBase::buildCopyFields(const QStringList& left, const QStringList& right,
    const QHash<QString, QString>& captions, const QHash<QString, QString>& hints)
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < left.size(); ++i)
        addCopyField(grid, i, 0, left.at(i), captions, hints);
    int row = 0;
    for (; row < right.size(); ++row)
        addCopyField(grid, row, 2, right.at(row), captions, hints);
    addStampRows(form_, grid, row);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

void CopiesTabBase::showCount()
{
    count_->setText(countText(copies_.count()));
}

void CopiesTabBase::startFirstCopy(const QVariantMap& previous)
{
    // A new row is appended first, then CopyRules fills it, using `previous` as the source of the
    // values it carries over.
    copies_.append();
    CopyRules(shared_.session).fillNewCopy(copies_, previous);
}

void CopiesTabBase::activate()
{
    const int id = shared_.recordId();
    // A record that is not yet stored has no copies to show.
    if (id <= 0)
        return;
    try {
        copies_.setSelect(QStringLiteral("select * from kpld where id = ? order by sorszam"), { id });
        copies_.open();
        if (copies_.isEmpty())
            startFirstCopy(); // typing into the empty form creates the first copy
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    // The count is refreshed and saving enabled even after a read error.
    showCount();
    if (save_)
        save_->setEnabled(true);
}

void CopiesTabBase::close()
{
    // The condition matches no row, so the set is reopened empty.
    copies_.setSelect(QStringLiteral("select * from kpld where 1 = 0"));
    try {
        copies_.open();
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
    count_->clear();
}

void CopiesTabBase::newCopy()
{
    if (shared_.recordId() <= 0)
        return;
    // What the form shows now (a stored copy or one being typed) is the previous copy.
    QVariantMap previous;
    // The carried columns come from the form, so values typed but not yet saved carry over too.
    for (const QString& column : CopyRules::carriedToNewCopy())
        previous.insert(column, form_.value(column));
    startFirstCopy(previous);
    save_->setEnabled(true);
    form_.focus(firstField_);
}

void CopiesTabBase::nextNumber()
{
    try {
        form_.setValue(QStringLiteral("lszam"), CopyRules(shared_.session).nextInventoryNumber());
    } catch (const db::DbError& e) {
        shared_.ctx.dialogs.showDbError(e);
    }
}

void CopiesTabBase::step(bool forward)
{
    // A new copy still being typed is cancelled before moving, unless the set is empty.
    if (copies_.state() == db::RowSet::State::Insert && !copies_.isEmpty())
        copies_.cancel();
    if (forward)
        copies_.next();
    else
        copies_.previous();
    // Moving to a stored copy leaves saving enabled for any stored record.
    save_->setEnabled(shared_.recordId() > 0);
}

bool CopiesTabBase::writeCopy(const std::function<bool(const CopyRules&, int recordId)>& ask,
    const std::function<void(const CopyRules&, const QVariantMap& copy)>& alongside)
{
    const int recordId = shared_.recordId();
    if (recordId <= 0)
        return false;
    auto& dialogs = shared_.ctx.dialogs;
    // A value that does not fit its column (a scanned ISBN as inventory number) is refused
    // before any question is asked about it.
    if (const QString invalid = form_.invalidInput(); !invalid.isEmpty()) {
        dialogs.warning(invalid);
        return false;
    }
    const CopyRules rules(shared_.session);
    try {
        if (!copies_.isEditing() && copies_.currentIndex() < 0)
            return false;
        // A null key tells saveRefusal() that the copy is new; a stored copy is checked under its
        // sorszam.
        const QVariant key
            = copies_.state() == db::RowSet::State::Insert ? QVariant() : copies_.value(QStringLiteral("sorszam"));
        const QString refusal
            = rules.saveRefusal({ { QStringLiteral("statusz"), form_.value(QStringLiteral("statusz")) },
                                    { QStringLiteral("vonalkod"), form_.value(QStringLiteral("vonalkod")) } },
                key);
        if (!refusal.isEmpty()) {
            dialogs.warning(refusal);
            return false;
        }
        if (!ask(rules, recordId))
            return false;
        QString error;
        if (!form_.writeBack(&error)) {
            dialogs.warning(error);
            return false;
        }
        // Stamped after the form is written back and before the row is applied, so the applied row
        // carries the stamp.
        rules.stamp(copies_, recordId);
        // The caller's side action runs with the row as written, inside the same try, so its
        // database errors are also shown and make the save return false.
        copies_.apply([&](const QVariantMap& copy) { alongside(rules, copy); });
        showCount();
    } catch (const db::DbError& e) {
        dialogs.showDbError(e);
        return false;
    }
    // Reached only on success; each failed path returns with saving still enabled.
    save_->setEnabled(false);
    return true;
}

void CopiesTabBase::removeCopy(const std::function<bool()>& confirm)
{
    // A copy still being typed is dropped without a refusal check or a confirmation.
    if (copies_.state() == db::RowSet::State::Insert) {
        copies_.cancel();
    } else {
        if (copies_.currentIndex() < 0)
            return;
        try {
            // The refusal check comes before the confirmation, so the librarian is not asked about
            // a copy that cannot be removed.
            const QString refusal = CopyRules(shared_.session).deleteRefusal(copies_.rowAt(copies_.currentIndex()));
            if (!refusal.isEmpty()) {
                shared_.ctx.dialogs.warning(refusal);
                return;
            }
        } catch (const db::DbError& e) {
            shared_.ctx.dialogs.showDbError(e);
            return;
        }
        if (!confirm())
            return;
        try {
            copies_.remove(); // the inventory-book line stays
        } catch (const db::DbError& e) {
            shared_.ctx.dialogs.showDbError(e);
            return;
        }
    }
    showCount();
    // Removing the last copy of a stored record leaves a fresh unsaved first copy in the form, as
    // activate() does.
    if (copies_.isEmpty() && shared_.recordId() > 0)
        startFirstCopy();
}

} // namespace zentar::catalogue::book

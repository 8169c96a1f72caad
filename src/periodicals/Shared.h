#pragma once

#include "db/RowSet.h"
#include "periodicals/Records.h"
#include "platform/AppContext.h"
#include "platform/Buttons.h"
#include "platform/DataForm.h"
#include "platform/Pickers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QStringList>

#include <functional>

// What the tabs of the periodicals screen share: the program and the current title.
namespace zentar::platform {
class RowSetGrid;
}

namespace zentar::periodicals {

struct Shared {
    Shared(platform::AppContext& context, QObject* owner)
        : ctx(context)
        , titles(context.db, owner)
    {
    }

    // The key of the title shown; 0 for none or a new, unsaved one.
    int titleId() const
    {
        return titles.state() == db::RowSet::State::Insert ? 0 : titles.value(QStringLiteral("id")).toInt();
    }
    Stamp stamp() const { return { ctx.login.librarianName(), ctx.today() }; }

    platform::AppContext& ctx;
    db::RowSet titles; // the result of the last title search, its current row the title shown
    int subscriptionId = 0; // the subscription chosen on the cardex tabs
};

using platform::makeButton;

inline QString countText(int n)
{
    return QStringLiteral("%1 db").arg(n);
}

// The non-empty texts of the first column of a statement's rows.
inline QStringList listOf(db::Connection& db, const QString& sql)
{
    QStringList out;
    for (const QVariantMap& row : db.rows(sql)) {
        const QString text = row.isEmpty() ? QString() : row.first().toString();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

using platform::refill;

// The read-only stamps "Katalogizálta:" and the caption of the last change.
using platform::addStampRows;

// The save of a data-entry tab: the form written back into its row set, then `store` (the record
// class's save, returning a message when it refused). A refusal or a database error is shown, the
// form stays marked as changed and, for a refusal, `focusOnRefusal` (when given) takes the focus.
// True when stored.
bool saveForm(Shared& shared, platform::DataForm& form, const std::function<QString()>& store,
    const QString& focusOnRefusal = {});

// A tab's save button enabled as soon as a field of a shown or new row changes.
void enableSaveOnChange(platform::DataForm& form, const db::RowSet& rows, QWidget* saveButton);

// "Nyilv. szám:" of the title shown: the letter code and the number, empty for none.
QString registrationText(const Shared& shared);

// A read-only grid of a title's subscriptions (the cardex tabs' headers); `dateCaption` heads the
// retention date.
platform::RowSetGrid* subscriptionGrid(Shared& shared, db::RowSet& rows, const QString& dateCaption, QWidget* parent);

// The lists the screen fills from the reference tables when it opens.
QStringList languageList(db::Connection& db);
QStringList locationList(db::Connection& db);
QStringList supplierList(db::Connection& db);
QStringList periodicalTitleList(db::Connection& db);

} // namespace zentar::periodicals

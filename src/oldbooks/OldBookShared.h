#pragma once

#include "db/RowSet.h"
#include "oldbooks/OldBookRecords.h"
#include "platform/AppContext.h"

#include <QWidget>

// What the two tabs of the old-book window share: the program, who works and when, and the
// records of the last search with the record shown.
namespace zentar::oldbooks {

struct OldBookShared {
    OldBookShared(platform::AppContext& context, QObject* owner)
        : ctx(context)
        , records(context.db, owner)
    {
    }

    // Read when written, so a later login is stamped with the right name.
    Session session() const { return Session { ctx.db, ctx.login.librarianName(), ctx.today() }; }

    // The key of the record shown; 0 for none or a new, unsaved record.
    int recordId() const
    {
        return records.state() == db::RowSet::State::Insert ? 0 : records.value(QStringLiteral("id")).toInt();
    }
    // The record shown as stored (empty for a new one).
    QVariantMap storedRecord() const
    {
        return records.state() != db::RowSet::State::Insert && records.currentIndex() >= 0
            ? records.rowAt(records.currentIndex())
            : QVariantMap();
    }

    platform::AppContext& ctx;
    db::RowSet records;
    // The working window itself: "Kilépés" closes it (inside the main window, window() of a tab
    // would be the main window).
    QWidget* window = nullptr;
};

inline QString countText(int n)
{
    return QStringLiteral("%1 db").arg(n);
}

} // namespace zentar::oldbooks

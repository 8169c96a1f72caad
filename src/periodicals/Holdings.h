#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace zentar::db {
class RowSet;
}

namespace zentar::periodicals {

// The "&Lista" tab's lists: the titles (with issues in a year, the current ones, or all), the
// issues held of a title in a year and the numbers possibly missing among them.
class Holdings {
public:
    explicit Holdings(db::Connection& db)
        : db_(db)
    {
    }

    // The titles with at least one issue in `year` when given; else the current titles (not
    // ceased) when `currentOnly`; else every title. Columns fc, indev, megszun, elofizar, id, in
    // title order.
    void openTitles(db::RowSet& rows, std::optional<int> year, bool currentOnly);
    // The issues of a title in a year (szam, szam1), in order of number.
    void openIssues(db::RowSet& rows, int titleId, int year);

    // The numbers between the first and the last received number that have no issue. Only numbers
    // greater than 0 count; nothing without one.
    static QList<int> gaps(QList<int> received);
    QList<int> gaps(int titleId, int year);

    // The printed list: "<id>.   <title>", each line at most 80 characters.
    static QStringList printLines(const QList<QVariantMap>& titles);
    // The saved list: the title, and "|" with the subscription price as a whole number when it is
    // greater than 0.
    static QStringList fileLines(const QList<QVariantMap>& titles);

    static QString fileName() { return QStringLiteral("periodika.txt"); }
    static QString savedMessage(const QString& path)
    {
        return QStringLiteral("Az adatok a \"%1\" file-ban találhatók!").arg(path);
    }
    static QString badYearMessage(const QString& text)
    {
        return QStringLiteral("Hibás év: \"%1\". Az évet négy számjeggyel írja be (1800 és 9999 között), "
                              "vagy hagyja üresen!")
            .arg(text);
    }
    // A year typed into the list's year field: nothing for an empty field; `ok` false when it is
    // no year.
    static std::optional<int> typedYear(const QString& text, bool* ok);

private:
    db::Connection& db_;
};

} // namespace zentar::periodicals

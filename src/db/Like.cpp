/*
 * Turns typed text into a lower-cased search value, optionally cut to a maximum length, and
 * chooses the SQL condition for it. "like" with the user's own wildcards is used when the text
 * holds % or _; otherwise "starting with", "containing" or "=" is used. Each is compared against
 * the column's lower-cased code-point form with one bound value.
 */
#include "db/Like.h"

namespace zentar::db {

namespace {
// A negative maxLength keeps the whole text: "Kovács" with 3 gives "kov", and with -1 gives
// "kovács".
QString prepared(const QString& text, int maxLength)
{
    QString lowered = text.toLower();
    if (maxLength >= 0)
        lowered.truncate(maxLength);
    return lowered;
}

bool hasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
}
} // namespace

QString likePrefix(const QString& text, int maxLength)
{
    return prepared(text, maxLength) + QLatin1Char('%');
}

QString likeSubstring(const QString& text, int maxLength)
{
    return QLatin1Char('%') + prepared(text, maxLength) + QLatin1Char('%');
}

QString searchForm(const QString& column)
{
    return QStringLiteral("lower(%1) collate UTF8").arg(column);
}

TextMatch matchText(const QString& column, const QString& text, Match match, int maxLength)
{
    const QString lowered = prepared(text, maxLength);
    const QString form = searchForm(column);
    // The wildcard check runs on the cut text, so a % beyond maxLength does not switch the
    // condition to "like".
    if (hasWildcard(lowered)) {
        // Example: "ko_s" gives "ko_s%" for a prefix and "%ko_s%" for a substring, and stays
        // "ko_s" for an exact match.
        QString pattern = lowered;
        if (match != Match::Exact)
            pattern += QLatin1Char('%');
        if (match == Match::Substring)
            pattern.prepend(QLatin1Char('%'));
        return { form + QStringLiteral(" like ?"), pattern };
    }
    switch (match) {
    case Match::Prefix:
        return { form + QStringLiteral(" starting with ?"), lowered };
    case Match::Substring:
        // "containing" under the code-point collation ignores letter case as the lower-cased form
        // does, and saves lower-casing every row of the scan a substring search makes.
        return { QStringLiteral("%1 collate UTF8 containing ?").arg(column), lowered };
    case Match::Exact:
        break;
    }
    return { form + QStringLiteral(" = ?"), lowered };
}

} // namespace zentar::db

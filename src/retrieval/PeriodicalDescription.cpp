/*
 * Builds the card-editor lines of a periodical's bibliographic description. The database overload
 * reads the periodika row and the lowest-id pelofiz row of a title and passes both maps to the map
 * overload. That overload reads columns through text() and appends each non-empty result as an
 * OutputLine in a fixed order, so absent or blank columns leave no empty lines. Editor text goes
 * through editorLines, which adds its label and breaks long text.
 */
#include "retrieval/PeriodicalDescription.h"

#include "catalogue/CardComposer.h"
#include "db/DateText.h"

#include <QDate>

namespace zentar::retrieval::periodical {

namespace {

using catalogue::card::addPart;

// A text of 130 characters stays on one line; from 131 characters it goes to breakAtBlanks.
constexpr int kBreakFrom = 131; // editors of this length or longer are broken
constexpr int kRun = 120; // ... at the first blank after every 120 characters

// A column missing from the map or holding NULL gives an empty string. A QDate is formatted with
// db::datetext::display, and any other value is converted to text and trimmed.
QString text(const QVariantMap& row, const char* column)
{
    const QVariant value = row.value(QLatin1String(column));
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return db::datetext::display(value.toDate());
    return value.toString().trimmed();
}

void addLine(OutputLines& lines, const QString& line)
{
    if (!line.isEmpty())
        lines << OutputLine { line };
}

// Each "#"-separated piece becomes its own trimmed line, and blank pieces are dropped: "a # #b"
// gives "a" and "b".
void addPieces(OutputLines& lines, const QString& field)
{
    for (const QString& piece : field.split(QLatin1Char('#'))) {
        if (!piece.trimmed().isEmpty())
            lines << OutputLine { piece.trimmed() };
    }
}

} // namespace

QStringList editorLines(const QString& editors)
{
    QString joined = editors.trimmed();
    if (joined.isEmpty())
        return {};
    // The replacement comes before the length check, so each "#" counts as four characters. A
    // 128-character text with one "#" becomes 131 characters and is broken.
    joined.replace(QLatin1Char('#'), QStringLiteral(".—  "));
    QStringList lines
        = joined.size() >= kBreakFrom ? catalogue::card::breakAtBlanks(joined, kRun + 1, kRun) : QStringList { joined };
    // The label is added after breaking, so it does not count toward the 131-character limit.
    lines.first().prepend(QStringLiteral("Szerzőségi közl.: "));
    return lines;
}

OutputLines describe(const QVariantMap& title, const QVariantMap& firstSubscription)
{
    OutputLines lines;
    addLine(lines, text(title, "nyilvkod"));
    addLine(lines, text(title, "nyilvszam"));

    for (const char* column : { "elozmeny", "folyt", "pc", "pac", "szerk", "kiado" })
        addLine(lines, text(title, column));
    // The title line starts from fc, and addPart appends subtitle, supplement, corporate body,
    // edition and extent, each with its own separator.
    QString d = text(title, "fc");
    addPart(d, QStringLiteral("  :  "), text(title, "ac"));
    addPart(d, QStringLiteral("  =  "), text(title, "melleklap"));
    addPart(d, QStringLiteral("  /  "), text(title, "testulet"));
    addPart(d, QStringLiteral(". —  "), text(title, "kiadas"));
    addPart(d, QStringLiteral(" —  "), text(title, "ter"));
    addLine(lines, d);
    for (const char* column : { "kiadev", "indev", "megszun" })
        addLine(lines, text(title, column));

    addPieces(lines, text(title, "megj"));
    addLine(lines, text(title, "issn"));
    addLine(lines, text(title, "tszo"));
    addPieces(lines, text(title, "eto"));

    for (const QString& line : editorLines(text(title, "szer")))
        lines << OutputLine { line };

    // A NULL or non-numeric elofizar converts to 0 and gives no price line; only positive prices
    // are printed.
    const double price = title.value(QStringLiteral("elofizar")).toDouble();
    if (price > 0)
        lines << OutputLine { catalogue::card::priceText(price) };
    addLine(lines, text(title, "pnem"));
    addLine(lines, text(title, "per"));

    // Location, status and retention are each followed by two blanks, and the result is trimmed.
    // With an empty subscription map, addLine drops the line.
    QString subscription;
    for (const char* column : { "lhely", "statusz", "megorzes" }) {
        if (!text(firstSubscription, column).isEmpty())
            subscription += text(firstSubscription, column) + QStringLiteral("  ");
    }
    addPart(subscription, QStringLiteral("Megőrzés: "), text(firstSubscription, "orzdatum"));
    addLine(lines, subscription.trimmed());
    return lines;
}

OutputLines describe(db::Connection& db, int titleId)
{
    // An empty result tells the caller that the title no longer exists.
    const QList<QVariantMap> titles = db.rows(QStringLiteral("select * from periodika where id = ?"), { titleId });
    if (titles.isEmpty())
        return {};
    // "first 1" together with "order by id" picks the subscription with the lowest id. With no
    // subscription, describe gets an empty map.
    const QList<QVariantMap> subscriptions
        = db.rows(QStringLiteral("select first 1 * from pelofiz where ujsagid = ? order by id"), { titleId });
    return describe(titles.first(), subscriptions.isEmpty() ? QVariantMap() : subscriptions.first());
}

} // namespace zentar::retrieval::periodical

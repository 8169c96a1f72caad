/*
 * Gives database column names readable Hungarian captions and finds the key columns of a grid.
 * Lookups go through a name table built once on first use; caption lower-cases and trims the name
 * before looking it up and falls back to capitalising it, captions applies caption across a list,
 * and hideKeys hides the columns isKey recognises, matching names to grid columns by position.
 */
#include "platform/ColumnCaptions.h"

#include <QHash>
#include <QTableView>

namespace zentar::platform::columns {

namespace {

const QHash<QString, QString>& known()
{
    // A function-local static, so the table is built once on first call; its keys are all lower
    // case because caption lower-cases before looking up. "cim" and "fc" share the caption "Cím",
    // as do "dokvkod" and "vonalkod".
    static const QHash<QString, QString> captions = {
        { QStringLiteral("cim"), QStringLiteral("Cím") },
        { QStringLiteral("fc"), QStringLiteral("Cím") },
        { QStringLiteral("szerzo"), QStringLiteral("Szerző") },
        { QStringLiteral("datum"), QStringLiteral("Dátum") },
        { QStringLiteral("doktipus"), QStringLiteral("Dok. típus") },
        { QStringLiteral("dokvkod"), QStringLiteral("Vonalkód") },
        { QStringLiteral("vonalkod"), QStringLiteral("Vonalkód") },
        { QStringLiteral("olvkod"), QStringLiteral("Olvasó vonalkódja") },
        { QStringLiteral("nev"), QStringLiteral("Név") },
        { QStringLiteral("allvaros"), QStringLiteral("Város") },
        { QStringLiteral("allcim"), QStringLiteral("Lakcím") },
        { QStringLiteral("szulido"), QStringLiteral("Születési idő") },
        { QStringLiteral("lhely"), QStringLiteral("Lelőhely") },
        { QStringLiteral("lszam"), QStringLiteral("Leltári szám") },
        { QStringLiteral("lbetu"), QStringLiteral("Leltári betűjel") },
        { QStringLiteral("szakj"), QStringLiteral("Szakj.") },
        { QStringLiteral("raktj"), QStringLiteral("Rakt. j.") },
        { QStringLiteral("kiadev"), QStringLiteral("Kiad. év") },
        { QStringLiteral("kiadas"), QStringLiteral("Kiadás") },
        { QStringLiteral("ter"), QStringLiteral("Terjedelem") },
        { QStringLiteral("mt"), QStringLiteral("Előadó") },
        { QStringLiteral("kotszam"), QStringLiteral("Kötet") },
        { QStringLiteral("kotet"), QStringLiteral("Kötet adatok") },
        { QStringLiteral("reszleg"), QStringLiteral("Részleg") },
        { QStringLiteral("statusz"), QStringLiteral("Státusz") },
        { QStringLiteral("megj"), QStringLiteral("Megjegyzés") },
        { QStringLiteral("kvtaros"), QStringLiteral("Kvtáros") },
        { QStringLiteral("lejardatum"), QStringLiteral("Lejár D") },
        { QStringLiteral("kolcsdatum"), QStringLiteral("Kölcs. D") },
        { QStringLiteral("nyilvszam"), QStringLiteral("Nyilv. szám") },
        { QStringLiteral("id"), QStringLiteral("Azonosító") },
        { QStringLiteral("olvid"), QStringLiteral("Olvasó azonosító") },
        { QStringLiteral("konyvid"), QStringLiteral("Rekord azonosító") },
    };
    return captions;
}

} // namespace

QString caption(const QString& column)
{
    // Example: "  LHELY " becomes "lhely", found in the table as "Lelőhely".
    const QString key = column.trimmed().toLower();
    const auto it = known().constFind(key);
    if (it != known().constEnd())
        return it.value();
    // An unknown name keeps the rest lower case: "ISBN" gives "Isbn". An empty or all-blank name
    // stays empty.
    return key.isEmpty() ? key : key.left(1).toUpper() + key.mid(1);
}

QStringList captions(const QStringList& columns)
{
    QStringList out;
    for (const QString& column : columns)
        out << caption(column);
    return out;
}

bool isKey(const QString& column)
{
    const QString key = column.trimmed().toLower();
    // Does not consult the caption table; the three names are matched after the same trimming and
    // lower-casing as caption.
    return key == QLatin1String("id") || key == QLatin1String("olvid") || key == QLatin1String("konyvid");
}

void hideKeys(QTableView* view, const QStringList& columns)
{
    // Position i in `columns` must be the view's column i; columns are only hidden here, never
    // shown again.
    for (int i = 0; i < columns.size(); ++i) {
        if (isKey(columns.at(i)))
            view->setColumnHidden(i, true);
    }
}

} // namespace zentar::platform::columns

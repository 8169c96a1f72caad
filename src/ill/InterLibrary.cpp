/*
 * Shared logic of the two inter-library registers. It supplies the column and choice lists of
 * their forms, numbers entries within a year, deletes old entries, and looks up books, readers and
 * partner libraries. It also builds the monthly statistics document from both registers' rows
 * through platform::report, using amountOf through withAmounts and typeCounts. The database
 * functions run their statements on the given connection; deleteOlderThanThreeYears is the only
 * one that opens its own transaction.
 */
#include "ill/InterLibrary.h"

#include "db/DateText.h"
#include "db/Keys.h"

#include <QMap>
#include <QRegularExpression>

namespace zentar::ill {

// The lending window builds its insert and update statements from this list, so a column left out
// here is never written.
QStringList lendingColumns()
{
    return { QStringLiteral("ev"), QStringLiteral("sorszam"), QStringLiteral("vonalkod"), QStringLiteral("doktipus"),
        QStringLiteral("kvtar"), QStringLiteral("kerdatum"), QStringLiteral("kolcsdatum"), QStringLiteral("lejardatum"),
        QStringLiteral("teljesitve"), QStringLiteral("forma"), QStringLiteral("megj"), QStringLiteral("vissza"),
        QStringLiteral("fizetve"), QStringLiteral("kvtaros") };
}

// Unlike the lending list there is no vonalkod column; instead there are szerzo, cim, olvkod and
// three vissza columns.
QStringList requestColumns()
{
    return { QStringLiteral("ev"), QStringLiteral("sorszam"), QStringLiteral("szerzo"), QStringLiteral("cim"),
        QStringLiteral("olvkod"), QStringLiteral("kvtar"), QStringLiteral("doktipus"), QStringLiteral("kerdatum"),
        QStringLiteral("megjott"), QStringLiteral("kolcsdatum"), QStringLiteral("lejardatum"), QStringLiteral("megj"),
        QStringLiteral("forma"), QStringLiteral("vissza1"), QStringLiteral("vissza2"), QStringLiteral("vissza3"),
        QStringLiteral("fizetve"), QStringLiteral("kvtaros") };
}

QStringList lendingDocumentTypes()
{
    return { QStringLiteral("Könyv"), QStringLiteral("Periodika"), QStringLiteral("AV"), QStringLiteral("Multimédia"),
        QStringLiteral("Zenei mű") };
}

QStringList requestDocumentTypes()
{
    return { QStringLiteral("Könyv"), QStringLiteral("Periodika"), QStringLiteral("AV anyag"),
        QStringLiteral("Multimédia"), QStringLiteral("Zene") };
}

QStringList deliveryForms()
{
    return { QStringLiteral("Eredeti forma"), QStringLiteral("Nyomtatott forma"),
        QStringLiteral("Elektronikus forma") };
}

QString deliveryFormName(const QString& position)
{
    bool ok = false;
    // Example: " 1 " trims and parses to 1, which gives "Nyomtatott forma". "3", "-1" or a text
    // like "Eredeti forma" fail the range or the parse and come back unchanged, so texts stored by
    // the lending register pass through.
    const int at = position.trimmed().toInt(&ok);
    const QStringList forms = deliveryForms();
    return ok && at >= 0 && at < forms.size() ? forms.at(at) : position;
}

QString yearOf(const QDate& date)
{
    // Padding keeps the year four characters wide ("0999"), so text comparisons on ev, such as ev
    // < ?, order like numbers.
    return QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

int nextNumber(db::Connection& db, const QString& table, const QString& year)
{
    // The where clause limits the highest sorszam to rows of `year`, so each year's numbering runs
    // on its own.
    return db::nextKey(db, table, QStringLiteral("sorszam"), QStringLiteral("ev = ?"), { year });
}

int deleteOlderThanThreeYears(db::Connection& db, const QString& table, int currentYear)
{
    // Example: currentYear 2014 gives "2011", and the text comparison then removes years 2010 and
    // earlier.
    const QString limit = QString::number(currentYear - 3).rightJustified(4, QLatin1Char('0'));
    db::Transaction transaction(db);
    // The count and the delete use the same condition and limit inside one transaction; if either
    // throws, commit is never reached.
    const int count = db.scalar(QStringLiteral("select count(*) from %1 where ev < ?").arg(table), { limit }).toInt();
    db.exec(QStringLiteral("delete from %1 where ev < ?").arg(table), { limit });
    transaction.commit();
    return count;
}

QStringList partnerLibraries(db::Connection& db)
{
    QStringList codes;
    // Ordered by code. Blank or whitespace-only codes are skipped, but kept codes are not trimmed.
    for (const QVariantMap& row : db.rows(QStringLiteral("select kvtarkod from kvtarkod order by kvtarkod"))) {
        const QString code = row.value(QStringLiteral("kvtarkod")).toString();
        if (!code.trimmed().isEmpty())
            codes << code;
    }
    return codes;
}

std::optional<Book> bookByBarcode(db::Connection& db, const QString& barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // When several copies carry the barcode, the one with the lowest sorszam is used; author and
    // title come from its joined konyv record, with fc as the title.
    const auto rows = db.rows(QStringLiteral("select first 1 k.szerzo, k.fc from kpld p join konyv k on k.id = p.id "
                                             "where p.vonalkod = ? order by p.sorszam"),
        { code });
    if (rows.isEmpty())
        return std::nullopt;
    return Book { rows.first().value(QStringLiteral("szerzo")).toString(),
        rows.first().value(QStringLiteral("fc")).toString() };
}

QString Reader::address() const
{
    // Example: "Eger" and "Fő u. 1." give "Eger, Fő u. 1."; a blank street gives the town alone,
    // and both blank gives the town text.
    if (street.trimmed().isEmpty())
        return town;
    if (town.trimmed().isEmpty())
        return street;
    return town + QStringLiteral(", ") + street;
}

std::optional<Reader> readerByBarcode(db::Connection& db, const QString& barcode)
{
    const QString code = barcode.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // When several readers share the card, the lowest id is used. Only the e-mail is trimmed,
    // because it becomes the notice's recipient.
    const auto rows = db.rows(
        QStringLiteral("select first 1 nev, allvaros, allcim, tel, email from olvaso where vonalkod = ? order by id"),
        { code });
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantMap& r = rows.first();
    return Reader { r.value(QStringLiteral("nev")).toString(), r.value(QStringLiteral("allvaros")).toString(),
        r.value(QStringLiteral("allcim")).toString(), r.value(QStringLiteral("tel")).toString(),
        r.value(QStringLiteral("email")).toString().trimmed() };
}

ReaderDates datesAfterReaderFound(const ReaderDates& dates, const QDate& today)
{
    ReaderDates out = dates;
    const QString now = db::datetext::display(today);
    // Only one date changes per call. An empty loan date gets today and leaves the return date
    // alone; a filled loan date with an empty return date fills the return date; when both are
    // filled nothing changes.
    if (dates.loan.trimmed().isEmpty())
        out.loan = now;
    else if (dates.returned.trimmed().isEmpty())
        out.returned = now;
    return out;
}

QStringList monthNames()
{
    return { QStringLiteral("Január"), QStringLiteral("Február"), QStringLiteral("Március"), QStringLiteral("Április"),
        QStringLiteral("Május"), QStringLiteral("Június"), QStringLiteral("Július"), QStringLiteral("Augusztus"),
        QStringLiteral("Szeptember"), QStringLiteral("Október"), QStringLiteral("November"),
        QStringLiteral("December") };
}

Period monthPeriod(int year, int month)
{
    const db::DateRange range = db::monthRange(year, month);
    // Both ends become date texts so they compare with the stored kerdatum text; the end is
    // exclusive in the month statements.
    return { db::datetext::compact(range.from), db::datetext::compact(range.until) };
}

YearMonth previousMonth(const QDate& today)
{
    // Only year and month are used, so QDate's clamping of the day (March 31 becomes February 28
    // or 29) does not matter; January 2025 gives December 2024.
    const QDate before = today.addMonths(-1);
    return { before.year(), before.month() };
}

QString lendingMonthStatement()
{
    // Two parameters, the period's start (inclusive) and end (exclusive); rows are ordered by
    // date, then year and number.
    return QStringLiteral("select * from kvkozi1 where kerdatum >= ? and kerdatum < ? order by kerdatum, ev, sorszam");
}

QString requestMonthStatement()
{
    // formanev turns the stored position into its text in SQL, as deliveryFormName does, and
    // passes other values through; the statistics show it as the Forma column.
    return QStringLiteral(
        "select k.*, case k.forma when '0' then 'Eredeti forma' when '1' then 'Nyomtatott forma' "
        "when '2' then 'Elektronikus forma' else k.forma end as formanev "
        "from kvkozi2 k where k.kerdatum >= ? and k.kerdatum < ? order by k.kerdatum, k.ev, k.sorszam");
}

std::optional<double> amountOf(const QString& text)
{
    // Matching is anchored at the start after whitespace is removed: "1 500 Ft" becomes "1500Ft"
    // and gives 1500, "-20" gives -20, and "Ft 1500" matches nothing and gives no value.
    static const QRegularExpression number(QStringLiteral(R"(^-?\d+(?:[.,]\d+)?)"));
    QString plain = text;
    plain.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    const auto match = number.match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(0).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

namespace {

namespace report = platform::report;

// The lines of one month list with their amounts read as numbers, and the summary: the count of
// each document type.
QList<report::Line> typeCounts(const QList<QVariantMap>& rows)
{
    // QMap keeps the types in key order, so the summary lines come out alphabetically; blank types
    // are counted under a placeholder label.
    QMap<QString, int> counts;
    for (const QVariantMap& row : rows) {
        QString type = row.value(QStringLiteral("doktipus")).toString().trimmed();
        if (type.isEmpty())
            type = QStringLiteral("(nincs megadva)");
        ++counts[type];
    }
    QList<report::Line> lines;
    lines << report::Line({ report::Cell(QStringLiteral("Dokumentum típusonként:")) }, report::Font().withBold());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << report::Line({ report::Cell(it.key(), 5, 60),
            report::Cell(QStringLiteral("%1 db").arg(it.value()), 70, 25, Qt::AlignRight) });
    // The total is rows.size(), which equals the sum of the counts because every row lands under
    // exactly one type.
    lines << report::Line({ report::Cell(QStringLiteral("Összesen"), 5, 60),
        report::Cell(QStringLiteral("%1 db").arg(rows.size()), 70, 25, Qt::AlignRight) });
    return lines;
}

QList<QVariantMap> withAmounts(const QList<QVariantMap>& rows)
{
    QList<QVariantMap> out;
    // Each row is copied, so the caller's rows stay unchanged; text with no number gets a null
    // osszeg.
    for (QVariantMap row : rows) {
        const auto amount = amountOf(row.value(QStringLiteral("fizetve")).toString());
        row.insert(QStringLiteral("osszeg"), amount ? QVariant(*amount) : QVariant());
        out << row;
    }
    return out;
}

report::ReportDefinition monthList(
    const QString& heading, const QString& periodCaption, const QString& today, const QString& formColumn)
{
    report::ReportDefinition definition;
    definition.title = QStringLiteral("Könyvtárközi kölcsönzés statisztika");
    definition.pageHeader << report::Line({ report::Cell(QStringLiteral("Statisztika a könyvtárközi kölcsönzésről")),
                                              report::Cell(today, 0, 0, Qt::AlignRight) },
        report::Font().withBold().withSize(11));
    definition.pageHeader << report::Line({ report::Cell(heading + QStringLiteral("   ") + periodCaption),
                                              report::Cell(QStringLiteral("{page}. oldal"), 0, 0, Qt::AlignRight) },
        report::Font().withBold());
    // Each column starts two units after the previous one ends: 0+40 ends at 40 and the next
    // starts at 42, 42+25 ends at 67 and the next starts at 69. Only osszeg is summed.
    definition.columns
        << report::Column(QStringLiteral("doktipus"), QStringLiteral("Dok. típus"), 0, 40)
        << report::Column(QStringLiteral("kerdatum"), QStringLiteral("Dátum"), 42, 25)
        << report::Column(formColumn, QStringLiteral("Forma"), 69, 40)
        << report::Column(QStringLiteral("kvtar"), QStringLiteral("Könyvtár"), 111, 40)
        << report::Column(QStringLiteral("osszeg"), QStringLiteral("Összeg"), 153, 25, Qt::AlignRight).summed();
    definition.sumLabel = QStringLiteral("Összeg összesen:");
    return definition;
}

} // namespace

platform::report::Document statisticsReport(const QString& periodCaption, const QList<QVariantMap>& lent,
    const QList<QVariantMap>& requested, const QString& today)
{
    // The lending register stores the form as text, so its list shows forma directly; the request
    // list shows the formanev computed by its statement.
    report::ReportDefinition first
        = monthList(QStringLiteral("Küldés más könyvtáraknak"), periodCaption, today, QStringLiteral("forma"));
    first.summary = typeCounts(lent);
    report::ReportDefinition second = monthList(
        QStringLiteral("Kérés más könytárakhoz olvasónak"), periodCaption, today, QStringLiteral("formanev"));
    second.summary = typeCounts(requested);

    // The two lists are laid out separately and the request list's pages are appended after the
    // lending list's; everything else in the returned document comes from the first layout.
    report::Document document = report::layout(first, withAmounts(lent));
    const report::Document more = report::layout(second, withAmounts(requested));
    document.pages += more.pages;
    return document;
}

ArrivalNotice arrivalNotice(
    const Reader& reader, const QString& author, const QString& title, const QString& libraryName)
{
    QString work = title.trimmed();
    // The work reads "Author: Title", or the title alone when the author is blank.
    if (!author.trimmed().isEmpty())
        work = author.trimmed() + QStringLiteral(": ") + work;
    QStringList body;
    body << QStringLiteral("Kedves %1!").arg(reader.name.trimmed()) << QString()
         << QStringLiteral("Értesítjük, hogy a könyvtárközi kölcsönzésben kért dokumentum megérkezett:") << work
         << QString() << QStringLiteral("Kérjük, vegye át a könyvtárban.") << QString()
         << QStringLiteral("Üdvözlettel:");
    // The library line appears only when the name is non-blank. The empty QString entries become
    // blank lines once the body is joined with newlines.
    if (!libraryName.trimmed().isEmpty())
        body << libraryName.trimmed();
    // The recipient is the reader's e-mail as given; an empty address is not checked here.
    return { reader.email, QStringLiteral("Megérkezett a kért dokumentum"), body.join(QLatin1Char('\n')) };
}

} // namespace zentar::ill

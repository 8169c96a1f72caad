#include "retrieval/CatalogueQuery.h"

#include "catalogue/CodeLists.h"
#include "db/Like.h"
#include "retrieval/TitleKey.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace zentar::retrieval {

namespace {

constexpr int kPatternLength = 32; // the match patterns, wildcards included
constexpr int kLocationLength = 20; // the location pattern with its "%"

bool everywhere(const QString& location)
{
    return location.isEmpty() || location == kEverywhere;
}

// The comparison of a column with the typed text: its search form (db/Like.h), so the rows are
// those of a plain lower-cased comparison whatever Hungarian letter the text ends in. The text is
// trimmed and cut so that the pattern with its wildcards stays within 32 characters.
void addMatch(QString& where, db::Params& params, const QString& column, const QString& text, MatchType match)
{
    const int wildcards = match == MatchType::Substring ? 2 : match == MatchType::Prefix ? 1 : 0;
    const db::Match kind = match == MatchType::Substring ? db::Match::Substring
        : match == MatchType::Prefix                     ? db::Match::Prefix
                                                         : db::Match::Exact;
    const db::TextMatch m = db::matchText(column, text.trimmed(), kind, kPatternLength - wildcards);
    where += m.sql;
    params << m.value;
}

// The second value: a prefix of the title.
void addSecond(QString& where, db::Params& params, const QString& column, const QString& second)
{
    const db::TextMatch m = db::matchText(column, second, db::Match::Prefix, kPatternLength - 1);
    where += m.sql;
    params << m.value;
}

// The chosen location as a prefix pattern; null under "Mindenhol".
QVariant locationPattern(const QString& location)
{
    return everywhere(location) ? QVariant() : QVariant(location.left(kLocationLength - 1) + QLatin1Char('%'));
}

// The copy-location condition: the chosen location as a prefix; nothing under "Mindenhol", so
// copies without a location are found there too.
void addLocation(QString& where, db::Params& params, const QString& location)
{
    if (everywhere(location))
        return;
    where += QStringLiteral(" and kpld.lhely like ?");
    params << locationPattern(location);
}

// A statement run for each of many keys: `select <columns> from <from> where <key> = <each key>
// <condition>`. The keys go into an execute block as one text, which looks each of them up by
// its index: a list of keys in "in (...)" costs the engine far more, as it compares every row it
// reads with every key in the list (500 keys: 40–90 ms against 4 ms).
struct KeyedSelect {
    QString from; // "kpld join konyv_sorrend r on r.id = kpld.id + 0"
    QString key; // "kpld.id"
    QStringList columns; // selected, each "<table>.<column>" of a table named in `from`
    QStringList types; // their types, "type of column kpld.kotszam"
    QString condition; // " and ...", may compare with ": loc"
    QVariant loc; // bound to "loc" when valid
};

// Calls `onRow` with each row, its key in column 0 and the selected columns after it. Qt rewrites
// ":name" in a statement to a "?" placeholder, so the block's variables are written ": name".
template <typename OnRow>
void selectByKeys(db::Connection& db, const QList<int>& keys, const KeyedSelect& select, OnRow onRow)
{
    // "1,2,3,": the longest text parameter the engine takes from a UTF8 connection is 8,191
    // characters.
    constexpr qsizetype kListLength = 8000;
    QStringList outputs;
    QStringList into;
    for (qsizetype i = 0; i < select.columns.size(); ++i) {
        outputs << QStringLiteral("c%1 %2").arg(i).arg(select.types.at(i));
        into << QStringLiteral("c%1").arg(i);
    }
    const bool withLoc = select.loc.isValid();
    const QString sql
        = QStringLiteral("execute block (ids varchar(8000) character set ascii = ?%1) "
                         "returns (k integer, %2) as "
                         "declare p integer = 1; declare q integer; "
                         "begin while (p <= char_length(ids)) do begin "
                         "q = position(',', ids, p); k = cast(substring(ids from p for q - p) as integer); "
                         "p = q + 1; "
                         "for select %3 from %4 where %5 = : k%6 into %7 do suspend; "
                         "end end")
              .arg(withLoc ? QStringLiteral(", loc varchar(80) = ?") : QString(), outputs.join(QStringLiteral(", ")),
                  select.columns.join(QStringLiteral(", ")), select.from, select.key, select.condition,
                  into.join(QStringLiteral(", ")));
    for (qsizetype at = 0; at < keys.size();) {
        QString list;
        while (at < keys.size() && list.size() + 12 <= kListLength)
            list += QString::number(keys.at(at++)) + QLatin1Char(',');
        db::Params params { list };
        if (withLoc)
            params << select.loc;
        QSqlQuery query = db.exec(sql, params);
        while (query.next())
            onRow(query);
    }
}

bool hasWildcard(const QString& text)
{
    return text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'));
}

// The comparison of a record's stored search text (konyv_kereso, "k": lower-cased already) with
// the typed text: the same rows as addMatch over the record's column. A whole text or a beginning
// without wildcards walks the index on the first 60 characters (the pattern is at most 32).
// The typed text as the stored search texts hold theirs: trimmed, lower-cased, cut so that the
// pattern with its wildcards stays within 32 characters.
QString storedTextForm(const QString& text, MatchType match)
{
    const int wildcards = match == MatchType::Substring ? 2 : match == MatchType::Prefix ? 1 : 0;
    QString lowered = text.trimmed().toLower();
    lowered.truncate(kPatternLength - wildcards);
    return lowered;
}

// A part of an author or title compared with the lower-cased index rows (kszerzo_szoveg,
// kcim_szoveg): "like" with the text's search form between wildcards.
QString indexRowPartPattern(const QString& text)
{
    return QLatin1Char('%') + storedTextForm(text, MatchType::Substring) + QLatin1Char('%');
}

// The comparison of the record's stored search text (konyv_kereso "k", lower-cased) of one field
// with the typed text, record by record: the rows of addStoredTextMatch, the condition written
// for looking up one record's text by its key instead of for finding the texts through an index.
QString storedTextCondition(int field, const QString& text, MatchType match, db::Params& params)
{
    const QString lowered = storedTextForm(text, match);
    params << field;
    if (match == MatchType::Substring || hasWildcard(lowered)) {
        params << (match == MatchType::Substring ? QLatin1Char('%') + lowered + QLatin1Char('%')
                : match == MatchType::Prefix     ? lowered + QLatin1Char('%')
                                                 : lowered);
        return QStringLiteral("k.mezo = ? and k.szoveg like ?");
    }
    params << lowered;
    return match == MatchType::Prefix ? QStringLiteral("k.mezo = ? and k.szoveg starting with ?")
                                      : QStringLiteral("k.mezo = ? and k.szoveg = ?");
}

void addStoredTextMatch(QString& where, db::Params& params, int field, const QString& text, MatchType match)
{
    const QString lowered = storedTextForm(text, match);
    // A part, or any text with wildcards: "like" over the lower-cased texts ("containing" would fold
    // the letter case of every row again).
    if (match == MatchType::Substring || hasWildcard(lowered)) {
        where += storedTextCondition(field, text, match, params);
        return;
    }
    switch (match) {
    case MatchType::Substring:
        return; // above
    case MatchType::Prefix:
        // "+ 0": the index on the beginnings alone, not merged with every row of the column.
        where += QStringLiteral("k.mezo + 0 = ? and substring(k.szoveg from 1 for 60) starting with ?");
        params << field << lowered;
        return;
    case MatchType::Exact:
        where += QStringLiteral("k.mezo + 0 = ? and substring(k.szoveg from 1 for 60) = ? and k.szoveg = ?");
        params << field << lowered << lowered;
        return;
    }
}

QString selectList(const QString& author, const QString& title, const QString& volume1, const QString& volume2,
    const QString& criterionColumn)
{
    return QStringLiteral("select distinct szakj, raktj, %1, %2, %3, %4, kiadev, konyv.sorszam, %5, "
                          "konyv.doktipus, konyv.id, kpld.lhely ")
        .arg(author, title, volume1, volume2, criterionColumn);
}

// The criteria that compare one konyv column: the column and the order of the hits.
struct RecordColumn {
    const char* column;
    const char* order; // empty: unordered
};

RecordColumn recordColumn(Criterion criterion)
{
    switch (criterion) {
    case Criterion::Subject:
        return { "tszo", "tszo, szerzo, fc" };
    case Criterion::Publication:
        return { "kiadas", "kiadas, szerzo, fc" };
    case Criterion::Printer:
        return { "nyomda", "nyomda, szerzo, fc" };
    case Criterion::Udc:
        return { "eto", "eto" };
    case Criterion::Isbn:
        return { "isbn", "" };
    case Criterion::Issn:
        return { "issn", "" };
    case Criterion::Tmt:
        return { "tmt", "tmt, szerzo, fc" };
    case Criterion::Language:
        return { "nyelv", "fc, szerzo" };
    default:
        return { "", "" };
    }
}

} // namespace

QStringList criterionCaptions()
{
    return { QStringLiteral("Szerző, rendező, főszereplő"), QStringLiteral("Cím"), QStringLiteral("Tárgyszó"),
        QStringLiteral("Megjelenés"), QStringLiteral("Kiadási év"), QStringLiteral("Nyomda"), QStringLiteral("ETO"),
        QStringLiteral("ISBN"), QStringLiteral("ISSN"), QStringLiteral("TMT"), QStringLiteral("Nyelv"),
        QStringLiteral("Leltári szám"), QStringLiteral("Vonalkód"), QStringLiteral("Hangoskönyv lista") };
}

QStringList matchTypeCaptions()
{
    return { QStringLiteral("Részlet egyezése"), QStringLiteral("Pontos megfelelés"),
        QStringLiteral("Szó eleji egyezés") };
}

QStringList documentTypeChoices()
{
    namespace dt = catalogue::codes::doktipus;
    return { kAllTypes, dt::Book, dt::Video, dt::Multimedia, dt::Sound };
}

bool takesSecondValue(Criterion criterion)
{
    return criterion == Criterion::Author || criterion == Criterion::Title || criterion == Criterion::Year
        || criterion == Criterion::InventoryNumber;
}

QString checkRequest(const SearchRequest& request)
{
    if (request.criterion != Criterion::InventoryNumber && request.text.size() < 2)
        return QStringLiteral("Kérem adjon meg pontosabb adatot!");
    return {};
}

QString matchPattern(const QString& text, MatchType match)
{
    const QString lowered = text.toLower().trimmed();
    QString pattern;
    switch (match) {
    case MatchType::Substring:
        pattern = QLatin1Char('%') + lowered + QLatin1Char('%');
        break;
    case MatchType::Exact:
        pattern = lowered;
        break;
    case MatchType::Prefix:
        pattern = lowered + QLatin1Char('%');
        break;
    }
    return pattern.left(kPatternLength);
}

Statement searchStatement(const SearchRequest& request, const QString& subjectPattern)
{
    Statement s;
    QString& sql = s.sql;
    db::Params& params = s.params;
    const QString second = request.second.trimmed().isEmpty() ? QString() : request.second;

    switch (request.criterion) {
    case Criterion::Author:
    case Criterion::Title: {
        // One hit per record, volume and location: the matching index rows are grouped with the
        // copies first, and a record found under several of its headings (author and translator
        // "Kovács ...", a heading written in two forms) shows the first of them once, instead of
        // once per heading. Every other column of a hit belongs to the record, and the engine
        // sorts four short columns instead of twelve long ones.
        const bool byAuthor = request.criterion == Criterion::Author;
        const QString table = byAuthor ? QStringLiteral("kszerzo") : QStringLiteral("kcim");
        const QString form = byAuthor ? QStringLiteral("szerzo") : QStringLiteral("cim");
        // "+ 0" keeps the engine from driving the join from the copies: the index rows come first.
        QString inner = QStringLiteral("select %1.id, min(%1.%2) as %2, kpld.kotszam, kpld.lhely from %1 "
                                       "join kpld on kpld.id = %1.id + 0 where ")
                            .arg(table, form);
        addMatch(inner, params, table + QLatin1Char('.') + form, request.text, request.match);
        if (!byAuthor && !second.isEmpty()) {
            inner += QStringLiteral(" and ");
            addSecond(inner, params, QStringLiteral("kcim.cim"), second);
        }
        addLocation(inner, params, request.location);
        inner += QStringLiteral(" group by %1.id, kpld.kotszam, kpld.lhely").arg(table);
        if (byAuthor)
            sql = selectList(QStringLiteral("h.szerzo"), QStringLiteral("fc"), QStringLiteral("h.kotszam"),
                QStringLiteral("kotet"), QStringLiteral("kiadas"));
        else if (second.isEmpty())
            sql = selectList(QStringLiteral("konyv.szerzo"), QStringLiteral("h.cim"), QStringLiteral("h.kotszam"),
                QStringLiteral("kotet"), QStringLiteral("konyv.kiadas"));
        else
            sql = selectList(QStringLiteral("konyv.szerzo"), QStringLiteral("h.cim"), QStringLiteral("fc"),
                QStringLiteral("h.kotszam"), QStringLiteral("konyv.kiadas"));
        sql.replace(QStringLiteral("select distinct "), QStringLiteral("select "));
        sql.replace(QStringLiteral("kpld.lhely"), QStringLiteral("h.lhely"));
        sql += QStringLiteral("from (") + inner + QStringLiteral(") h join konyv on konyv.id = h.id");
        if (byAuthor && !second.isEmpty()) {
            sql += QStringLiteral(" where ");
            addSecond(sql, params, QStringLiteral("fc"), second);
        }
        sql += byAuthor ? QStringLiteral(" order by h.szerzo, fc, kiadas")
                        : QStringLiteral(" order by h.cim, szerzo, kiadas");
        return s;
    }
    case Criterion::Year:
        sql = selectList(QStringLiteral("szerzo"), QStringLiteral("fc"), QStringLiteral("kotszam"),
                  QStringLiteral("kotet"), QStringLiteral("kiadas"))
            + QStringLiteral("from konyv join kpld on kpld.id = konyv.id where ");
        if (request.second.isEmpty()) {
            sql += QStringLiteral("kiadev = ?");
            params << request.text;
        } else {
            sql += QStringLiteral("kiadev >= ? and kiadev <= ?");
            params << request.text << request.second;
        }
        sql += QStringLiteral(" order by szerzo, fc");
        return s;
    case Criterion::InventoryNumber:
    case Criterion::Barcode: {
        const bool byNumber = request.criterion == Criterion::InventoryNumber;
        sql = selectList(QStringLiteral("szerzo"), QStringLiteral("fc"), QStringLiteral("kotszam"),
                  QStringLiteral("kotet"), byNumber ? QStringLiteral("kpld.lszam") : QStringLiteral("kpld.vonalkod"))
            + QStringLiteral("from kpld join konyv on konyv.id = kpld.id where ");
        if (byNumber) {
            // The inventory number is a number: a text that is not one matches no copy.
            bool ok = false;
            const qlonglong number = request.text.trimmed().toLongLong(&ok);
            sql += QStringLiteral("kpld.lszam = ?");
            params << (ok ? QVariant(number) : QVariant(QMetaType::fromType<qlonglong>()));
            addLocation(sql, params, request.location);
        } else {
            sql += QStringLiteral("kpld.vonalkod = ?");
            params << request.text;
        }
        return s;
    }
    case Criterion::AudiobookList:
        sql = QStringLiteral("select distinct szakj, raktj, szerzo, fc, kiadev, ter, mt, konyv.doktipus, konyv.id, "
                             "kpld.lhely from konyv join kpld on kpld.id = konyv.id where tszo = ?");
        params << QStringLiteral("Hangoskönyv");
        addLocation(sql, params, request.location);
        sql += QStringLiteral(" order by szerzo");
        return s;
    default:
        break;
    }

    const RecordColumn rc = recordColumn(request.criterion);
    const QString column = QLatin1String(rc.column);
    sql = selectList(QStringLiteral("szerzo"), QStringLiteral("fc"), QStringLiteral("kotszam"), QStringLiteral("kotet"),
              column)
        + QStringLiteral("from konyv join kpld on kpld.id = konyv.id where ");
    if (request.criterion == Criterion::Udc) {
        // UDC numbers are compared as stored, code point by code point.
        sql += QStringLiteral("eto collate UTF8 like ?");
        params << matchPattern(request.text, request.match);
    } else if (request.criterion == Criterion::Subject && !subjectPattern.isEmpty()) {
        sql += db::searchForm(QStringLiteral("tszo")) + QStringLiteral(" like ?");
        params << subjectPattern;
    } else {
        addMatch(sql, params, column, request.text, request.match);
    }
    addLocation(sql, params, request.location);
    if (*rc.order)
        sql += QStringLiteral(" order by ") + QLatin1String(rc.order);
    return s;
}

Statement synonymStatement(const QString& text)
{
    const db::TextMatch m = db::matchText(QStringLiteral("szinonima"), text, db::Match::Exact);
    return { QStringLiteral("select targyszo from targyszo where ") + m.sql, { m.value } };
}

QString synonymSubjectPattern(const QString& heading)
{
    return QLatin1Char('%') + heading.toLower() + QLatin1Char('%');
}

Statement newestStatement(const QString& documentType, const QString& location)
{
    Statement s;
    s.sql = QStringLiteral("select first 100 szakj, raktj, szerzo, fc, kiadev, konyv.doktipus, konyv.id, kpld.id, "
                           "kpld.lszam, kpld.lhely from kpld join konyv on konyv.id = kpld.id where 1 = 1");
    if (!documentType.isEmpty() && documentType != kAllTypes) {
        s.sql += QStringLiteral(" and konyv.doktipus = ?");
        s.params << documentType;
    }
    if (!everywhere(location)) {
        s.sql += QStringLiteral(" and kpld.lhely = ?");
        s.params << location;
    }
    s.sql += QStringLiteral(" order by kpld.lszam desc");
    return s;
}

QList<GridColumn> searchColumns(Criterion criterion)
{
    static const QStringList criterionCaption = { QStringLiteral("Kiadás"), QStringLiteral("Kiadás"),
        QStringLiteral("Tárgyszó"), QStringLiteral("Kiadás"), QStringLiteral("Kiadás"), QStringLiteral("Nyomda"),
        QStringLiteral("ETO"), QStringLiteral("ISBN"), QStringLiteral("ISSN"), QStringLiteral("TMT"),
        QStringLiteral("Nyelv"), QStringLiteral("Leltári szám"), QStringLiteral("Vonalkód"), QStringLiteral("Kiadás") };
    const int index = int(criterion);
    QList<GridColumn> columns = { { QStringLiteral("Szakj."), 45 }, { QStringLiteral("Rakt. j."), 45 },
        { QStringLiteral("Szerző és szerzőségi adatok"), 170 }, { QStringLiteral("Cím és egyéb címadatok"), 220 },
        { QStringLiteral("Kötet"), 35 }, { QStringLiteral("Kötet adatok"), 100 }, { QStringLiteral("Kiad.év"), 40 },
        { QStringLiteral("Sorozatszám"), 60 }, { criterionCaption.value(index), 145 },
        { QStringLiteral("Dok.típus"), 90 }, { QStringLiteral("Azonosító"), 0 }, { QStringLiteral("Lelőhely"), 0 } };
    if (criterion == Criterion::AudiobookList) {
        // Ten columns: the captions stay by position, some re-captioned; the record key hidden.
        columns = columns.mid(0, 10);
        columns[4] = { QStringLiteral("Kiad.év"), 40 };
        columns[5] = { QStringLiteral("Terjedelem"), 100 };
        columns[6] = { QStringLiteral("Előadó"), 120 };
        columns[7] = { QStringLiteral("Dok.típus"), 0 };
        columns[8] = { QStringLiteral("Azonosító"), 0 };
        columns[9] = { QStringLiteral("Lelőhely"), 90 };
    }
    return columns;
}

QList<GridColumn> newestColumns()
{
    return { { QStringLiteral("Szakj."), 64 }, { QStringLiteral("Rakt. j."), 64 },
        { QStringLiteral("Szerző és szerzőségi adatok"), 190 }, { QStringLiteral("Cím és egyéb címadatok"), 220 },
        { QStringLiteral("Kiad. év"), 90 }, { QStringLiteral("Dok.típus"), 0 }, { QStringLiteral("Azonosító"), 0 },
        { QStringLiteral("Azonosító"), 0 }, { QStringLiteral("Leltári szám"), 64 },
        { QStringLiteral("Lelőhely"), 120 } };
}

// ---------------------------------------------------------------------------------------------
// The hit list of a search: keys here, record columns read when asked for.

class HitPager;

class HitSource {
public:
    enum class From { Record, Id, Volume, Location, Own };
    struct Column {
        QString name;
        From from = From::Record;
    };
    struct Hit {
        int id = 0;
        QVariant volume;
        QVariant location;
        QVariant own; // the matched heading, or the copy's inventory number or barcode
    };

    // `pager` lists the hits after `hits` page by page; none: `hits` are all of them.
    HitSource(db::Connection& db, QList<Column> columns, QList<Hit> hits, std::unique_ptr<HitPager> pager = {})
        : db_(db)
        , columns_(std::move(columns))
        , hits_(std::move(hits))
        , pager_(std::move(pager))
    {
        for (const Column& c : columns_) {
            qsizetype at = -1;
            if (c.from == From::Record) {
                at = recordColumns_.indexOf(c.name);
                if (at < 0) {
                    recordColumns_ << c.name;
                    at = recordColumns_.size() - 1;
                }
            }
            recordIndex_ << int(at);
        }
    }

    ~HitSource();

    int count() const
    {
        while (fetchMore()) { }
        return int(hits_.size());
    }
    int available() const { return int(hits_.size()); }
    bool complete() const { return !pager_; }
    bool fetchMore() const;
    const std::optional<db::DbError>& error() const { return error_; }
    QStringList names() const
    {
        QStringList out;
        for (const Column& c : columns_)
            out << c.name;
        return out;
    }
    // Record columns already read with the hits (the narrow statement selected them).
    void remember(int id, const QStringList& names, const QVariantList& values) const
    {
        QVariantList row;
        for (const QString& name : recordColumns_) {
            const qsizetype at = names.indexOf(name);
            if (at < 0)
                return;
            row << values.at(at);
        }
        records_.insert(id, row);
    }

    QVariant value(int row, int column) const
    {
        while (row >= hits_.size() && fetchMore()) { }
        if (row < 0 || row >= hits_.size() || column < 0 || column >= columns_.size())
            return {};
        const Hit& hit = hits_.at(row);
        switch (columns_.at(column).from) {
        case From::Id:
            return hit.id;
        case From::Volume:
            return hit.volume;
        case From::Location:
            return hit.location;
        case From::Own:
            return hit.own;
        case From::Record:
            break;
        }
        auto found = records_.constFind(hit.id);
        if (found == records_.cend()) {
            load(row);
            found = records_.constFind(hit.id);
            if (found == records_.cend())
                return {};
        }
        return found->value(recordIndex_.at(column));
    }

private:
    static constexpr int kBatch = 200;

    // The records of the hits from `row` on, kBatch rows at a time, with one statement per batch.
    void load(int row) const
    {
        QList<int> ids;
        for (int r = row; r < hits_.size() && ids.size() < kBatch; ++r) {
            const int id = hits_.at(r).id;
            if (!records_.contains(id) && !ids.contains(id))
                ids << id;
        }
        if (ids.isEmpty())
            return;
        KeyedSelect select { QStringLiteral("konyv"), QStringLiteral("konyv.id"), {}, {}, {}, {} };
        for (const QString& name : recordColumns_) {
            select.columns << QStringLiteral("konyv.") + name;
            select.types << QStringLiteral("type of column konyv.") + name;
        }
        try {
            selectByKeys(db_, ids, select, [&](const QSqlQuery& query) {
                QVariantList values;
                values.reserve(recordColumns_.size());
                for (int i = 0; i < recordColumns_.size(); ++i)
                    values << query.value(i + 1);
                records_.insert(query.value(0).toInt(), values);
            });
        } catch (const db::DbError& error) {
            // Asked for while the grid paints: the cells stay empty instead of the view failing.
            qWarning("hit list: %s", qPrintable(error.message()));
        }
        for (int id : ids)
            if (!records_.contains(id))
                records_.insert(id, QVariantList());
    }

    db::Connection& db_;
    QList<Column> columns_;
    mutable QList<Hit> hits_;
    mutable std::unique_ptr<HitPager> pager_;
    mutable std::optional<db::DbError> error_;
    QStringList recordColumns_;
    QList<int> recordIndex_;
    mutable QHash<int, QVariantList> records_;
};

// Lists the further hits of a list that is listed page by page.
class HitPager {
public:
    virtual ~HitPager() = default;
    // Appends the hits of the next page; false when none are left after them.
    virtual bool next(QList<HitSource::Hit>& hits) = 0;
};

HitSource::~HitSource() = default;

bool HitSource::fetchMore() const
{
    if (!pager_)
        return false;
    try {
        if (!pager_->next(hits_))
            pager_.reset();
    } catch (const db::DbError& error) {
        // The hits listed so far stay; the list ends here and says why.
        qWarning("hit list: %s", qPrintable(error.message()));
        error_ = error;
        pager_.reset();
    }
    return pager_ != nullptr;
}

int HitList::count() const
{
    return source ? source->count() : int(rows.size());
}

int HitList::available() const
{
    return source ? source->available() : int(rows.size());
}

bool HitList::complete() const
{
    return !source || source->complete();
}

bool HitList::fetchMore() const
{
    return source && source->fetchMore();
}

std::optional<db::DbError> HitList::error() const
{
    return source ? source->error() : std::nullopt;
}

QVariant HitList::value(int row, const QString& name) const
{
    return value(row, columnIndex(name));
}

QVariant HitList::value(int row, int column) const
{
    if (source)
        return source->value(row, column);
    if (column < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(column);
}

HitList runStatement(db::Connection& db, const Statement& statement)
{
    HitList hits;
    QSqlQuery query = db.exec(statement.sql, statement.params);
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        hits.columns << record.fieldName(i).toLower();
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        hits.rows << row;
    }
    return hits;
}

namespace {

using From = HitSource::From;
using Column = HitSource::Column;

// The narrow statement of a search and what becomes of its rows.
struct Plan {
    // "from ... where ...", the columns are added. The record columns the sort needs come from the
    // table under the alias "r": konyv_sorrend (narrow: the columns hits are ordered by), or konyv
    // where every column is a sort key.
    QString from;
    db::Params params;
    QString idColumn = QStringLiteral("r.id");
    QString volumeColumn = QStringLiteral("kpld.kotszam"); // empty: not part of a hit
    QString ownColumn; // the matched heading or the copy value; empty: none
    bool ownIsHeading = false; // hits of one record, volume and location keep the least heading
    QList<Column> columns; // the hit list's columns
    QList<Column> order; // the sort keys; empty: every column, in order
};

QList<Column> recordColumns(std::initializer_list<const char*> names)
{
    QList<Column> out;
    for (const char* name : names)
        out << Column { QLatin1String(name), From::Record };
    return out;
}

// The twelve columns of the hit grid: the record's, the copy's volume and location, and the
// criterion's column in ninth place.
QList<Column> gridColumns(Column third, Column fourth, Column fifth, Column sixth, Column ninth)
{
    return { { QStringLiteral("szakj"), From::Record }, { QStringLiteral("raktj"), From::Record }, third, fourth, fifth,
        sixth, { QStringLiteral("kiadev"), From::Record }, { QStringLiteral("sorszam"), From::Record }, ninth,
        { QStringLiteral("doktipus"), From::Record }, { QStringLiteral("id"), From::Id },
        { QStringLiteral("lhely"), From::Location } };
}

Column rec(const char* name)
{
    return { QLatin1String(name), From::Record };
}

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A sort key of one value: nulls first (the engine's ascending order), numbers by value, texts
// under the Hungarian collation.
struct Key {
    bool null = true;
    bool number = false;
    double n = 0;
    std::optional<QCollatorSortKey> text;
};

Key keyOf(const QVariant& value, const QCollator& collator)
{
    Key k;
    if (value.isNull() || !value.isValid())
        return k;
    k.null = false;
    if (isNumber(value)) {
        k.number = true;
        k.n = value.toDouble();
    } else {
        k.text = collator.sortKey(comparableText(value));
    }
    return k;
}

int compareKeys(const Key& a, const Key& b)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : a.null ? -1 : 1;
    if (a.number && b.number)
        return a.n < b.n ? -1 : a.n > b.n ? 1 : 0;
    if (a.text && b.text)
        return a.text->compare(*b.text);
    return a.number ? -1 : 1;
}

QCollator hungarianCollator()
{
    QCollator collator(QLocale(QLocale::Hungarian, QLocale::Hungary));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// The key of a hit: record, volume, location and (for copy values) the copy's value, each text as
// the engine compares it; a null differs from every text.
struct HitKey {
    int id = 0;
    QString volume;
    QString location;
    QString own;
    unsigned nulls = 0; // bit 0: volume, 1: location, 2: own

    HitKey(int id, const QVariant& volume, const QVariant& location, const QVariant* own)
        : id(id)
    {
        set(this->volume, volume, 1);
        set(this->location, location, 2);
        if (own)
            set(this->own, *own, 4);
    }
    bool operator==(const HitKey& o) const
    {
        return id == o.id && nulls == o.nulls && volume == o.volume && location == o.location && own == o.own;
    }

private:
    void set(QString& text, const QVariant& value, unsigned bit)
    {
        if (value.isNull())
            nulls |= bit;
        else
            text = comparableText(value);
    }
};

size_t qHash(const HitKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.id, key.volume, key.location, key.own, key.nulls);
}

// The order of the distinct values of one sort column as ranks: equal values (under the
// collation) share a rank, so that sorting the hits compares integers. Each distinct text gets
// one collation key.
class ColumnRanks {
public:
    // The value's index among the distinct values of the column.
    int add(const QVariant& value)
    {
        if (value.isNull() || !value.isValid()) {
            if (nullAt_ < 0)
                nullAt_ = push(value);
            return nullAt_;
        }
        if (isNumber(value)) {
            const double n = value.toDouble();
            const auto found = numbers_.constFind(n);
            return found != numbers_.cend() ? *found : *numbers_.insert(n, push(value));
        }
        const QString text = comparableText(value);
        const auto found = texts_.constFind(text);
        return found != texts_.cend() ? *found : *texts_.insert(text, push(value));
    }

    // The rank of every distinct value, by index.
    std::vector<int> ranks(const QCollator& collator) const
    {
        std::vector<Key> keys;
        keys.reserve(values_.size());
        for (const QVariant& v : values_)
            keys.push_back(keyOf(v, collator));
        std::vector<int> order(values_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return compareKeys(keys[a], keys[b]) < 0; });
        std::vector<int> rank(values_.size());
        int current = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && compareKeys(keys[order[i - 1]], keys[order[i]]) != 0)
                ++current;
            rank[order[i]] = current;
        }
        return rank;
    }

private:
    int push(const QVariant& value)
    {
        values_.push_back(value);
        return int(values_.size()) - 1;
    }

    std::vector<QVariant> values_;
    QHash<QString, int> texts_;
    QHash<double, int> numbers_;
    int nullAt_ = -1;
};

// Runs the narrow statement, removes the duplicate hits and sorts them.
HitList runPlan(db::Connection& db, const Plan& plan)
{
    // The columns of the statement: id, [volume], location, [own], then the record columns the
    // sort needs (or, sorting by every column, all record columns of the list).
    const QList<Column>& order = plan.order.isEmpty() ? plan.columns : plan.order;
    QStringList select { plan.idColumn };
    const int volumeAt = plan.volumeColumn.isEmpty() ? -1 : int(select.size());
    if (volumeAt >= 0)
        select << plan.volumeColumn;
    const int locationAt = int(select.size());
    select << QStringLiteral("kpld.lhely");
    const int ownAt = plan.ownColumn.isEmpty() ? -1 : int(select.size());
    if (ownAt >= 0)
        select << plan.ownColumn;
    const int recordAt = int(select.size());
    QStringList recordNames;
    for (const Column& c : order)
        if (c.from == From::Record && !recordNames.contains(c.name)) {
            recordNames << c.name;
            select << QStringLiteral("r.") + c.name;
        }

    struct Row {
        HitSource::Hit hit;
        QVariantList record; // the values of recordNames
    };
    std::vector<Row> rows;
    QHash<HitKey, qsizetype> seen;
    const QCollator collator = hungarianCollator();
    QSqlQuery query = db.exec(
        QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QLatin1Char(' ') + plan.from, plan.params);
    const bool ownInKey = ownAt >= 0 && !plan.ownIsHeading;
    while (query.next()) {
        Row row;
        row.hit.id = query.value(0).toInt();
        if (volumeAt >= 0)
            row.hit.volume = query.value(volumeAt);
        row.hit.location = query.value(locationAt);
        if (ownAt >= 0)
            row.hit.own = query.value(ownAt);
        HitKey key(row.hit.id, row.hit.volume, row.hit.location, ownInKey ? &row.hit.own : nullptr);
        const auto found = seen.constFind(key);
        if (found != seen.cend()) {
            // One hit per record, volume and location under its least heading.
            QVariant& kept = rows[*found].hit.own;
            if (plan.ownIsHeading && compareKeys(keyOf(row.hit.own, collator), keyOf(kept, collator)) < 0)
                kept = row.hit.own;
            continue;
        }
        row.record.reserve(recordNames.size());
        for (int i = 0; i < recordNames.size(); ++i)
            row.record << query.value(recordAt + i);
        seen.insert(std::move(key), qsizetype(rows.size()));
        rows.push_back(std::move(row));
    }

    // Each hit's sort values as ranks among the distinct values of their column (authors,
    // publishers and headings repeat), then the hits sorted by the ranks.
    const std::size_t width = std::size_t(order.size());
    std::vector<int> ranks(rows.size() * width);
    for (std::size_t c = 0; c < width; ++c) {
        const Column& column = order.at(qsizetype(c));
        const qsizetype recordIndex = column.from == From::Record ? recordNames.indexOf(column.name) : -1;
        ColumnRanks values;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const QVariant* v = nullptr;
            switch (column.from) {
            case From::Record:
                v = &row.record.at(recordIndex);
                break;
            case From::Id: {
                ranks[r * width + c] = values.add(row.hit.id);
                continue;
            }
            case From::Volume:
                v = &row.hit.volume;
                break;
            case From::Location:
                v = &row.hit.location;
                break;
            case From::Own:
                v = &row.hit.own;
                break;
            }
            ranks[r * width + c] = values.add(*v);
        }
        const std::vector<int> rank = values.ranks(collator);
        for (std::size_t r = 0; r < rows.size(); ++r)
            ranks[r * width + c] = rank[std::size_t(ranks[r * width + c])];
    }
    std::vector<std::size_t> sorted(rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(ranks.begin() + std::ptrdiff_t(a * width),
            ranks.begin() + std::ptrdiff_t((a + 1) * width), ranks.begin() + std::ptrdiff_t(b * width),
            ranks.begin() + std::ptrdiff_t((b + 1) * width));
    });

    QList<HitSource::Hit> hits;
    hits.reserve(qsizetype(rows.size()));
    for (std::size_t r : sorted)
        hits << rows[r].hit;
    auto source = std::make_shared<HitSource>(db, plan.columns, std::move(hits));
    // Sorting by every column read the whole records already.
    if (plan.order.isEmpty())
        for (const Row& row : rows)
            source->remember(row.hit.id, recordNames, row.record);
    HitList list;
    list.columns = source->names();
    list.source = std::move(source);
    return list;
}

Plan searchPlan(const SearchRequest& request, const QString& subjectPattern)
{
    Plan plan;
    QString& where = plan.from;
    db::Params& params = plan.params;
    const QString second = request.second.trimmed().isEmpty() ? QString() : request.second;
    const Column own { QString(), From::Own };
    const Column volume { QStringLiteral("kotszam"), From::Volume };

    switch (request.criterion) {
    case Criterion::Author:
    case Criterion::Title: {
        // The matching index rows with their copies; "+ 0" keeps the engine from driving the
        // joins from the copies or the records: the index rows come first.
        const bool byAuthor = request.criterion == Criterion::Author;
        const QString table = byAuthor ? QStringLiteral("kszerzo") : QStringLiteral("kcim");
        const QString form = byAuthor ? QStringLiteral("szerzo") : QStringLiteral("cim");
        plan.idColumn = table + QStringLiteral(".id");
        plan.ownColumn = table + QLatin1Char('.') + form;
        plan.ownIsHeading = true;
        if (request.match == MatchType::Substring) {
            // A part: the lower-cased index rows (kszerzo_szoveg, kcim_szoveg) compared with "like",
            // the same rows as the heading's search form, then the heading itself by its key.
            where = QStringLiteral("from %1_szoveg s join %1 on %1.sorszam = s.sorszam + 0 "
                                   "join kpld on kpld.id = s.id + 0 join konyv_sorrend r on r.id = s.id + 0 "
                                   "where s.szoveg like ?")
                        .arg(table);
            params << indexRowPartPattern(request.text);
        } else {
            where = QStringLiteral(
                "from %1 join kpld on kpld.id = %1.id + 0 join konyv_sorrend r on r.id = %1.id + 0 where ")
                        .arg(table);
            addMatch(where, params, table + QLatin1Char('.') + form, request.text, request.match);
        }
        if (!second.isEmpty()) {
            where += QStringLiteral(" and ");
            addSecond(where, params, byAuthor ? QStringLiteral("r.fc") : QStringLiteral("kcim.cim"), second);
        }
        addLocation(where, params, request.location);
        const Column heading { form, From::Own };
        if (byAuthor) {
            plan.columns = gridColumns(heading, rec("fc"), volume, rec("kotet"), rec("kiadas"));
            plan.order = { heading, rec("fc"), rec("kiadas") };
        } else {
            plan.columns = second.isEmpty() ? gridColumns(rec("szerzo"), heading, volume, rec("kotet"), rec("kiadas"))
                                            : gridColumns(rec("szerzo"), heading, rec("fc"), volume, rec("kiadas"));
            plan.order = { heading, rec("szerzo"), rec("kiadas") };
        }
        return plan;
    }
    case Criterion::Year:
        where = QStringLiteral("from konyv_sorrend r join kpld on kpld.id = r.id + 0 where ");
        if (request.second.isEmpty()) {
            where += QStringLiteral("r.kiadev = ?");
            params << request.text;
        } else {
            where += QStringLiteral("r.kiadev >= ? and r.kiadev <= ?");
            params << request.text << request.second;
        }
        plan.columns = gridColumns(rec("szerzo"), rec("fc"), volume, rec("kotet"), rec("kiadas"));
        plan.order = { rec("szerzo"), rec("fc") };
        return plan;
    case Criterion::InventoryNumber:
    case Criterion::Barcode: {
        const bool byNumber = request.criterion == Criterion::InventoryNumber;
        plan.ownColumn = byNumber ? QStringLiteral("kpld.lszam") : QStringLiteral("kpld.vonalkod");
        where = QStringLiteral("from kpld join konyv r on r.id = kpld.id where ");
        if (byNumber) {
            // The inventory number is a number: a text that is not one matches no copy.
            bool ok = false;
            const qlonglong number = request.text.trimmed().toLongLong(&ok);
            where += QStringLiteral("kpld.lszam = ?");
            params << (ok ? QVariant(number) : QVariant(QMetaType::fromType<qlonglong>()));
            addLocation(where, params, request.location);
        } else {
            where += QStringLiteral("kpld.vonalkod = ?");
            params << request.text;
        }
        plan.columns = gridColumns(rec("szerzo"), rec("fc"), volume, rec("kotet"),
            { byNumber ? QStringLiteral("lszam") : QStringLiteral("vonalkod"), From::Own });
        return plan; // no order of its own: every column in turn
    }
    case Criterion::AudiobookList:
        // The subject texts that are the heading lower-cased lead to the records, whose heading
        // must then be it exactly.
        plan.volumeColumn.clear();
        where = QStringLiteral("from konyv_kereso k join kpld on kpld.id = k.id + 0 "
                               "join konyv_sorrend r on r.id = k.id + 0 where k.mezo + 0 = ? "
                               "and substring(k.szoveg from 1 for 60) = ? and r.tszo = ?");
        params << int(Criterion::Subject) << QStringLiteral("Hangoskönyv").toLower() << QStringLiteral("Hangoskönyv");
        addLocation(where, params, request.location);
        plan.columns = recordColumns({ "szakj", "raktj", "szerzo", "fc", "kiadev", "ter", "mt", "doktipus" });
        plan.columns << Column { QStringLiteral("id"), From::Id } << Column { QStringLiteral("lhely"), From::Location };
        plan.order = { rec("szerzo") };
        return plan;
    default:
        break;
    }

    const RecordColumn rc = recordColumn(request.criterion);
    const QString column = QLatin1String(rc.column);
    const bool byNumber = request.criterion == Criterion::Isbn || request.criterion == Criterion::Issn;
    if (byNumber && request.match != MatchType::Substring && !hasWildcard(request.text)) {
        // An ISBN or ISSN whole or by its beginning: the index on the record's search form.
        where = QStringLiteral("from konyv r join kpld on kpld.id = r.id + 0 where ");
        addMatch(where, params, QStringLiteral("r.") + column, request.text, request.match);
    } else if (byNumber && !hasWildcard(request.text) && !request.text.trimmed().isEmpty()) {
        // An ISBN or ISSN by a part: the endings of the numbers that begin with it.
        where = QStringLiteral("from konyv_szam_vege v join kpld on kpld.id = v.id + 0 "
                               "join konyv r on r.id = v.id + 0 where v.mezo = ? and v.vege starting with ?");
        params << int(request.criterion) << storedTextForm(request.text, MatchType::Substring);
    } else {
        // The record's search text (konyv_kereso) first, then its copies and the record's sort
        // columns (ISBN and ISSN hits have no order of their own: every column is a key).
        where = QStringLiteral("from konyv_kereso k join kpld on kpld.id = k.id + 0 "
                               "join %1 r on r.id = k.id + 0 where ")
                    .arg(byNumber ? QStringLiteral("konyv") : QStringLiteral("konyv_sorrend"));
        if (request.criterion == Criterion::Udc) {
            // UDC numbers are compared as stored, code point by code point.
            where += QStringLiteral("k.mezo = ? and k.szoveg like ?");
            params << int(request.criterion) << matchPattern(request.text, request.match);
        } else if (request.criterion == Criterion::Subject && !subjectPattern.isEmpty()) {
            where += QStringLiteral("k.mezo = ? and k.szoveg like ?");
            params << int(request.criterion) << subjectPattern;
        } else {
            addStoredTextMatch(where, params, int(request.criterion), request.text, request.match);
        }
    }
    addLocation(where, params, request.location);
    plan.columns = gridColumns(rec("szerzo"), rec("fc"), volume, rec("kotet"), { column, From::Record });
    for (const QString& name : QString::fromLatin1(rc.order).split(QStringLiteral(", "), Qt::SkipEmptyParts))
        plan.order << Column { name, From::Record };
    return plan;
}

ListPaging& currentListPaging()
{
    static ListPaging paging;
    return paging;
}

// A hit with the values that order it among hits whose earlier sort values are equal.
struct OrderedHit {
    HitSource::Hit hit;
    std::vector<Key> order;
};

// Appends a group of hits sorted by their values (stable: equal ones keep their order).
void appendInOrder(std::vector<OrderedHit>& group, QList<HitSource::Hit>& hits)
{
    std::stable_sort(group.begin(), group.end(), [](const OrderedHit& a, const OrderedHit& b) {
        for (std::size_t k = 0; k < a.order.size(); ++k)
            if (const int by = compareKeys(a.order[k], b.order[k]); by != 0)
                return by < 0;
        return false;
    });
    for (OrderedHit& h : group)
        hits << std::move(h.hit);
}

// The hit list of a request listed by `pager`: its first pages until it holds `screenful` hits (or
// every hit), the rest as the list is asked for them.
HitList pagedList(db::Connection& db, const SearchRequest& request, std::unique_ptr<HitPager> pager, int screenful)
{
    QList<HitSource::Hit> hits;
    bool more = true;
    while (more && hits.size() < screenful)
        more = pager->next(hits);
    if (!more)
        pager.reset();
    auto source = std::make_shared<HitSource>(db, searchPlan(request, {}).columns, std::move(hits), std::move(pager));
    HitList list;
    list.columns = source->names();
    list.source = std::move(source);
    return list;
}

// The hits of a language search in the order of the titles, then the authors, page by page:
// each page reads the next records by the title key's index (konyv_sorrend.fc_kulcs) and, with
// each of them, its language text and its copies. Records whose keys are equal (equal titles, or
// titles alike over the key's whole length) are ordered here by their titles and authors, so a
// page ends before the last key it read, which the next page reads again; a key shared by more
// records than a page holds is read whole.
class TitlePager final : public HitPager {
public:
    TitlePager(db::Connection& db, const SearchRequest& request, const ListPaging& paging)
        : db_(db)
        , paging_(paging)
    {
        match_ = storedTextCondition(int(Criterion::Language), request.text, request.match, matchParams_);
        addLocation(location_, locationParams_, request.location);
    }

    bool next(QList<HitSource::Hit>& hits) override
    {
        const int records = std::max(1, started_ ? paging_.page : paging_.firstPage);
        started_ = true;
        std::vector<Row> rows = read(inclusive_ ? QStringLiteral(">=") : QStringLiteral(">"), records);
        QSet<int> ids;
        for (const Row& row : rows)
            ids.insert(row.id);
        if (ids.size() < records) {
            append(rows, rows.size(), hits);
            return false;
        }
        const QString last = rows.back().key;
        std::size_t end = rows.size();
        while (end > 0 && rows[end - 1].key == last)
            --end;
        from_ = last;
        if (end == 0) {
            rows = read(QStringLiteral("="), 0);
            append(rows, rows.size(), hits);
            inclusive_ = false;
        } else {
            append(rows, end, hits);
            inclusive_ = true;
        }
        return true;
    }

private:
    struct Row {
        QString key;
        int id = 0;
        QVariant title;
        QVariant author;
        bool copy = false; // false: the record does not match, or has no copy (at the location)
        QVariant volume;
        QVariant location;
    };

    // The records whose keys compare with from_ by `op`, the first `records` of them in key order
    // (0: all), each with its matching copies; sorted by key.
    std::vector<Row> read(const QString& op, int records)
    {
        db::Params params;
        if (records > 0)
            params << records;
        params << from_;
        params += matchParams_;
        params += locationParams_;
        const QString sql
            = QStringLiteral("select r.fc_kulcs, r.id, r.fc, r.szerzo, kpld.id, kpld.kotszam, kpld.lhely from "
                             "(select %1 id, fc_kulcs, fc, szerzo from konyv_sorrend where fc_kulcs %2 ?%3) r "
                             "left join konyv_kereso k on k.id = r.id + 0 and %4 "
                             "left join kpld on kpld.id = k.id + 0%5")
                  .arg(records > 0 ? QStringLiteral("first ?") : QString(), op,
                      records > 0 ? QStringLiteral(" order by fc_kulcs") : QString(), match_, location_);
        std::vector<Row> rows;
        QSqlQuery query = db_.exec(sql, params);
        while (query.next()) {
            Row row;
            row.key = query.value(0).toString();
            row.id = query.value(1).toInt();
            row.title = query.value(2);
            row.author = query.value(3);
            row.copy = !query.value(4).isNull();
            row.volume = query.value(5);
            row.location = query.value(6);
            rows.push_back(std::move(row));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
        return rows;
    }

    // The hits of rows [0, end), key by key: duplicates removed, ordered by title and author.
    void append(const std::vector<Row>& rows, std::size_t end, QList<HitSource::Hit>& hits) const
    {
        for (std::size_t from = 0; from < end;) {
            std::size_t to = from;
            while (to < end && rows[to].key == rows[from].key)
                ++to;
            std::vector<OrderedHit> group;
            QSet<HitKey> seen;
            for (std::size_t i = from; i < to; ++i) {
                const Row& row = rows[i];
                if (!row.copy)
                    continue;
                HitKey key(row.id, row.volume, row.location, nullptr);
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                group.push_back({ HitSource::Hit { row.id, row.volume, row.location, {} },
                    { keyOf(row.title, collator_), keyOf(row.author, collator_) } });
            }
            appendInOrder(group, hits);
            from = to;
        }
    }

    db::Connection& db_;
    const ListPaging paging_;
    const QCollator collator_ = hungarianCollator();
    QString match_;
    db::Params matchParams_;
    QString location_;
    db::Params locationParams_;
    QString from_ = QStringLiteral(""); // every key: the keys are never null once written
    bool inclusive_ = true;
    bool started_ = false;
};

// A language search listed page by page when it matches many records (ListPaging); nothing when
// it matches few (the ordinary search is quicker then) or when titles without keys remain.
std::optional<HitList> pagedLanguageSearch(db::Connection& db, const SearchRequest& request)
{
    const ListPaging paging = currentListPaging();
    db::Params params { paging.fromRecords };
    const QString match = storedTextCondition(int(Criterion::Language), request.text, request.match, params);
    const int matching
        = db.scalar(
                QStringLiteral("select count(*) from (select first ? k.id from konyv_kereso k where %1)").arg(match),
                params)
              .toInt();
    if (matching < paging.fromRecords)
        return std::nullopt;
    try {
        fillTitleKeys(db);
    } catch (const db::DbError& error) {
        // Another workstation writing the same keys: this search goes the ordinary way.
        qWarning("title keys: %s", qPrintable(error.message()));
        return std::nullopt;
    }
    if (db.scalar(QStringLiteral("select first 1 1 from konyv_sorrend where fc_kulcs is null")).isValid())
        return std::nullopt;
    return pagedList(db, request, std::make_unique<TitlePager>(db, request, paging), 1);
}

// A part search listed page by page in the order of its hits, so that the first screen does not
// wait for every copy and sort value of thousands of matching rows. The first statement reads only
// the matching rows (candidates) with the sort values it can give cheaply: an author or title part
// the index row's heading, a part of a record's field every sort value of the record. They are
// ranked here; each page then reads the copies of its records (at the location) and any further
// sort values (from konyv_sorrend), each record looked up by its key. Candidates of one rank are
// ordered by the further values within their page, so a page never splits them. Going up the
// ranks, the first row of a record, volume and location is the one under its least heading; later
// ones are left out, as the one-statement search removes them.
class RankedPager final : public HitPager {
public:
    struct Candidate {
        int id = 0;
        QVariant own; // the matched heading (an author or title part)
        int rank = 0; // its place in the order of the sort values the first statement gave
    };

    // `rest`: the further sort columns of konyv_sorrend; `locationPattern`: the copies' location
    // (null: everywhere).
    RankedPager(db::Connection& db, std::vector<Candidate> candidates, QStringList rest, QVariant locationPattern,
        const ListPaging& paging)
        : db_(db)
        , candidates_(std::move(candidates))
        , rest_(std::move(rest))
        , locationPattern_(std::move(locationPattern))
        , paging_(paging)
    {
    }

    bool next(QList<HitSource::Hit>& hits) override
    {
        // First pages until a screenful of hits (few of the headings may have copies at the
        // location), then whole pages.
        const std::size_t size
            = std::size_t(std::max(1, hits.size() < paging_.screenful ? paging_.firstPage : paging_.page));
        const std::size_t from = pos_;
        std::size_t end = std::min(candidates_.size(), from + size);
        while (end < candidates_.size() && candidates_[end].rank == candidates_[end - 1].rank)
            ++end;
        const QHash<int, Record> records = read(from, end);
        for (std::size_t first = from; first < end;) {
            std::size_t groupEnd = first;
            while (groupEnd < end && candidates_[groupEnd].rank == candidates_[first].rank)
                ++groupEnd;
            std::vector<OrderedHit> group;
            for (std::size_t i = first; i < groupEnd; ++i) {
                const Candidate& c = candidates_[i];
                const auto record = records.constFind(c.id);
                if (record == records.cend())
                    continue; // no copy (at the location)
                for (const Copy& copy : record->copies) {
                    HitKey key(c.id, copy.volume, copy.location, nullptr);
                    if (seen_.contains(key))
                        continue;
                    seen_.insert(std::move(key));
                    group.push_back({ HitSource::Hit { c.id, copy.volume, copy.location, c.own }, record->rest });
                }
            }
            appendInOrder(group, hits);
            first = groupEnd;
        }
        pos_ = end;
        return pos_ < candidates_.size();
    }

private:
    struct Copy {
        QVariant volume;
        QVariant location;
    };
    struct Record {
        std::vector<Key> rest;
        std::vector<Copy> copies;
    };

    // The copies and sort values of the records of candidates [from, end).
    QHash<int, Record> read(std::size_t from, std::size_t end)
    {
        QList<int> ids;
        QSet<int> listed;
        for (std::size_t i = from; i < end; ++i)
            if (!listed.contains(candidates_[i].id)) {
                listed.insert(candidates_[i].id);
                ids << candidates_[i].id;
            }
        KeyedSelect select { QStringLiteral("kpld"), QStringLiteral("kpld.id"),
            { QStringLiteral("kpld.kotszam"), QStringLiteral("kpld.lhely") },
            { QStringLiteral("type of column kpld.kotszam"), QStringLiteral("type of column kpld.lhely") }, {},
            locationPattern_ };
        if (!rest_.isEmpty())
            select.from += QStringLiteral(" join konyv_sorrend r on r.id = kpld.id + 0");
        for (const QString& c : rest_) {
            select.columns << QStringLiteral("r.") + c;
            select.types << QStringLiteral("type of column konyv_sorrend.") + c;
        }
        if (!locationPattern_.isNull())
            select.condition = QStringLiteral(" and kpld.lhely like : loc");
        QHash<int, Record> records;
        selectByKeys(db_, ids, select, [&](const QSqlQuery& query) {
            const int id = query.value(0).toInt();
            auto record = records.find(id);
            if (record == records.end()) {
                record = records.insert(id, Record {});
                for (int k = 0; k < rest_.size(); ++k)
                    record->rest.push_back(keyOf(query.value(3 + k)));
            }
            record->copies.push_back({ query.value(1), query.value(2) });
        });
        return records;
    }

    // The sort key of a value; authors, titles and publications repeat, so each text's key is
    // made once.
    Key keyOf(const QVariant& value)
    {
        if (value.isNull() || !value.isValid() || isNumber(value))
            return retrieval::keyOf(value, collator_);
        const QString text = value.toString();
        auto found = keys_.constFind(text);
        if (found == keys_.cend())
            found = keys_.insert(text, retrieval::keyOf(value, collator_));
        return *found;
    }

    db::Connection& db_;
    const std::vector<Candidate> candidates_;
    const QStringList rest_;
    const QVariant locationPattern_;
    const ListPaging paging_;
    const QCollator collator_ = hungarianCollator();
    QSet<HitKey> seen_;
    QHash<QString, Key> keys_;
    std::size_t pos_ = 0;
};

// Ranks candidates by their sort values (the values of one candidate, in order) and sorts them:
// equal ranks for values equal under the collation, as the one-statement search sorts them.
void rankCandidates(std::vector<RankedPager::Candidate>& candidates, const std::vector<QVariantList>& values)
{
    const std::size_t width = values.empty() ? 0 : std::size_t(values.front().size());
    std::vector<int> ranks(candidates.size() * width);
    for (std::size_t k = 0; k < width; ++k) {
        ColumnRanks column;
        for (std::size_t i = 0; i < candidates.size(); ++i)
            ranks[i * width + k] = column.add(values[i].at(qsizetype(k)));
        const std::vector<int> rank = column.ranks(hungarianCollator());
        for (std::size_t i = 0; i < candidates.size(); ++i)
            ranks[i * width + k] = rank[std::size_t(ranks[i * width + k])];
    }
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(ranks.begin() + std::ptrdiff_t(a * width),
            ranks.begin() + std::ptrdiff_t((a + 1) * width), ranks.begin() + std::ptrdiff_t(b * width),
            ranks.begin() + std::ptrdiff_t((b + 1) * width));
    };
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<RankedPager::Candidate> sorted;
    sorted.reserve(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        RankedPager::Candidate c = std::move(candidates[order[i]]);
        c.rank = i == 0 ? 0 : sorted.back().rank + (less(order[i - 1], order[i]) ? 1 : 0);
        sorted.push_back(std::move(c));
    }
    candidates = std::move(sorted);
}

// A part search listed page by page (RankedPager): an author or title part without a second value
// (the matching index rows with their headings; the author, or title, and the publication come with
// the copies), or a part of a record's subject, publication, printer or TMT (the matching records
// with every sort value; only the copies come page by page). The first pages up to a screenful of
// hits are listed at once. Nothing for any other search.
std::optional<HitList> pagedPartSearch(db::Connection& db, const SearchRequest& request)
{
    if (request.match != MatchType::Substring || !request.second.trimmed().isEmpty())
        return std::nullopt;
    QString sql;
    db::Params params;
    QStringList rest;
    bool ownIsHeading = false;
    switch (request.criterion) {
    case Criterion::Author:
    case Criterion::Title: {
        // The same rows as the one-statement search: the lower-cased index rows, the heading by its key.
        const bool byAuthor = request.criterion == Criterion::Author;
        const QString table = byAuthor ? QStringLiteral("kszerzo") : QStringLiteral("kcim");
        sql = QStringLiteral("select s.id, %1.%2 from %1_szoveg s join %1 on %1.sorszam = s.sorszam + 0 "
                             "where s.szoveg like ?")
                  .arg(table, byAuthor ? QStringLiteral("szerzo") : QStringLiteral("cim"));
        params << indexRowPartPattern(request.text);
        rest = byAuthor ? QStringList { QStringLiteral("fc"), QStringLiteral("kiadas") }
                        : QStringList { QStringLiteral("szerzo"), QStringLiteral("kiadas") };
        ownIsHeading = true;
        break;
    }
    case Criterion::Subject:
    case Criterion::Publication:
    case Criterion::Printer:
    case Criterion::Tmt: {
        const RecordColumn rc = recordColumn(request.criterion);
        sql = QStringLiteral("select k.id, r.%1 from konyv_kereso k join konyv_sorrend r on r.id = k.id + 0 where ")
                  .arg(QString::fromLatin1(rc.order).replace(QStringLiteral(", "), QStringLiteral(", r.")));
        addStoredTextMatch(sql, params, int(request.criterion), request.text, request.match);
        break;
    }
    default:
        return std::nullopt;
    }

    std::vector<RankedPager::Candidate> candidates;
    std::vector<QVariantList> values;
    {
        QSqlQuery query = db.exec(sql, params);
        const int width = query.record().count() - 1;
        while (query.next()) {
            RankedPager::Candidate c;
            c.id = query.value(0).toInt();
            QVariantList v;
            v.reserve(width);
            for (int k = 1; k <= width; ++k)
                v << query.value(k);
            if (ownIsHeading)
                c.own = v.first();
            candidates.push_back(std::move(c));
            values.push_back(std::move(v));
        }
    }
    rankCandidates(candidates, values);
    values.clear();

    const ListPaging paging = currentListPaging();
    return pagedList(db, request,
        std::make_unique<RankedPager>(db, std::move(candidates), rest, locationPattern(request.location), paging),
        paging.screenful);
}

} // namespace

ListPaging listPaging()
{
    return currentListPaging();
}

void setListPaging(const ListPaging& paging)
{
    currentListPaging() = paging;
}

HitList search(db::Connection& db, const SearchRequest& request)
{
    std::optional<HitList> paged
        = request.criterion == Criterion::Language ? pagedLanguageSearch(db, request) : pagedPartSearch(db, request);
    HitList hits = paged ? std::move(*paged) : runPlan(db, searchPlan(request, {}));
    // A subject found nowhere: the text may be a synonym of a heading.
    if (request.criterion == Criterion::Subject && hits.complete() && hits.available() == 0) {
        const Statement lookup = synonymStatement(request.text);
        const QVariant heading = db.scalar(lookup.sql, lookup.params);
        if (heading.isValid() && !heading.isNull())
            hits = runPlan(db, searchPlan(request, synonymSubjectPattern(heading.toString())));
    }
    hits.kind = HitList::Kind::Search;
    hits.criterion = request.criterion;
    return hits;
}

HitList newest(db::Connection& db, const QString& documentType, const QString& location)
{
    HitList hits = runStatement(db, newestStatement(documentType, location));
    hits.kind = HitList::Kind::Newest;
    return hits;
}

} // namespace zentar::retrieval

/*
 * Builds the old-book search statements from a fixed table indexed by Criterion. Each entry gives
 * the caption, the matched column, an optional uniform column, the listed columns and the
 * ordering. statement turns an entry and the typed text into SQL with bound parameters, and search
 * runs it and rewrites tagged values for display. gridColumns maps the result's column names to
 * captions and widths.
 */
#include "retrieval/OldBookQuery.h"

#include "db/Like.h"
#include "retrieval/OldBookDescription.h"

namespace zentar::retrieval::oldbook {

namespace {

constexpr int kShortestText = 4;

// What a criterion compares and lists. `column` is matched, and `uniform` (when set) too;
// `shown` are the columns between the title and the key; `order` is empty for an unordered list.
struct Definition {
    const char* caption;
    const char* column;
    const char* uniform;
    const char* shown;
    // Never null: an empty string means no order by clause, since statement dereferences it.
    const char* order;
};

// One entry per Criterion, in enum order. criterionCaptions lists the entries in this order and
// definition indexes them by enum value, so both stay in step only while the table matches the
// enum and kCriterionCount. The Title entry uses table-qualified names because its statement joins
// rcim.
const Definition kDefinitions[kCriterionCount] = {
    { "Nyilv. szám", "nyilvszam", nullptr, "jelzet, szerzo, fc, kiadas, kiadev2, nyilvszam", "" },
    { "Jelzet", "jelzet", nullptr, "jelzet, szerzo, fc, kiadas, kiadev2", "" },
    { "Szerző", "szerzo", "eszerz", "jelzet, szerzo, eszerz, fc, kiadev2", "szerzo, eszerz, fc" },
    { "Cím", "rcim.cim", nullptr, "rkonyv.jelzet, rkonyv.szerzo, rcim.cim, rkonyv.kiadas, rkonyv.kiadev2",
        "rcim.cim, rkonyv.szerzo" },
    { "Kiadás helye", "kiadas", "ekiadas", "jelzet, szerzo, fc, kiadas, ekiadas, kiadev2",
        "kiadas, ekiadas, szerzo, fc" },
    { "Kiadó neve", "kiado", "ekiado", "jelzet, szerzo, fc, kiado, ekiado, kiadev2", "kiado, ekiado, szerzo, fc" },
    // The uniform heading is searched but not listed; under "distinct" only listed columns
    // can order the hits.
    { "Nyomda", "nyomda", "enyomda", "jelzet, szerzo, fc, kiadas, nyomda", "nyomda, szerzo, fc" },
    { "Nyomdász", "nyomdasz", "enyomdasz", "jelzet, szerzo, fc, kiadas, nyomdasz", "nyomdasz, szerzo, fc" },
    { "Kiadási év", "kiadev2", nullptr, "jelzet, szerzo, fc, kiadas, kiadev2", "kiadev2, szerzo, fc" },
    { "Nyelv", "nyelv", nullptr, "jelzet, szerzo, fc, kiadas, nyelv", "nyelv, szerzo, fc" },
    { "Possessor", "posesor", "epos", "jelzet, szerzo, fc, kiadas, posesor", "posesor, szerzo, fc" },
    { "Ex libris", "exlibris", "elib", "jelzet, szerzo, fc, kiadas, exlibris", "exlibris, szerzo, fc" },
    { "Pecsét", "pecset", "epecs", "jelzet, szerzo, fc, kiadas, pecset", "pecset, szerzo, fc" },
    { "Kötés", "kotes", nullptr, "jelzet, szerzo, fc, kiadas, kotes", "kotes, szerzo, fc" },
    { "Tárgy", "targy", nullptr, "jelzet, szerzo, fc, kiadas, targy", "targy, szerzo, fc" },
};

// Out-of-range values are clamped to the first or last entry instead of reading past the array;
// e.g. 20 gives the Subject entry.
const Definition& definition(Criterion criterion)
{
    return kDefinitions[qBound(0, int(criterion), kCriterionCount - 1)];
}

} // namespace

QStringList criterionCaptions()
{
    QStringList out;
    for (const Definition& d : kDefinitions)
        out << QString::fromUtf8(d.caption);
    return out;
}

QString checkText(int criterion, const QString& text)
{
    if (criterion < 0 || criterion >= kCriterionCount)
        return QStringLiteral("Válassza ki a keresés módját!");
    // RegistrationNumber and ShelfMark (values 0 and 1) accept any length, even empty. From Author
    // on, " ab c " trims to 4 characters and passes.
    if (criterion > int(Criterion::ShelfMark) && text.trimmed().size() < kShortestText)
        return QStringLiteral("Kérem adjon meg pontosabb adatot!");
    return {};
}

Statement statement(Criterion criterion, const QString& text)
{
    const Definition& d = definition(criterion);
    const QString typed = text.trimmed();
    Statement s;
    if (criterion == Criterion::RegistrationNumber) {
        s.sql = QStringLiteral("select %1, id from rkonyv where nyilvszam = ?").arg(QLatin1String(d.shown));
        s.params << typed;
        return s;
    }
    // The match's SQL and its value are kept apart, so params must be appended in the order their
    // placeholders appear: the column's value first, then the uniform column's.
    const db::TextMatch m = db::matchText(QLatin1String(d.column), typed, db::Match::Prefix);
    QString where = m.sql;
    s.params << m.value;
    // E.g. Author yields "(<szerzo match> or <eszerz match>)" with two parameters, both holding
    // the same typed text.
    if (d.uniform) {
        const db::TextMatch u = db::matchText(QLatin1String(d.uniform), typed, db::Match::Prefix);
        where = QStringLiteral("(%1 or %2)").arg(where, u.sql);
        s.params << u.value;
    }
    // Title searches rcim through a join on id, so the key is rkonyv.id. Since cim is among the
    // distinct columns, a record with several matching titles gives one row per differing title.
    if (criterion == Criterion::Title)
        s.sql = QStringLiteral("select distinct %1, rkonyv.id from rkonyv join rcim on rcim.id = rkonyv.id where %2")
                    .arg(QLatin1String(d.shown), where);
    else
        s.sql = QStringLiteral("select distinct %1, id from rkonyv where %2").arg(QLatin1String(d.shown), where);
    if (*d.order)
        s.sql += QStringLiteral(" order by ") + QLatin1String(d.order);
    return s;
}

QList<GridColumn> gridColumns(Criterion criterion, const QStringList& columns)
{
    // Captions and widths are chosen by result column name, and the key id gets width 0, which
    // marks it hidden. The explicit names are tested before the criterion's own column, so under
    // Place the column kiadas keeps "Kiadás". Any other name shows as it stands at width 90.
    const QString own = QLatin1String(definition(criterion).column);
    QList<GridColumn> out;
    for (const QString& name : columns) {
        if (name == QLatin1String("id"))
            out << GridColumn { QStringLiteral("Sorszám"), 0 };
        else if (name == QLatin1String("jelzet"))
            out << GridColumn { QStringLiteral("Jelzet"), 64 };
        else if (name == QLatin1String("szerzo"))
            out << GridColumn { QStringLiteral("Szerző"), 170 };
        else if (name == QLatin1String("fc") || name == QLatin1String("cim"))
            out << GridColumn { QStringLiteral("Cím és egyéb címadatok"), 190 };
        else if (name == QLatin1String("kiadas"))
            out << GridColumn { QStringLiteral("Kiadás"), 198 };
        else if (name == QLatin1String("kiado"))
            out << GridColumn { QStringLiteral("Kiadó"), 198 };
        else if (name == QLatin1String("kiadev2"))
            out << GridColumn { QStringLiteral("Év"), 90 };
        else if (name == QLatin1String("nyilvszam"))
            out << GridColumn { QStringLiteral("Nyilv. szám"), 90 };
        else if (name == QLatin1String("eszerz"))
            out << GridColumn { QStringLiteral("Egys. szerző"), 170 };
        else if (name == QLatin1String("ekiadas"))
            out << GridColumn { QStringLiteral("Egys. kiadás"), 150 };
        else if (name == QLatin1String("ekiado"))
            out << GridColumn { QStringLiteral("Egys. kiadó"), 150 };
        else if (name == own)
            out << GridColumn { QString::fromUtf8(definition(criterion).caption), 90 };
        else
            out << GridColumn { name, 90 };
    }
    return out;
}

HitList search(db::Connection& db, Criterion criterion, const QString& text)
{
    HitList hits = runStatement(db, statement(criterion, text));
    // Tagged places, publishers and printers are listed as they read, not with their slot tags.
    for (int c = 0; c < hits.columns.size(); ++c) {
        for (QVariantList& row : hits.rows) {
            const QString value = row.at(c).toString();
            // Only values whose trimmed text starts with "#" are rewritten; shownValue leaves
            // non-publication columns, and values with an invalid tag such as "#x", unchanged.
            if (value.trimmed().startsWith(QLatin1Char('#')))
                row[c] = shownValue(hits.columns.at(c), value);
        }
    }
    return hits;
}

} // namespace zentar::retrieval::oldbook

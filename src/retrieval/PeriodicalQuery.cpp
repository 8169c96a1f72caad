/*
 * Turns a Criterion and the typed text into SQL over the periodical tables. checkText validates
 * the text, statement builds the select and its bound parameters, and search checks whether the
 * tmt column exists before running the statement through runStatement. Every hit select returns
 * five columns: title, note, subject heading, the criterion's own column and id. These match the
 * five entries of gridColumns, which hides the last. The issue and cardex helpers serve the
 * window's other two tabs, keyed by title id and year.
 */
#include "retrieval/PeriodicalQuery.h"

#include "db/Like.h"

namespace zentar::retrieval::periodical {

namespace {

// checkText rejects shorter texts for every criterion except the two number criteria.
constexpr int kShortestText = 3;
// matchText receives kPatternLength - 1, which leaves room for the trailing "%".
constexpr int kPatternLength = 40; // the pattern with its "%"

struct Definition {
    const char* caption;
    const char* gridCaption; // the caption of the fourth column
};

// The entries are indexed by int(criterion), and criterionCaptions lists them in the combo's
// order. Their order must therefore follow the Criterion enum. Title and Subject show the
// publisher or edition under the caption "Kiadás".
const Definition kDefinitions[kCriterionCount] = {
    { "Cím", "Kiadás" },
    { "Szerző", "Szerző" },
    { "Kiadás", "Kiadás" },
    { "Kiadási év", "Kiad. év" },
    { "ISSN", "ISSN" },
    { "TMT", "Tmt" },
    { "ETO", "ETO" },
    { "Témakör", "Kiadás" },
    { "Leltári szám", "Leltári szám" },
    { "Nyilv. szám", "Nyilv. szám" },
};

bool comparesNumber(Criterion criterion)
{
    return criterion == Criterion::InventoryNumber || criterion == Criterion::RegistrationNumber;
}

// A prefix comparison of `column` with the typed text.
QString prefix(const QString& column, const QString& typed, db::Params& params)
{
    const db::TextMatch m = db::matchText(column, typed, db::Match::Prefix, kPatternLength - 1);
    params << m.value;
    return m.sql;
}

} // namespace

QStringList criterionCaptions()
{
    QStringList out;
    for (const Definition& d : kDefinitions)
        out << QString::fromUtf8(d.caption);
    return out;
}

QString checkText(Criterion criterion, const QString& text)
{
    const QString typed = text.trimmed();
    // For number criteria, empty text gives the "more precise" message and text that is not a
    // whole number gives the digits message. For example, "12a" fails, while " 7 " passes once
    // trimmed.
    if (comparesNumber(criterion)) {
        bool ok = false;
        typed.toInt(&ok);
        if (typed.isEmpty())
            return QStringLiteral("Kérem adjon meg pontosabb adatot!");
        if (!ok)
            return QStringLiteral("A keresett szám csak számjegyekből állhat!");
        return {};
    }
    // For example, "ab" is rejected and "abc" may be searched.
    if (typed.size() < kShortestText)
        return QStringLiteral("Kérem adjon meg pontosabb adatot!");
    return {};
}

Statement statement(Criterion criterion, const QString& text, bool haveTmtColumn)
{
    const QString typed = text.trimmed();
    Statement s;
    // The plain columns of periodika matched from their beginning: select, match, order.
    auto onTitle = [&](const char* column, const char* shown) {
        const QString where = prefix(QLatin1String(column), typed, s.params);
        s.sql = QStringLiteral("select distinct fc, megj, tszo, %1, id from periodika where %2 order by %3, fc")
                    .arg(QLatin1String(shown), where, QLatin1String(column));
    };
    switch (criterion) {
    case Criterion::Title:
        // The title index can hold several forms for one title, so a title may appear once per
        // matching form. "distinct" removes only rows that are identical.
        s.sql
            = QStringLiteral("select distinct pcim.cim, periodika.megj, periodika.tszo, periodika.kiado, periodika.id "
                             "from pcim join periodika on periodika.id = pcim.id where %1 order by pcim.cim")
                  .arg(prefix(QStringLiteral("pcim.cim"), typed, s.params));
        break;
    case Criterion::Author:
        s.sql = QStringLiteral("select distinct periodika.fc, periodika.megj, periodika.tszo, pszerzo.szerzo, "
                               "periodika.id from pszerzo join periodika on periodika.id = pszerzo.id where %1 "
                               "order by pszerzo.szerzo")
                    .arg(prefix(QStringLiteral("pszerzo.szerzo"), typed, s.params));
        break;
    case Criterion::Place:
        onTitle("kiadas", "kiadas");
        break;
    case Criterion::Year:
        // The year is bound as the trimmed text and compared with "=", with no pattern.
        s.sql = QStringLiteral("select distinct fc, megj, tszo, kiadev, id from periodika where kiadev = ? "
                               "order by kiadev, fc");
        s.params << typed;
        break;
    case Criterion::Issn:
        onTitle("issn", "issn");
        break;
    case Criterion::Tmt:
        if (haveTmtColumn) {
            onTitle("tmt", "tmt");
        } else {
            // When the column is absent, "where 1 = 0" returns no rows but keeps the five-column
            // shape that gridColumns expects.
            s.sql = QStringLiteral("select fc, megj, tszo, kiadas as tmt, id from periodika where 1 = 0");
        }
        break;
    case Criterion::Udc:
        onTitle("eto", "eto");
        break;
    case Criterion::Subject:
        s.sql = QStringLiteral("select distinct fc, megj, tszo, kiadas, id from periodika where %1 order by tszo, fc")
                    .arg(prefix(QStringLiteral("tszo"), typed, s.params));
        break;
    case Criterion::InventoryNumber:
        s.sql = QStringLiteral("select distinct periodika.fc, periodika.megj, periodika.tszo, pcardex.lszam1, "
                               "periodika.id from periodika join pcardex on pcardex.ujsagid = periodika.id "
                               "where pcardex.lszam1 = ?");
        // This relies on checkText having passed; text that is not a number would turn into 0.
        s.params << typed.toInt();
        break;
    case Criterion::RegistrationNumber:
        s.sql = QStringLiteral("select distinct fc, megj, tszo, nyilvszam, id from periodika where nyilvszam = ?");
        s.params << typed.toInt();
        break;
    }
    return s;
}

QList<GridColumn> gridColumns(Criterion criterion)
{
    // Clamping keeps an out-of-range criterion from reading outside kDefinitions.
    const int index = qBound(0, int(criterion), kCriterionCount - 1);
    // A width of 0 marks the key column as hidden for the window's applyWidths.
    return { { QStringLiteral("Cím és egyéb címadatok"), 198 }, { QStringLiteral("Megjegyzés"), 190 },
        { QStringLiteral("Tárgyszó"), 190 }, { QString::fromUtf8(kDefinitions[index].gridCaption), 170 },
        { QStringLiteral("Sorszám"), 0 } };
}

HitList search(db::Connection& db, Criterion criterion, const QString& text)
{
    // The schema lookup runs only for the TMT criterion, and its result is used as a truth value.
    const bool haveTmt
        = criterion != Criterion::Tmt || db.columnType(QStringLiteral("periodika"), QStringLiteral("tmt"));
    return runStatement(db, statement(criterion, text, haveTmt));
}

QString afterSearchStatus()
{
    return QStringLiteral(
        "Az egyes számok megtekintéséhez kattintson felül a \"Lapadatok\" vagy a \"Cardex\" oldalra!");
}

QStringList issueColumns()
{
    return { QStringLiteral("ev"), QStringLiteral("evfolyam"), QStringLiteral("szam1"), QStringLiteral("szam"),
        QStringLiteral("ar"), QStringLiteral("megj"), QStringLiteral("vonalkod"), QStringLiteral("lszam1") };
}

QStringList issueCaptions()
{
    return { QStringLiteral("Év"), QStringLiteral("Évfolyam"), QStringLiteral("Szám"), QStringLiteral("Szám egyéb"),
        QStringLiteral("Ár"), QStringLiteral("Megjegyzés"), QStringLiteral("Vonalkód"),
        QStringLiteral("Leltári szám") };
}

Statement issuesStatement(int titleId, int year)
{
    // The eight issueColumns plus id match the eight issueCaptions and the hidden id column the
    // window appends.
    return { QStringLiteral("select %1, id from pcardex where ujsagid = ? and ev = ? order by szam1, id")
                 .arg(issueColumns().join(QStringLiteral(", "))),
        { titleId, year } };
}

QList<int> cardexNumbers(db::Connection& db, int titleId, int year)
{
    QList<int> out;
    // Issues with a number of 0 or less are left out.
    for (const QVariantMap& row : db.rows(QStringLiteral("select distinct szam1 from pcardex where ujsagid = ? and "
                                                         "ev = ? and szam1 > 0 order by szam1"),
             { titleId, year }))
        out << row.value(QStringLiteral("szam1")).toInt();
    return out;
}

} // namespace zentar::retrieval::periodical

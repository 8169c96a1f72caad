/*
 * Lays one MARC record over the screen values of a book record without touching the database.
 * apply first checks whether 245 brings $a and $b, then walks the fields in directory order,
 * skipping control fields and tags that are not three digits. Each subfield goes to a Target rule
 * by tag number, either replacing a column or appending to it with a separator; after that, rules
 * that take the whole field are applied. Helpers build name headings with a bracketed tail, join
 * subfield contents and take the number out of a price text, and summarize fills the pick-list
 * line.
 */
#include "catalogue/HunmarcImport.h"

#include <QRegularExpression>

namespace zentar::catalogue::hunmarc {

namespace {

using marc::Field;
using marc::Record;

// 072 category letter → subject word. Only the first character of each key is compared, and
// letters not listed here add nothing.
const char* const kCategories[][2] = {
    { "C", "Vallás" },
    { "F", "Jog" },
    { "G", "Hadtudomány" },
    { "H", "Oktatás" },
    { "J", "Kereskedelem" },
    { "K", "Néprajz" },
    { "N", "Matematika" },
    { "P", "Fizika" },
    { "Q", "Kémia" },
    { "S", "Biológia" },
    { "T", "Orvostudomány" },
    { "U", "Technika" },
    { "W", "Háztartás" },
    { "1", "Irodalom" },
    { "3", "Színművek" },
    { "6", "Földrajz" },
    { "7", "Történelem, Életrajz" },
};

// Writes go straight into the caller's Values through the held reference, so a Target must not
// outlive the hash it was built on.
class Target {
public:
    explicit Target(Values& values)
        : v_(values)
    {
    }

    // operator[] adds the column when it is missing, and an empty text clears it.
    void replace(const QString& column, const QString& text) { v_[column] = text; }
    // Set when empty, otherwise the separator and the text at the end. An empty text adds
    // nothing, so no separator is left dangling.
    void append(const QString& column, const QString& separator, const QString& text)
    {
        if (text.isEmpty())
            return;
        QString& current = v_[column];
        if (current.isEmpty()) {
            current = text;
            return;
        }
        // MARC 21 records carry the ISBD mark at the end of the preceding subfield ("Budapest :",
        // "123 p. ;"): the mark is not written a second time.
        const QString mark = separator.trimmed();
        const QString before = current.trimmed();
        // Example: current "Budapest :", separator " : ", text "Móra" gives "Budapest : Móra";
        // with current "Budapest" it gives "Budapest : Móra" through the plain branch. In the
        // first branch, whitespace on both ends of the current text is trimmed away.
        if ((mark == QLatin1String(":") || mark == QLatin1String(";")) && before.endsWith(mark))
            current = before + QLatin1Char(' ') + text;
        else
            current += separator + text;
    }
    // value() does not insert, so a column that is absent counts as empty.
    bool isEmpty(const QString& column) const { return v_.value(column).isEmpty(); }

private:
    Values& v_;
};

// The subfield contents joined by `separator` (codes and delimiters dropped).
QString joined(const Field& field, const QString& separator, qsizetype from = 0)
{
    // When `from` is at or past the last subfield, the result is empty, and append then adds
    // nothing.
    QStringList parts;
    for (qsizetype i = from; i < qsizetype(field.subfields.size()); ++i)
        parts << field.subfields[size_t(i)].value;
    return parts.join(separator);
}

// "before (after)": the parts from `split` on go between brackets.
QString bracketFrom(const QStringList& parts, qsizetype split)
{
    // An out-of-range split gives the plain space-joined text with no brackets. Example: {"Kovács
    // János", "1950-"} with split 1 gives "Kovács János (1950-)"; with split 0 the whole text goes
    // between brackets.
    if (split < 0 || split >= parts.size())
        return parts.join(QLatin1Char(' '));
    const QString inside = QStringLiteral("(") + parts.mid(split).join(QLatin1Char(' ')) + QStringLiteral(")");
    const QString before = parts.first(split).join(QLatin1Char(' '));
    return before.isEmpty() ? inside : before + QLatin1Char(' ') + inside;
}

// True when any field with `tag` holds a subfield `code` with non-empty content; empty subfields
// do not count.
bool has(const Record& record, const QString& tag, char code)
{
    for (const Field* f : record.fieldsWith(tag))
        for (const marc::Subfield& s : f->subfields)
            if (s.code == code && !s.value.isEmpty())
                return true;
    return false;
}

} // namespace

// These are the 27 columns apply can write, and no others.
QStringList targetColumns()
{
    return { QStringLiteral("isbn"), QStringLiteral("kotes"), QStringLiteral("ar"), QStringLiteral("issn"),
        QStringLiteral("nyelv"), QStringLiteral("tszo"), QStringLiteral("eto"), QStringLiteral("szerzo"),
        QStringLiteral("fc"), QStringLiteral("ac"), QStringLiteral("pc"), QStringLiteral("pac"),
        QStringLiteral("szerad"), QStringLiteral("tartmeg"), QStringLiteral("kiegadat"), QStringLiteral("kiadjel"),
        QStringLiteral("kiadas"), QStringLiteral("kiadev"), QStringLiteral("nyomda"), QStringLiteral("ter"),
        QStringLiteral("sc1"), QStringLiteral("sorszam"), QStringLiteral("megj"), QStringLiteral("tmt"),
        QStringLiteral("tft"), QStringLiteral("mt"), QStringLiteral("kotet") };
}

QStringList categoryWords(const QString& letters)
{
    QStringList words;
    // The outer loop runs over the letters, so the words follow the letters' order: "FC" gives
    // "Jog" and then "Vallás". A letter given twice adds its word twice.
    for (const QChar c : letters)
        for (const auto& category : kCategories)
            if (c == QLatin1Char(category[0][0]))
                words << QString::fromUtf8(category[1]);
    return words;
}

QString mainHeading(const Field& field)
{
    QStringList parts;
    qsizetype c = -1;
    qsizetype d = -1;
    // Only the first $c and the first $d are noted, as positions in `parts`. $c wins even when $d
    // comes earlier. Example: $a "Kovács János" $d "1950-" gives "Kovács János (1950-)".
    for (const marc::Subfield& s : field.subfields) {
        if (s.code == 'c' && c < 0)
            c = parts.size();
        if (s.code == 'd' && d < 0)
            d = parts.size();
        parts << s.value;
    }
    return bracketFrom(parts, c >= 0 ? c : d);
}

QString addedName(const Field& field, bool addedEntry)
{
    // $a first, then the other subfields in their order.
    std::vector<const marc::Subfield*> ordered;
    // Only the first $a is moved to the front. The second pass skips it by address, so any further
    // $a stays where it was.
    for (const marc::Subfield& s : field.subfields)
        if (s.code == 'a') {
            ordered.push_back(&s);
            break;
        }
    bool aTaken = !ordered.empty();
    for (const marc::Subfield& s : field.subfields) {
        if (aTaken && &s == ordered.front())
            continue;
        ordered.push_back(&s);
    }
    QStringList parts;
    qsizetype split = -1;
    for (const marc::Subfield* s : ordered) {
        // The split never falls on the first part, so the name itself always stays outside the
        // brackets. Example: $d "1920-" $a "Nagy Pál" gives "Nagy Pál (1920-)" when addedEntry is
        // set, and "Nagy Pál 1920-" when it is not.
        if (split < 0 && (s->code == 'x' || (addedEntry && s->code == 'd')) && !parts.isEmpty())
            split = parts.size();
        parts << s->value;
    }
    return bracketFrom(parts, split);
}

QString priceNumber(const QString& text)
{
    // Matches the first run of digits, which may contain spaces, then optionally a point or comma
    // and one or two digits not followed by another digit. Example: "2 500,50 Ft" gives whole "2
    // 500" and fraction "50", so the result is "2500.50"; the trailing space of "2500 Ft" is
    // captured and then removed.
    static const QRegularExpression number(QStringLiteral("(\\d[\\d ]*)(?:[.,](\\d{1,2})(?!\\d))?"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return {};
    QString whole = m.captured(1);
    whole.remove(QLatin1Char(' '));
    const QString fraction = m.captured(2);
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

void apply(const Record& record, Values& values)
{
    Target t(values);
    // A uniform title (130 / 240) counts as the title proper only when the record brings none
    // of its own; otherwise the 245 that follows would overwrite it and it would be lost.
    const bool recordHasTitle = has(record, QStringLiteral("245"), 'a');
    const bool recordHasSubtitle = has(record, QStringLiteral("245"), 'b');

    // Directory order decides the result: a replaced column keeps the last field's value (two 020
    // $a give the second ISBN), and appended columns collect values in field order.
    for (const Field& field : record.fields) {
        if (field.isControl())
            continue;
        const QString& tag = field.tag;
        const int number = tag.toInt();
        // A tag with a non-digit is skipped before both the subfield switch and the whole-field
        // rules. Its size of three also makes tag.at(0) and first(2) below valid.
        const bool numeric = tag.size() == 3 && tag.at(0).isDigit() && tag.at(1).isDigit() && tag.at(2).isDigit();
        if (!numeric)
            continue;
        // Reset for every field, so a second 041 field replaces the language again.
        bool languageTaken = false; // 041: the first $a names the language
        for (const marc::Subfield& s : field.subfields) {
            const char code = s.code;
            const QString& text = s.value;
            switch (number) {
            case 20:
                if (code == 'a')
                    t.replace(QStringLiteral("isbn"), text);
                else if (code == 'j')
                    t.replace(QStringLiteral("kotes"), text);
                else if (code == 'c') {
                    // The price column holds a number: the number of the price text.
                    const QString price = priceNumber(text);
                    // A price text without digits leaves the column's earlier value alone.
                    if (!price.isEmpty())
                        t.replace(QStringLiteral("ar"), price);
                }
                break;
            case 22:
                if (code == 'a')
                    t.replace(QStringLiteral("issn"), text);
                break;
            case 41:
                if (code == 'a' && !languageTaken) {
                    languageTaken = true;
                    // Only the first three characters count: "hun" becomes "magyar", and any other
                    // code, such as "eng", is stored as it is.
                    const QString language = text.left(3);
                    t.replace(QStringLiteral("nyelv"),
                        language == QLatin1String("hun") ? QStringLiteral("magyar") : language);
                }
                break;
            case 72:
                // Each letter's word is appended in turn, so "FC" adds "Jog, Vallás" to the
                // existing subject words.
                if (code == 'a')
                    for (const QString& word : categoryWords(text))
                        t.append(QStringLiteral("tszo"), QStringLiteral(", "), word);
                break;
            case 80:
                if (code == 'a')
                    t.append(QStringLiteral("eto"), QStringLiteral("#"), text);
                break;
            case 245:
                if (code == 'a')
                    t.replace(QStringLiteral("fc"), text);
                else if (code == 'b')
                    t.replace(QStringLiteral("ac"), text);
                else if (code == 'A')
                    t.replace(QStringLiteral("pc"), text);
                else if (code == 'B')
                    t.replace(QStringLiteral("pac"), text);
                else if (code == 'c')
                    t.replace(QStringLiteral("szerad"), text);
                else if (code == 'e')
                    t.append(QStringLiteral("szerad"), QStringLiteral(" ; "), text);
                break;
            case 130:
            case 240:
                if (code == 'a') {
                    // The 130/240 title goes to fc only while fc is still empty and 245 has no $a;
                    // otherwise it is appended to the contents note.
                    if (t.isEmpty(QStringLiteral("fc")) && !recordHasTitle)
                        t.replace(QStringLiteral("fc"), text);
                    else
                        t.append(QStringLiteral("tartmeg"), QStringLiteral(". - "), text);
                } else if (code == 'b') {
                    // A 240 $b always replaces the subtitle; a 130 $b does so only while ac is
                    // empty and 245 has no $b.
                    if (number == 240 || (t.isEmpty(QStringLiteral("ac")) && !recordHasSubtitle))
                        t.replace(QStringLiteral("ac"), text);
                    else
                        t.append(QStringLiteral("tartmeg"), QStringLiteral(". - "), text);
                }
                break;
            case 243:
                if (code == 'a')
                    t.replace(QStringLiteral("kiegadat"), text);
                break;
            case 250:
                if (code == 'a')
                    t.replace(QStringLiteral("kiadjel"), text);
                break;
            case 260:
                // $a and $b build "place : publisher", and a later $a starts a new statement after
                // ". — ". Example: $a "Budapest :" $b "Móra" then $a "Szeged" gives "Budapest :
                // Móra. — Szeged".
                if (code == 'a')
                    t.append(QStringLiteral("kiadas"), QStringLiteral(". — "), text);
                else if (code == 'b')
                    t.append(QStringLiteral("kiadas"), QStringLiteral(" : "), text);
                else if (code == 'c')
                    t.replace(QStringLiteral("kiadev"), text);
                else if (code == 'e' || code == 'f')
                    t.append(QStringLiteral("nyomda"), QStringLiteral(" "), text);
                break;
            case 300:
                // $a replaces the extent and drops whatever earlier $b or $c added. "123 p. ;"
                // followed by $c "24 cm" gives "123 p. ; 24 cm".
                if (code == 'a')
                    t.replace(QStringLiteral("ter"), text);
                else if (code == 'b')
                    t.append(QStringLiteral("ter"), QStringLiteral(" : "), text);
                else if (code == 'c')
                    t.append(QStringLiteral("ter"), QStringLiteral(" ; "), text);
                break;
            case 440:
                if (code == 'a')
                    t.replace(QStringLiteral("sc1"), text);
                else if (code == 'p')
                    t.append(QStringLiteral("sc1"), QStringLiteral(" : "), text);
                else if (code == 'v')
                    t.replace(QStringLiteral("sorszam"), text);
                else if (code == 'x')
                    t.append(QStringLiteral("issn"), QStringLiteral("#"), text);
                break;
            case 741:
                if (code == 'a') {
                    // Depends on whether a 243 came earlier in the directory; a 243 that comes
                    // later does not move an already placed 741 title.
                    if (t.isEmpty(QStringLiteral("kiegadat")))
                        t.replace(QStringLiteral("pc"), text);
                    else
                        t.append(QStringLiteral("tartmeg"), QStringLiteral(". - "), text);
                }
                break;
            case 787:
                if (code == 'v')
                    t.replace(QStringLiteral("kotet"), text);
                break;
            default:
                break;
            }
        }

        // Rules that take the whole field.
        const QChar first = tag.at(0);
        const QStringView head = QStringView(tag).first(2);
        // Runs after the subfield loop for the same field. szerzo is replaced, so the last
        // 100/110/111 in the record wins.
        if (number == 100 || number == 110 || number == 111) {
            t.replace(QStringLiteral("szerzo"), mainHeading(field));
        } else if (first == QLatin1Char('5')) {
            // From $a to the end of the field, the subfields' contents separated by spaces.
            const auto a = std::find_if(
                field.subfields.begin(), field.subfields.end(), [](const marc::Subfield& s) { return s.code == 'a'; });
            // A 5xx field without $a adds nothing to the notes.
            if (a != field.subfields.end())
                t.append(QStringLiteral("megj"), QStringLiteral(". - "),
                    joined(field, QStringLiteral(" "), a - field.subfields.begin()));
        } else if (head == u"60" || head == u"61" || head == u"63" || number == 651) {
            t.append(QStringLiteral("tmt"), QStringLiteral("#"), joined(field, QStringLiteral(", ")));
        } else if (number == 650 || number == 653 || number == 655 || number == 656 || number == 657 || number == 658) {
            t.append(QStringLiteral("tszo"), QStringLiteral("#"), joined(field, QStringLiteral(", ")));
        } else if (number == 700 || number == 710 || number == 711) {
            // HUNMARC: second indicator "0" further author, "1" added entry. MARC 21 records
            // (blank or "2") carry added entries there too: they go with "1" rather than
            // being dropped.
            if (field.ind2 == '0')
                t.append(QStringLiteral("tft"), QStringLiteral("#"), addedName(field, false));
            else
                t.append(QStringLiteral("mt"), QStringLiteral("#"), addedName(field, true));
        } else if (number == 740 || number == 742 || number == 743 || number == 746 || head == u"73" || head == u"76") {
            // 787 is not among these tags: only its $v is used, by the subfield switch.
            t.append(QStringLiteral("megj"), QStringLiteral(". - "), joined(field, QStringLiteral(" ")));
        }
    }
}

Summary summarize(const Record& record)
{
    Summary s;
    // Each member takes the first field that fills it. 264 counts for the year here, although
    // apply has no rule for 264.
    for (const Field& f : record.fields) {
        if (s.author.isEmpty() && (f.tag == u"100" || f.tag == u"110" || f.tag == u"111"))
            s.author = mainHeading(f);
        else if (s.title.isEmpty() && f.tag == u"245")
            s.title = f.first('a');
        else if (s.year.isEmpty() && (f.tag == u"260" || f.tag == u"264"))
            s.year = f.first('c');
        else if (s.isbn.isEmpty() && f.tag == u"020")
            s.isbn = f.first('a');
    }
    return s;
}

QString closingMessage()
{
    // The empty QString leaves a blank line after the first sentence.
    return QStringList { QStringLiteral("Kérem ellenőrizze az adatokat!"), QString(),
        QStringLiteral("Javítás előtt mentse el az adatokat!"),
        QStringLiteral("1.Ha szóközzel kezdődik sor: törölje a szóközt!"),
        QStringLiteral("2.Ha felesleges karaktereket lát: törölje!"),
        QStringLiteral("Az idegen nevek konvertálása is hibás lehet.") }
        .join(QLatin1Char('\n'));
}

QString fileFilter()
{
    // ";;" separates the two filters of the file dialog.
    return QStringLiteral("HUNMARC BIN (*.mrc *.marc);;TXT (*.txt)");
}

} // namespace zentar::catalogue::hunmarc

#include "retrieval/TitleKey.h"
#include "support/HungarianNames.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>

using namespace zentar;
using namespace zentar::retrieval;

namespace {

// The title keys order titles as the hit lists' collator does (hu_HU, case-sensitive), and two
// titles get one key exactly when that collator finds them equal (trailing blanks aside) or they
// are alike beyond the key's length: Hungarian two- and three-letter letters, double letters,
// accents, capitals, punctuation, digits, blanks.
TEST(TitleKeyTest, KeysOrderTitlesAsTheHungarianCollator)
{
    QStringList titles = test::hungarianNames();
    titles << "cukor" << "csak" << "cz" << "dzsungel" << "dz" << "d" << "e" << "meccs" << "mecset" << "asszony"
           << "assz" << "asz" << "ásó" << "Ásó" << "ASÓ" << "asó" << "ő" << "ö" << "Ő" << "oz" << "ó" << "12 év"
           << "2 év" << "A kert" << "A-kert" << "A  kert" << "Akert" << "a kert" << "kert " << "kert" << "" << " "
           << "lyuk" << "lusta" << "ly" << "ggy" << "gy" << "nny" << "ny" << "zsák" << "zs" << "z" << "ü" << "ű"
           << "Ű" << "Üveg" << "[Cím nélkül]" << "«Idézet»" << "Étel" << "etel" << "étel";
    QCollator collator(QLocale(QLocale::Hungarian, QLocale::Hungary));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto trimmedEnd = [](QString text) {
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    };
    for (const QString& a : titles)
        for (const QString& b : titles) {
            const int byCollator = collator.sortKey(trimmedEnd(a)).compare(collator.sortKey(trimmedEnd(b)));
            const QString ka = titleSortKey(a);
            const QString kb = titleSortKey(b);
            const int byKey = ka < kb ? -1 : ka > kb ? 1 : 0;
            EXPECT_EQ(byKey, byCollator < 0 ? -1 : byCollator > 0 ? 1 : 0)
                << a.toStdString() << " / " << b.toStdString() << ": " << ka.toStdString() << " / "
                << kb.toStdString();
        }
    // A null title sorts first; a long title's key keeps only its beginning.
    EXPECT_EQ(titleSortKey(QVariant()), QString());
    EXPECT_LT(titleSortKey(QVariant()), titleSortKey(QString()));
    const QString beginning(300, QLatin1Char('m'));
    EXPECT_EQ(titleSortKey(beginning + QStringLiteral("a")), titleSortKey(beginning + QStringLiteral("b")));
    EXPECT_EQ(titleSortKey(beginning).size(), 2 * kTitleKeyBytes);
}

} // namespace

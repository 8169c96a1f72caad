#pragma once

#include "support/TestDatabase.h"

#include <QFile>

#include <QStringList>
#include <algorithm>
#include <functional>

// Names that hold every two- and three-letter Hungarian letter (cs, dz, dzs, gy, ly, ny, sz, ty,
// zs), their doubled forms (ccs, ddz, ddzs, ggy, lly, nny, ssz, tty, zzs) and the accented vowels,
// at the start, inside and at the end, in both letter cases. With the shared collation data present,
// a name per letter of the Hungarian alphabet is added ("Csócsacs").
namespace zentar::test {

inline QStringList hungarianNames()
{
    QStringList names = {
        "Kovács János",
        "Kovács",
        "Kovacs Péter",
        "Szabó László",
        "Nagy Gyöngyi",
        "Nagyné Szőke Ilona",
        "Csányi Ottó",
        "Mészáros Zsolt",
        "Hosszú Anna",
        "Hossz Tamás",
        "Dzsida Jenő",
        "Madzag Ödön",
        "Bodza Ilona",
        "Briddzs Klub",
        "Gyulai Pál",
        "Meggyes Tyúk",
        "Tyukodi Lajos",
        "Pöttyös Panna",
        "Lyka Károly",
        "Gally Ferenc",
        "Nyíri Tünde",
        "Könnyű Álom",
        "Zsoldos Ürmös",
        "Rizzsel Főtt",
        "Loccsan Ernő",
        "Ősz Éva",
        "Ügyes Űrhajós",
        "Íjász Ágnes",
        "Úszó Ólom",
        "ÁCS ÖDÖN",
        "SZŐNYI ZSUZSA",
        "DZSUNGEL",
        "Sas",
        "Ssz",
        "Cs",
        "Zs",
    };
    const QString dir = sharedDataDir();
    QFile csv(dir + QStringLiteral("/collation/hungarian_alphabet.csv"));
    if (!dir.isEmpty() && csv.open(QIODevice::ReadOnly)) {
        csv.readLine(); // the heading
        while (!csv.atEnd()) {
            const QStringList fields = QString::fromUtf8(csv.readLine()).trimmed().split(QLatin1Char(','));
            if (fields.size() < 3 || fields.at(1).isEmpty())
                continue;
            const QString letter = fields.at(1);
            names << fields.at(2) + QStringLiteral("ó") + letter + QStringLiteral("a") + letter;
        }
    }
    return names;
}

// Every prefix of a text, from its first character to the whole text.
inline QStringList prefixesOf(const QString& text)
{
    QStringList out;
    for (int n = 1; n <= text.size(); ++n)
        out << text.left(n);
    return out;
}

// Checks a prefix search: for every prefix of every name, `found(prefix)` (the names a search
// returned) must be the names whose lower-cased form starts with the prefix lower-cased.
inline void expectPlainPrefixMatches(const QStringList& names, const std::function<QStringList(const QString&)>& found)
{
    for (const QString& name : names) {
        for (const QString& prefix : prefixesOf(name)) {
            QStringList expected;
            for (const QString& other : names) {
                if (other.toLower().startsWith(prefix.toLower()))
                    expected << other;
            }
            QStringList got = found(prefix);
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "typed: " << prefix.toStdString();
        }
    }
}

} // namespace zentar::test

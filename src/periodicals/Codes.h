#pragma once

#include <QString>
#include <QStringList>

// The fixed lists of the periodicals screen: the exact texts stored in the tables and offered by
// its drop-down lists.
namespace zentar::periodicals::codes {

// Index rows of a title (pszerzo.doktipus, pcim.doktipus).
inline const QString DocType = QStringLiteral("Periodika");

// Defaults of a new title and a new article.
inline const QString DefaultLanguage = QStringLiteral("magyar");
inline const QString DefaultCountry = QStringLiteral("Magyarország");

// Frequency (periodika.per); other texts may be typed.
inline QStringList frequencies()
{
    return { QStringLiteral("Napi"), QStringLiteral("Hetente 2"), QStringLiteral("Hetenként"),
        QStringLiteral("Havonta 2"), QStringLiteral("Havonta"), QStringLiteral("2 havonta"),
        QStringLiteral("Évente 10"), QStringLiteral("Évente 5"), QStringLiteral("Negyedévente"),
        QStringLiteral("Évente 2"), QStringLiteral("Évente 1"), QStringLiteral("Változó per.") };
}

// Acquisition (periodika.beszerzes); other texts may be typed.
inline QStringList acquisitions()
{
    return { QStringLiteral("Szabad keret"), QStringLiteral("Könyvtárellátó"), QStringLiteral("Ajándék") };
}

// Country of publication (periodika.orszag).
inline QStringList countries()
{
    return { QStringLiteral("Anglia"), QStringLiteral("Ausztria"), QStringLiteral("Csehország"),
        QStringLiteral("Franciaország"), QStringLiteral("Horvátország"), QStringLiteral("Jugoszlávia"),
        QStringLiteral("Lengyelország"), QStringLiteral("Magyarország"), QStringLiteral("Németország"),
        QStringLiteral("Oroszország"), QStringLiteral("Románia"), QStringLiteral("Szlovákia"),
        QStringLiteral("Szlovénia"), QStringLiteral("Ukrajna") };
}

// Currency of the subscription price (periodika.pnem).
inline QStringList currencies()
{
    return { QStringLiteral(",- Ft"), QStringLiteral(",- lej"), QStringLiteral(",- Eur") };
}

// Loan status of a subscription's issues (pelofiz.statusz): the copy statuses of the catalogue.
inline QStringList loanStatuses()
{
    return { QStringLiteral("Megrendelés alatt"), QStringLiteral("Nem kölcsönözhető"), QStringLiteral("3 nap"),
        QStringLiteral("1 hét"), QStringLiteral("3 hét"), QStringLiteral("4 hét"), QStringLiteral("Tanév végéig"),
        QStringLiteral("Selejtezésre jelölve"), QStringLiteral("Selejtezve") };
}

// Retention of a subscription's issues (pelofiz.megorzes).
inline QStringList retentions()
{
    return { QStringLiteral("Bekötni"), QStringLiteral("Tékázni"), QStringLiteral("Selejtezni"),
        QStringLiteral("Nem selejtezhető") };
}

} // namespace zentar::periodicals::codes

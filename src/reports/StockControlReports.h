#pragma once

#include "platform/Report.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// The printed layouts of stock control: the discard list ("SELEJT JEGYZÉK", landscape) over the
// lines of table selejtj, and the shortage list (portrait) over the copies of a stock check.
namespace zentar::reports::stockcontrol {

QString discardCaption();
QString shortageCaption();

struct DiscardPrint {
    QString library; // konyvtar.kvtnev
    QString title; // "SELEJTJEGYZÉK  <list> (<type>)" or "HIÁNYLISTA  <list> (<type>)"
    QString placeAndDate; // "<settlement>, <today>"
    QList<QPair<QString, qint64>> subjects; // caption and units, in print order
    QList<QPair<QString, qint64>> reasons;
};
// One line per list line (running number, inventory number, author, title, units, value, subject,
// shelf mark, reason, location), "Összesen:" with the units and the value in HUF, the subject
// and reason summaries, the place and date and the signature line.
platform::report::Document discardList(const DiscardPrint& print, const QList<QVariantMap>& rows);

// The shortage list: title, "<year>Lelőhely: <location>   Dokumentum típus: <type>", one line
// per copy, "Összesen:" with the value and the number of copies.
platform::report::Document shortageList(const QString& title, const QString& subtitle, const QList<QVariantMap>& rows);

} // namespace zentar::reports::stockcontrol

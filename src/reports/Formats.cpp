/*
 * Number-to-text helpers for reports. decimalText gives the shortest decimal with a comma;
 * priceText and positiveInteger return empty for null, unconvertible or non-positive values.
 */
#include "reports/Formats.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace zentar::reports {

QString decimalText(double value)
{
    // NaN and infinities print as empty text.
    if (!std::isfinite(value))
        return {};
    // 15 significant digits hide the binary noise of sums (0.1 + 0.2 is "0,3"); 'f' keeps large
    // amounts out of exponent notation.
    QString text = QString::number(value, 'g', 15);
    // 'g' uses an exponent for very large or small values. Example: -1e-7 gives "-1e-07", then 'f'
    // gives "-0.00", trimming gives "-0", and the next check turns that into "0".
    if (text.contains(QLatin1Char('e'))) {
        text = QString::number(value, 'f', 2);
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString priceText(const QVariant& value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok && d > 0 ? decimalText(d) : QString();
}

QString positiveInteger(const QVariant& value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n > 0 ? QString::number(n) : QString();
}

} // namespace zentar::reports

#include "periodicals/Shared.h"

namespace zentar::periodicals {

QStringList languageList(db::Connection& db)
{
    return listOf(db, QStringLiteral("select nyelv from nyelv order by nyelv"));
}

QStringList locationList(db::Connection& db)
{
    return listOf(db, QStringLiteral("select lhely from lhely order by lhely"));
}

QStringList supplierList(db::Connection& db)
{
    return listOf(db, QStringLiteral("select cegnev from ceg order by cegnev"));
}

QStringList periodicalTitleList(db::Connection& db)
{
    return listOf(db, QStringLiteral("select fc from periodika order by fc"));
}

} // namespace zentar::periodicals

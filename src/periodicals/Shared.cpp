#include "periodicals/Shared.h"

#include "platform/RowSetGrid.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zentar::periodicals {

void addStampRows(platform::DataForm& form, QGridLayout* grid, int& row, const QString& modifiedCaption)
{
    using platform::Field;
    const std::tuple<QString, QString, QString> stamps[] = {
        { QStringLiteral("kvtaros1"), QStringLiteral("rdatum"), QStringLiteral("Katalogizálta:") },
        { QStringLiteral("kvtaros2"), QStringLiteral("mdatum"), modifiedCaption },
    };
    for (const auto& [name, date, caption] : stamps) {
        QWidget* who = form.add(Field::text(name, caption).readonly());
        QWidget* when = form.add(Field::date(date, QString()).readonly());
        when->setMaximumWidth(110);
        form.label(date)->hide();
        auto* line = new QHBoxLayout;
        line->addWidget(who, 1);
        line->addWidget(when);
        grid->addWidget(form.label(name), row, 2);
        grid->addLayout(line, row++, 3);
    }
}

QString registrationText(const Shared& shared)
{
    if (shared.titleId() <= 0)
        return {};
    QString text = shared.titles.value(QStringLiteral("nyilvkod")).toString();
    // A number is present when greater than 0 (an empty number field reads as a null 0).
    const QVariant number = shared.titles.value(QStringLiteral("nyilvszam"));
    if (!number.isNull() && number.toInt() > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(number.toInt());
    return text;
}

platform::RowSetGrid* subscriptionGrid(Shared& shared, db::RowSet& rows, const QString& dateCaption, QWidget* parent)
{
    auto* grid = new platform::RowSetGrid(shared.ctx, rows,
        { platform::GridColumn("lhely", QStringLiteral("Lelőhely"), 200),
            platform::GridColumn("statusz", QStringLiteral("Kölcsönzési státusz"), 170),
            platform::GridColumn("megorzes", QStringLiteral("Megőrzés"), 150),
            platform::GridColumn("orzdatum", dateCaption, 130) },
        parent);
    grid->setReadOnly(true);
    return grid;
}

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

/*
 * Implements the helpers the periodicals tabs share: the save path of a data form, the enabling of
 * a save button, the registration text of the current title, the read-only subscription grid and
 * the reference lists for combo boxes. saveForm writes the form into its row set before it calls
 * the record class's store, so store sees the typed values.
 */
#include "periodicals/Shared.h"

#include "platform/RowSetGrid.h"

#include <QLabel>

namespace zentar::periodicals {

bool saveForm(
    Shared& shared, platform::DataForm& form, const std::function<QString()>& store, const QString& focusOnRefusal)
{
    QString error;
    try {
        // When writeBack refuses, nothing has reached the row set; its message is shown and store
        // is not called.
        if (!form.writeBack(&error)) {
            shared.ctx.dialogs.warning(error);
            return false;
        }
        error = store();
    } catch (const db::DbError& e) {
        shared.ctx.dialogs.showDbError(e);
        form.setModified(true); // not stored: the typed data still waits for a save
        return false;
    }
    // An empty string from store means stored; for example, Subscriptions::save returns
    // titleRequiredMessage() when no title is stored, and that message ends up here.
    if (!error.isEmpty()) {
        form.setModified(true);
        shared.ctx.dialogs.warning(error);
        if (!focusOnRefusal.isEmpty())
            form.focus(focusOnRefusal);
        return false;
    }
    return true;
}

void enableSaveOnChange(platform::DataForm& form, const db::RowSet& rows, QWidget* saveButton)
{
    QObject::connect(&form, &platform::DataForm::modifiedChanged, saveButton, [&rows, saveButton](bool modified) {
        // A change enables the button only for a row that exists or is being edited; a change
        // while no row is current leaves the button disabled.
        if (modified && (rows.isEditing() || rows.currentIndex() >= 0))
            saveButton->setEnabled(true);
    });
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

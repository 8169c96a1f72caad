// "Export" and "ISBN Import" of the book window's record tab. The work itself is done by plain
// classes (catalogue/CatalogueExport.h, catalogue/IsbnImport.h) that a command-line job can call as well.
#include "catalogue/BookRecordTab.h"

#include "catalogue/CatalogueExport.h"
#include "catalogue/IsbnImport.h"
#include "catalogue/NetworkSearch.h"
#include "catalogue/NetworkTargets.h"
#include "catalogue/ReferenceDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>

namespace zentar::catalogue::book {

void BookRecordTab::exportCatalogue()
{
    platform::AppContext& ctx = shared_.ctx;
    ctx.dialogs.information(catalogueexport::startMessage());
    const QString folder = ctx.folders.exports.isEmpty() ? ctx.folders.work : ctx.folders.exports;
    exportProgress_->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    catalogueexport::Result result;
    try {
        result = catalogueexport::run(ctx.db, folder, ctx.today(), [this, &sinceRepaint](int done, int total) {
            const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
            if (percent != exportProgress_->value()) {
                exportProgress_->setValue(percent);
                // The bar moves while the work goes on in this thread; typing waits until it ends.
                if (sinceRepaint.elapsed() > 50) {
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    sinceRepaint.restart();
                }
            }
        });
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        ctx.dialogs.showDbError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        ctx.dialogs.error(result.error);
        return;
    }
    exportProgress_->setValue(100);
    ctx.dialogs.information(catalogueexport::doneMessage(folder));
}

void BookRecordTab::importIsbn()
{
    if (!mayLeaveRecord())
        return;
    platform::AppContext& ctx = shared_.ctx;
    const QString isbn = searchText_->text().trimmed();
    // When the book cannot come from the reference database, the network catalogues may have it:
    // asked only when some are configured and the text holds an ISBN.
    const auto offerNetwork = [&](const QString& why) {
        if (network::isbnTerm(isbn).isEmpty() || network::load(network::filePath(ctx.folders.work)).targets.empty())
            return false;
        if (ctx.dialogs.confirm(why + QStringLiteral("\nKeressük a hálózati katalógusokban (Z39.50 / SRU)?")))
            searchNetwork(network::Query { isbn, {}, {} });
        return true;
    };
    try {
        const db::ConnectionSettings settings = reference::settingsFor(ctx.folders.work, ctx.db.settings());
        if (!settings.isRemote() && !QFileInfo::exists(settings.databasePath)
            && offerNetwork(reference::missingMessage(settings.databasePath)))
            return;
        reference::ReferenceDatabase books(settings);
        const IsbnImportOutcome outcome = importByIsbn(shared_.session, books, isbn, shared_.mode.disabledColumns);
        if (outcome.id <= 0) {
            if (outcome.message != isbnNotFoundMessage() || !offerNetwork(outcome.message))
                ctx.dialogs.information(outcome.message);
            return;
        }
        // The saved record is the one shown, as after a search by its key.
        shared_.records.setSelect(QStringLiteral("select * from konyv where id = ?"), { outcome.id });
        shared_.records.open();
        ctx.host().setStatusText(QStringLiteral("ISBN import: a(z) %1 sorszámú rekord mentve.").arg(outcome.id));
    } catch (const db::DbError& e) {
        ctx.dialogs.showDbError(e);
    }
}

} // namespace zentar::catalogue::book

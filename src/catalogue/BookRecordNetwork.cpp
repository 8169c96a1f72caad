// "Hálózati keresés" of the book window's record tab: copy cataloguing from the Z39.50 / SRU
// catalogues listed in the working folder's configuration. The search runs in its own thread
// (catalogue/NetworkSearch.h) while a progress dialog can cancel it; the chosen record is laid
// over the screen like a HUNMARC import, and nothing is written until "Mentés".
#include "catalogue/BookRecordTab.h"

#include "catalogue/NetworkQueryDialog.h"
#include "catalogue/NetworkSearch.h"
#include "catalogue/NetworkTargets.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>

namespace zentar::catalogue::book {

namespace {

QString pickText(const network::Outcome& outcome)
{
    QString text = QStringLiteral("%1 találat. Válassza ki, melyik rekordot veszi át!").arg(outcome.hits.size());
    if (!outcome.problems.isEmpty())
        text += QStringLiteral("\n\n") + outcome.problems.join(QLatin1Char('\n'));
    return text;
}

} // namespace

void BookRecordTab::searchNetworkDialog()
{
    // The search field's text is offered as what it looks like: an ISBN (10 or 13 characters), or
    // the author or title the search bar's criterion names.
    network::Query initial;
    const QString typed = searchText_->text().trimmed();
    const qsizetype isbnLength = network::isbnTerm(typed).size();
    if (isbnLength == 10 || isbnLength == 13)
        initial.isbn = typed;
    else if (criterion_->currentText() == u"Szerző")
        initial.author = typed;
    else if (criterion_->currentText() == u"Főcím")
        initial.title = typed;
    for (;;) {
        network::QueryDialog dialog(initial, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        initial = dialog.query();
        if (!initial.isEmpty())
            break;
        shared_.ctx.dialogs.warning(network::emptyQueryMessage());
    }
    searchNetwork(initial);
}

void BookRecordTab::searchNetwork(const network::Query& query)
{
    platform::AppContext& ctx = shared_.ctx;
    const QString path = network::filePath(ctx.folders.work);
    const network::Configuration config = network::load(path);
    if (!config.errors.isEmpty())
        ctx.dialogs.warning(
            QStringLiteral("A(z) %1 fájl hibás sorai:\n").arg(path) + config.errors.join(QLatin1Char('\n')));
    if (config.targets.empty()) {
        ctx.dialogs.warning(network::noTargetMessage(path));
        return;
    }
    if (query.isEmpty()) {
        ctx.dialogs.warning(network::emptyQueryMessage());
        return;
    }

    network::SearchRun run(config.targets, query);
    // The dialog belongs to the window: if the window goes while the search runs (the program is
    // stopped), the search is cancelled and nothing of the window is touched afterwards.
    const QPointer<BookRecordTab> alive(this);
    QPointer<QProgressDialog> progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("networkProgress"));
    progress->setWindowTitle(QStringLiteral("Hálózati keresés"));
    progress->setCancelButtonText(QStringLiteral("Mégse"));
    progress->setRange(0, int(config.targets.size()));
    progress->setValue(0);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setWindowModality(Qt::WindowModal);
    progress->setLabelText(QStringLiteral("Keresés: ") + config.targets.front().name);
    connect(progress, &QProgressDialog::canceled, &run, &network::SearchRun::cancel);
    connect(&run, &network::SearchRun::progress, progress, [progress](const QString& text, int done, int) {
        progress->setLabelText(text);
        progress->setValue(done);
    });
    QEventLoop loop;
    connect(&run, &network::SearchRun::finished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, [&run, &loop] {
        run.cancel();
        loop.quit();
    });
    run.start();
    progress->show();
    loop.exec();
    if (!alive)
        return;
    delete progress;

    const network::Outcome& outcome = run.outcome();
    if (outcome.cancelled) {
        ctx.host().setStatusText(network::cancelledMessage());
        return;
    }
    if (outcome.hits.empty()) {
        QStringList lines = outcome.problems;
        lines.prepend(network::noHitsMessage());
        if (outcome.problems.isEmpty())
            ctx.dialogs.information(lines.join(QLatin1Char('\n')));
        else
            ctx.dialogs.warning(lines.join(QLatin1Char('\n')));
        return;
    }
    QList<QStringList> rows;
    for (const network::Hit& hit : outcome.hits)
        rows << QStringList { hit.target, hit.summary.author, hit.summary.title, hit.summary.year, hit.summary.isbn };
    const auto row = ctx.dialogs.chooseRow(QStringLiteral("Hálózati keresés"), pickText(outcome),
        { QStringLiteral("Katalógus"), QStringLiteral("Szerző"), QStringLiteral("Cím"), QStringLiteral("Év"),
            QStringLiteral("ISBN") },
        rows, 0);
    if (!row || *row < 0 || size_t(*row) >= outcome.hits.size())
        return;

    // A stored record shown is not overwritten: the copy becomes a new record. A new record being
    // typed takes the fields as the HUNMARC import lays them.
    if (shared_.records.state() != db::RowSet::State::Insert) {
        if (!mayLeaveRecord())
            return;
        startNewRecord();
    }
    const network::Hit& hit = outcome.hits[size_t(*row)];
    takeMarcRecord(hit.record);
    ctx.host().setStatusText(QStringLiteral("Átvéve innen: %1. Ellenőrizze, majd mentse (Mentés).").arg(hit.target));
}

} // namespace zentar::catalogue::book

#pragma once

#include "catalogue/HunmarcImport.h"
#include "catalogue/MarcReader.h"
#include "catalogue/NetworkTargets.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

// Copy cataloguing: the configured catalogues searched over Z39.50 or SRU (YAZ's ZOOM API, all
// targets at once), their records read by the MARC reader. No widgets; the book window shows the
// hits and lays the chosen record over the screen with the HUNMARC field table.
namespace zentar::catalogue::network {

struct Query {
    QString isbn;
    QString author;
    QString title;

    bool isEmpty() const;
};

// The ISBN as a catalogue indexes it: "ISBN 963-11-1234-5 (kötött)" → "9631112345"; empty when the
// text holds no ISBN.
QString isbnTerm(const QString& typed);
// The Z39.50 query (PQF, Bib-1): ISBN (use 7), or every word of the author (1003) and of the title
// (4), all required.
QByteArray pqfQuery(const Query& query);
// The SRU query (CQL) with the target's indexes, built the same way.
QString cqlQuery(const Query& query, const Target& target);

struct Hit {
    QString target; // the target's name
    int position = 0; // 1-based position in the target's result set
    QByteArray bytes; // the record as the reader read it (ISO 2709)
    marc::Record record;
    hunmarc::Summary summary;
};

struct Outcome {
    std::vector<Hit> hits; // in the order of the targets, each target's in its order
    // One Hungarian line for each target that failed (refused, timeout, error) and for each record
    // that could not be read; targets that answered without hits are named in `empty`.
    QStringList problems;
    QStringList empty;
    bool cancelled = false;
};

// Called from the searching thread: a line for a status display and how many targets are done.
using ProgressFn = std::function<void(const QString& text, int done, int total)>;

// Searches every target at once and waits for all of them (each at most its timeout of silence),
// or until `cancel` becomes true. Never throws; every failure is a line of `problems`.
Outcome search(const std::vector<Target>& targets, const Query& query, const std::atomic_bool* cancel = nullptr,
    const ProgressFn& progress = {});

// MARCXML (a <record>, with or without a namespace prefix) as an ISO 2709 record in UTF-8 (leader
// position 9 "a"); empty with `error` set when the XML holds no record.
QByteArray marcXmlToIso2709(const QByteArray& xml, QString* error);

// The messages.
QString emptyQueryMessage();
QString refusedMessage(const Target& target);
QString timeoutMessage(const Target& target);
QString unreadableMessage(const QString& target, int position, const QString& reason);
QString noHitsMessage();
QString cancelledMessage();

// One search run in a thread of its own, so the window stays responsive and shows progress.
// `finished` is emitted in the thread the object lives in once the search has ended.
class SearchRun : public QObject {
    Q_OBJECT
public:
    SearchRun(std::vector<Target> targets, Query query, QObject* parent = nullptr);
    ~SearchRun() override; // cancels and waits for the thread

    void start();
    void cancel() { cancel_ = true; }
    bool isRunning() const;
    const Outcome& outcome() const { return outcome_; }

signals:
    void progress(const QString& text, int done, int total);
    void finished();

private:
    std::vector<Target> targets_;
    Query query_;
    std::atomic_bool cancel_ { false };
    Outcome outcome_;
    QThread* thread_ = nullptr;
};

} // namespace zentar::catalogue::network

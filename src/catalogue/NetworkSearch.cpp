/*
 * Searches several library catalogues at once through YAZ ZOOM in asynchronous mode, on a single
 * thread that multiplexes the sockets with poll. A query becomes either a PQF query with Bib-1 use
 * attributes (Z39.50) or a CQL query (SRU): a valid ISBN alone, or else every author and title
 * word joined by AND. search() starts one Connection per target and loops: it lets ZOOM process
 * events, collects the records of each connection that has gone idle, and gives up on a target
 * after its timeout passes with nothing read. It stops when every target is done or the cancel
 * flag is set. Each record is brought to ISO 2709 form, with MARCXML rebuilt here and leader byte
 * 9 set from the target's charset, then parsed by the MARC reader. SearchRun runs search() on its
 * own QThread and relays progress as a signal.
 */
#include "catalogue/NetworkSearch.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>

#include <yaz/zoom.h>

#include <poll.h>

#include <algorithm>

namespace zentar::catalogue::network {

namespace {

// How often a waiting search looks at the cancel flag.
constexpr int PollMilliseconds = 100;

// The words of an author or title: blanks and the punctuation catalogues do not index separate
// them; quotes and backslashes would break the query syntax and are dropped.
QStringList words(const QString& text)
{
    // Static, so the pattern is compiled once. For example, "Kovács, János (szerk.)" splits into
    // Kovács, János and szerk; SkipEmptyParts drops the empty piece after the closing parenthesis.
    static const QRegularExpression separators(QStringLiteral("[\\s,;:.!?()\\[\\]\"\\\\/]+"));
    QStringList out;
    for (const QString& word : text.split(separators, Qt::SkipEmptyParts))
        out << word;
    return out;
}

// One search word in both query languages: the PQF use attribute and the target's CQL index. A
// built query uses only one of the two.
struct Term {
    QByteArray pqfUse; // Bib-1 use attribute
    QString cqlIndex;
    QString text;
};

// A usable ISBN wins and the author and title are ignored. Otherwise author "Jókai Mór" and title
// "kőszívű" give three terms: 1003 Jókai, 1003 Mór, 4 kőszívű. With a null target the CQL index
// stays empty, which the PQF path never reads.
std::vector<Term> terms(const Query& query, const Target* target)
{
    std::vector<Term> out;
    const QString isbn = isbnTerm(query.isbn);
    if (!isbn.isEmpty()) {
        out.push_back({ "7", target ? target->sruIsbnIndex : QString(), isbn });
        return out;
    }
    for (const QString& w : words(query.author))
        out.push_back({ "1003", target ? target->sruAuthorIndex : QString(), w });
    for (const QString& w : words(query.title))
        out.push_back({ "4", target ? target->sruTitleIndex : QString(), w });
    return out;
}

// ZOOM may leave the message and info pointers null, so null is read as empty text.
QString zoomText(const char* text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

// The record syntax name YAZ knows.
const char* syntaxName(const Target& target)
{
    // Only the setting "hunmarc" asks for Hunmarc; any other value, unknown ones included, asks
    // for USmarc.
    return target.syntax == u"hunmarc" ? "Hunmarc" : "USmarc";
}

// The state of one target during a run. zoom and results are owned here and freed by release().
// done is set once, whether the target succeeded, failed, timed out or never started.
struct Connection {
    const Target* target = nullptr;
    ZOOM_connection zoom = nullptr;
    ZOOM_resultset results = nullptr;
    qint64 deadline = 0; // milliseconds on the run's clock
    bool done = false;
};

// The result set is destroyed before its connection. Both pointers are nulled, so the final
// release loop in search() does nothing for connections already released.
void release(Connection& c)
{
    if (c.results)
        ZOOM_resultset_destroy(c.results);
    if (c.zoom)
        ZOOM_connection_destroy(c.zoom);
    c.results = nullptr;
    c.zoom = nullptr;
}

// The record's bytes as ISO 2709 for the reader, in the character set the target's setting asks.
QByteArray recordBytes(ZOOM_record record, const Target& target, QString* error)
{
    int length = 0;
    // SRU targets are asked for marcxml, so an XML record is rebuilt as ISO 2709 by
    // marcXmlToIso2709, which sets its own leader.
    const char* syntax = ZOOM_record_get(record, "syntax", &length);
    const bool xml = syntax && QByteArray(syntax, length).compare("XML", Qt::CaseInsensitive) == 0;
    QByteArray bytes;
    char leader9 = 0;
    if (xml) {
        const char* raw = ZOOM_record_get(record, "raw", &length);
        return raw ? marcXmlToIso2709(QByteArray(raw, length), error) : QByteArray();
    }
    // For "auto", MARC-8 and UTF-8 settings, the record is taken as sent. A marc setting forces
    // leader byte 9 to blank (MARC-8), a utf setting forces it to 'a' (UTF-8), and "auto" trusts
    // the record's own leader.
    const QString& charset = target.charset;
    if (charset == u"auto" || charset == u"marc-8" || charset == u"marc8" || charset == u"utf-8"
        || charset == u"utf8") {
        const char* raw = ZOOM_record_get(record, "raw", &length);
        if (raw)
            bytes = QByteArray(raw, length);
        if (charset.startsWith(u"marc"))
            leader9 = ' ';
        else if (charset.startsWith(u"utf"))
            leader9 = 'a';
    } else {
        // For any other charset name, YAZ is asked to convert the record from that charset to
        // UTF-8. That is why leader byte 9 becomes 'a'.
        const QByteArray type = "raw; charset=" + charset.toLatin1() + ",utf-8";
        const char* raw = ZOOM_record_get(record, type.constData(), &length);
        if (raw)
            bytes = QByteArray(raw, length);
        leader9 = 'a';
    }
    if (bytes.isEmpty()) {
        *error = QStringLiteral("a katalógus üres rekordot küldött");
        return {};
    }
    // Leader byte 9 is the character coding position the reader goes by. The size check keeps
    // index 9 inside the bytes.
    if (leader9 && bytes.size() > 9)
        bytes[9] = leader9;
    return bytes;
}

// A target whose result set is empty is only named in outcome.empty. Otherwise at most maxRecords
// records are read. Each one that fails at any stage becomes a problem with its 1-based position,
// and the rest are still taken.
void collect(Connection& c, Outcome& outcome)
{
    const Target& target = *c.target;
    const size_t size = ZOOM_resultset_size(c.results);
    if (size == 0) {
        outcome.empty << target.name;
        return;
    }
    const size_t count = std::min(size, size_t(target.maxRecords));
    for (size_t i = 0; i < count; ++i) {
        const int position = int(i) + 1;
        // This returns only a record ZOOM already holds and asks for nothing more. start() sets
        // count and presentChunk to maxRecords so these records arrive with the search.
        ZOOM_record record = ZOOM_resultset_record_immediate(c.results, i);
        if (!record) {
            outcome.problems << unreadableMessage(target.name, position, QStringLiteral("a katalógus nem küldte el"));
            continue;
        }
        const char* message = nullptr;
        const char* info = nullptr;
        const char* set = nullptr;
        if (ZOOM_record_error(record, &message, &info, &set) != 0) {
            QString reason = zoomText(message);
            if (!zoomText(info).isEmpty())
                reason += QStringLiteral(" (%1)").arg(zoomText(info));
            outcome.problems << unreadableMessage(target.name, position, reason);
            continue;
        }
        QString error;
        const QByteArray bytes = recordBytes(record, target, &error);
        if (bytes.isEmpty()) {
            outcome.problems << unreadableMessage(target.name, position, error);
            continue;
        }
        // When the reader yields no record, its first skip reason is reported, or a generic "not a
        // MARC record" when it gave none.
        marc::ReadResult read = marc::readRecords(bytes, 1);
        if (read.records.empty()) {
            const QString reason
                = read.skipped.empty() ? QStringLiteral("nem MARC rekord") : read.skipped.front().reason;
            outcome.problems << unreadableMessage(target.name, position, reason);
            continue;
        }
        // The hit keeps the exact bytes beside the parsed record and its summary.
        Hit hit;
        hit.target = target.name;
        hit.position = position;
        hit.bytes = bytes;
        hit.record = std::move(read.records.front());
        hit.summary = hunmarc::summarize(hit.record);
        outcome.hits.push_back(std::move(hit));
    }
}

// Connect, timeout and connection-lost errors get fixed messages naming the host. Any other code
// reports ZOOM's own message, with its additional info in parentheses when there is some.
QString failureMessage(const Connection& c)
{
    const char* message = nullptr;
    const char* info = nullptr;
    const int code = ZOOM_connection_error(c.zoom, &message, &info);
    const Target& target = *c.target;
    switch (code) {
    case ZOOM_ERROR_CONNECT:
        return refusedMessage(target);
    case ZOOM_ERROR_TIMEOUT:
        return timeoutMessage(target);
    case ZOOM_ERROR_CONNECTION_LOST:
        return QStringLiteral("%1: a katalógus megszakította a kapcsolatot (%2).").arg(target.name, target.hostPort());
    default:
        break;
    }
    QString text = QStringLiteral("%1: a katalógus hibát jelzett: %2").arg(target.name, zoomText(message));
    if (!zoomText(info).isEmpty())
        text += QStringLiteral(" (%1)").arg(zoomText(info));
    return text;
}

// With async set, connect and search only queue work; the traffic happens later in search()'s
// processing loop. count and presentChunk equal maxRecords so the records come in one present, and
// elementSetName F asks for full records. A false return leaves any created handle for the caller
// to release.
bool start(Connection& c, const Query& query)
{
    const Target& target = *c.target;
    c.zoom = ZOOM_connection_create(nullptr);
    ZOOM_connection_option_set(c.zoom, "async", "1");
    ZOOM_connection_option_set(c.zoom, "count", QByteArray::number(target.maxRecords).constData());
    ZOOM_connection_option_set(c.zoom, "presentChunk", QByteArray::number(target.maxRecords).constData());
    ZOOM_connection_option_set(c.zoom, "elementSetName", "F");
    if (!target.user.isEmpty())
        ZOOM_connection_option_set(c.zoom, "user", target.user.toUtf8().constData());
    if (!target.password.isEmpty())
        ZOOM_connection_option_set(c.zoom, "password", target.password.toUtf8().constData());
    ZOOM_query zq = ZOOM_query_create();
    // SRU uses HTTP GET with the marcxml schema and a CQL query. Z39.50 uses the record syntax and
    // a PQF query.
    if (target.isSru()) {
        ZOOM_connection_option_set(c.zoom, "sru", "get");
        ZOOM_connection_option_set(c.zoom, "schema", "marcxml");
        ZOOM_query_cql(zq, cqlQuery(query, target).toUtf8().constData());
    } else {
        ZOOM_connection_option_set(c.zoom, "preferredRecordSyntax", syntaxName(target));
        const QString& charset = target.charset;
        // rpnCharset, which makes YAZ send the query terms converted, is set only for charsets
        // other than "auto", utf* and marc*. Those are the same charsets whose records recordBytes
        // converts.
        if (charset != u"auto" && !charset.startsWith(u"utf") && !charset.startsWith(u"marc"))
            ZOOM_connection_option_set(c.zoom, "rpnCharset", charset.toLatin1().constData());
        ZOOM_query_prefix(zq, pqfQuery(query).constData());
    }
    QString address = target.address;
    if (address.startsWith(QLatin1String("z3950://"), Qt::CaseInsensitive))
        address = address.mid(8);
    ZOOM_connection_connect(c.zoom, address.toUtf8().constData(), 0);
    c.results = ZOOM_connection_search(c.zoom, zq);
    ZOOM_query_destroy(zq);
    return c.zoom && c.results;
}

// The status line: the targets still searched.
QString waitingText(const std::vector<Connection>& connections)
{
    // Only unfinished targets are listed, so the text shrinks as targets finish and is bare
    // "Keresés: " once all are done.
    QStringList names;
    for (const Connection& c : connections)
        if (!c.done)
            names << c.target->name;
    return QStringLiteral("Keresés: %1").arg(names.join(QStringLiteral(", ")));
}

} // namespace

// Uses the same rules as terms(), so a query is empty exactly when it would yield no search term.
// An author of only punctuation, such as "...", counts as empty.
bool Query::isEmpty() const
{
    return isbnTerm(isbn).isEmpty() && words(author).isEmpty() && words(title).isEmpty();
}

// A leading "ISBN" is dropped, and hyphens, blanks, colons and tabs are skipped. For example,
// "ISBN 963-07-1234-5 (kötött)" gives 9630712345 and stops at "(". An X counts only after a digit
// and ends the number: "0-8044-2957-X" gives 080442957X. The length of the digit run is not
// checked.
QString isbnTerm(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1String("ISBN"), Qt::CaseInsensitive))
        text = text.mid(4);
    QString digits;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digits += ch;
        else if ((ch == u'X' || ch == u'x') && !digits.isEmpty())
            digits += QLatin1Char('X');
        else if (ch == u'-' || ch == u' ' || ch == u':' || ch == u'\t')
            continue;
        else
            break; // "(kötött)", ": 2500 Ft" and the like follow the number
        if (digits.endsWith(QLatin1Char('X')))
            break;
    }
    return digits;
}

// Prefix notation: n terms need n−1 leading @and operators. For example, `@and @attr 1=1003
// "Jókai" @attr 1=4 "kőszívű"`. Words carry no quotes or backslashes and ISBN terms only digits
// and X, so the quoting holds.
QByteArray pqfQuery(const Query& query)
{
    const std::vector<Term> all = terms(query, nullptr);
    QByteArray out;
    for (size_t i = 1; i < all.size(); ++i)
        out += "@and ";
    for (const Term& t : all)
        out += "@attr 1=" + t.pqfUse + " \"" + t.text.toUtf8() + "\" ";
    return out.trimmed();
}

// Each term becomes index="word" with the target's own index name, and the terms are joined by "
// and ".
QString cqlQuery(const Query& query, const Target& target)
{
    QStringList parts;
    for (const Term& t : terms(query, &target))
        parts << QStringLiteral("%1=\"%2\"").arg(t.cqlIndex, t.text);
    return parts.join(QStringLiteral(" and "));
}

Outcome search(
    const std::vector<Target>& targets, const Query& query, const std::atomic_bool* cancel, const ProgressFn& progress)
{
    Outcome outcome;
    QElapsedTimer clock;
    clock.start();
    std::vector<Connection> connections(targets.size());
    int done = 0;
    const int total = int(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        Connection& c = connections[i];
        c.target = &targets[i];
        // The deadline starts at the run's start and is pushed on later whenever the target sends
        // data.
        c.deadline = clock.elapsed() + qint64(c.target->timeoutSeconds) * 1000;
        // A target that cannot start counts as done at once. Its message goes straight into
        // outcome.problems, ahead of the per-target messages merged at the end.
        if (!start(c, query)) {
            outcome.problems << QStringLiteral("%1: a keresés nem indítható.").arg(c.target->name);
            c.done = true;
            ++done;
            release(c);
        }
    }
    // Reported once before waiting, so the caller sees which targets are being searched and how
    // many have already failed to start.
    if (progress)
        progress(waitingText(connections), done, total);

    // Each finished target's hits and problems, kept apart so they appear in the targets' order.
    std::vector<Outcome> partial(targets.size());
    while (done < total) {
        // Checked once per round, so a cancel takes effect within about one poll wait of up to 100
        // ms. Unfinished targets are released after the loop, and results already collected are
        // still returned.
        if (cancel && cancel->load()) {
            outcome.cancelled = true;
            break;
        }
        bool changed = false;
        for (size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            if (c.done)
                continue;
            // Handles every event ZOOM can deal with now, until it reports nothing more to
            // process.
            while (ZOOM_connection_process(c.zoom) != 0) { }
            // Idle means no work is pending: the search finished, with an error or with results to
            // collect.
            if (ZOOM_connection_is_idle(c.zoom)) {
                if (ZOOM_connection_errcode(c.zoom) != ZOOM_ERROR_NONE)
                    partial[i].problems << failureMessage(c);
                else
                    collect(c, partial[i]);
                c.done = true;
                changed = true;
                ++done;
                release(c);
            } else if (clock.elapsed() >= c.deadline) {
                partial[i].problems << timeoutMessage(*c.target);
                c.done = true;
                changed = true;
                ++done;
                release(c);
            }
        }
        if (changed && progress)
            progress(waitingText(connections), done, total);
        // Skips building a poll set when nothing is left to wait for.
        if (done >= total)
            break;

        // Wait for the sockets (at most until the next deadline or the next look at the cancel flag).
        std::vector<pollfd> fds;
        std::vector<size_t> owners;
        qint64 wait = PollMilliseconds;
        for (size_t i = 0; i < connections.size(); ++i) {
            const Connection& c = connections[i];
            if (c.done)
                continue;
            // The wait is cut to the nearest deadline, clamped at zero. For example, deadlines 350
            // ms and 40 ms away give a 40 ms wait.
            wait = std::min(wait, std::max<qint64>(0, c.deadline - clock.elapsed()));
            const int fd = ZOOM_connection_get_socket(c.zoom);
            const int mask = ZOOM_connection_get_mask(c.zoom);
            // A connection without a socket or without I/O interest is not polled, but the next
            // round still processes and times it.
            if (fd < 0 || mask == 0)
                continue;
            short events = 0;
            if (mask & ZOOM_SELECT_READ)
                events |= POLLIN;
            if (mask & ZOOM_SELECT_WRITE)
                events |= POLLOUT;
            if (mask & ZOOM_SELECT_EXCEPT)
                events |= POLLPRI;
            fds.push_back({ fd, events, 0 });
            owners.push_back(i);
        }
        if (fds.empty()) {
            // With nothing to poll, the thread sleeps 1 to 10 ms so the loop does not spin; a wait
            // of 0 still sleeps 1 ms.
            QThread::msleep(std::max<qint64>(1, std::min<qint64>(wait, 10)));
            continue;
        }
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(wait));
        // A timeout or a poll error just starts the next round, where deadlines and the cancel
        // flag are checked.
        if (ready <= 0)
            continue;
        for (size_t k = 0; k < fds.size(); ++k) {
            const short revents = fds[k].revents;
            if (revents == 0)
                continue;
            Connection& c = connections[owners[k]];
            // Converts poll's events back into ZOOM's mask. A hang-up or error is signalled as
            // readable, and an error also as writable, so ZOOM's own read or write meets it.
            int mask = 0;
            if (revents & (POLLIN | POLLHUP | POLLERR))
                mask |= ZOOM_SELECT_READ;
            if (revents & (POLLOUT | POLLERR))
                mask |= ZOOM_SELECT_WRITE;
            if (revents & POLLPRI)
                mask |= ZOOM_SELECT_EXCEPT;
            // The target answered: its time of silence starts again.
            if (revents & POLLIN)
                c.deadline = clock.elapsed() + qint64(c.target->timeoutSeconds) * 1000;
            // ZOOM does the I/O here; any finished search is seen by the processing loop in the
            // next round.
            ZOOM_connection_fire_event_socket(c.zoom, mask);
        }
    }
    // Frees connections left unfinished by a cancel; released ones are already null.
    for (Connection& c : connections)
        release(c);
    // Hits and messages are merged in the targets' order, whatever order the targets finished in.
    for (Outcome& part : partial) {
        for (Hit& hit : part.hits)
            outcome.hits.push_back(std::move(hit));
        outcome.problems << part.problems;
        outcome.empty << part.empty;
    }
    return outcome;
}

// Only the first record element is converted, matched by local name so any namespace prefix works;
// elements outside it are ignored. Control fields become their text plus a field terminator. Data
// fields become two indicators (blank when missing), then a delimiter, code and text for each
// subfield, then a terminator.
QByteArray marcXmlToIso2709(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    QByteArray leader;
    struct Entry {
        QByteArray tag;
        QByteArray data;
    };
    std::vector<Entry> fields;
    bool inRecord = false;
    bool seenRecord = false;
    while (!reader.atEnd() && !seenRecord) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == u"record") {
            // An end tag counts only after a record start. The loop then stops, so a parse error
            // later in the response is never seen.
            seenRecord = inRecord;
            continue;
        }
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        if (name == u"record") {
            inRecord = true;
        } else if (!inRecord) {
            continue;
        } else if (name == u"leader") {
            leader = reader.readElementText().toUtf8();
        } else if (name == u"controlfield") {
            const QByteArray tag = reader.attributes().value(QLatin1String("tag")).toUtf8();
            fields.push_back({ tag, reader.readElementText().toUtf8() + marc::FieldTerminator });
        } else if (name == u"datafield") {
            const auto attrs = reader.attributes();
            Entry entry;
            entry.tag = attrs.value(QLatin1String("tag")).toUtf8();
            const QByteArray ind1 = attrs.value(QLatin1String("ind1")).toUtf8();
            const QByteArray ind2 = attrs.value(QLatin1String("ind2")).toUtf8();
            entry.data += ind1.isEmpty() ? ' ' : ind1.at(0);
            entry.data += ind2.isEmpty() ? ' ' : ind2.at(0);
            // Walks the data field's children until its end tag, skipping any that are not
            // subfields.
            while (reader.readNextStartElement()) {
                if (reader.name() == u"subfield") {
                    const QByteArray code = reader.attributes().value(QLatin1String("code")).toUtf8();
                    entry.data += marc::Delimiter;
                    entry.data += code.isEmpty() ? ' ' : code.at(0);
                    entry.data += reader.readElementText().toUtf8();
                } else {
                    reader.skipCurrentElement();
                }
            }
            entry.data += marc::FieldTerminator;
            fields.push_back(std::move(entry));
        }
    }
    // An XML error before the first record closes fails the conversion, and so does a response
    // with no record start.
    if (reader.hasError() && !seenRecord) {
        *error = QStringLiteral("hibás MARCXML: %1").arg(reader.errorString());
        return {};
    }
    if (!inRecord) {
        *error = QStringLiteral("a válaszban nincs MARC rekord");
        return {};
    }
    QByteArray directory;
    QByteArray data;
    // Each directory entry is a 3-byte tag, a 4-digit length and a 5-digit offset into the data.
    // Fields of 10 and 25 bytes give entries tag+0010+00000 and tag+0025+00010. Any tag that is
    // not exactly three bytes, or any field over 9999 bytes, fails the whole record.
    for (const Entry& f : fields) {
        if (f.tag.size() != 3 || f.data.size() > 9999) {
            *error = QStringLiteral("a(z) %1 mező nem írható át ISO 2709 formába").arg(QString::fromUtf8(f.tag));
            return {};
        }
        directory += f.tag + QByteArray::number(f.data.size()).rightJustified(4, '0')
            + QByteArray::number(data.size()).rightJustified(5, '0');
        data += f.data;
    }
    directory += marc::FieldTerminator;
    // The base address is the 24-byte leader plus the directory with its terminator: two fields
    // give 24 + 24 + 1 = 49. The total length adds the data and the record terminator and must fit
    // five digits.
    const qsizetype base = 24 + directory.size();
    const qsizetype length = base + data.size() + 1;
    if (length > 99999) {
        *error = QStringLiteral("a rekord túl hosszú");
        return {};
    }
    // The XML leader is padded or cut to 24 bytes, and its other positions are kept. Bytes 0–4
    // take the length, 10–11 the indicator and subfield-code counts, 12–16 the base address, and
    // 20–23 the entry map 4500 that matches the directory's 4- and 5-digit widths.
    leader = leader.leftJustified(24, ' ', true);
    leader.replace(0, 5, QByteArray::number(length).rightJustified(5, '0'));
    leader[9] = 'a'; // the XML's text is Unicode, written as UTF-8
    leader[10] = '2';
    leader[11] = '2';
    leader.replace(12, 5, QByteArray::number(base).rightJustified(5, '0'));
    leader.replace(20, 4, "4500");
    return leader + directory + data + marc::RecordTerminator;
}

QString emptyQueryMessage()
{
    return QStringLiteral("Adja meg az ISBN-t, vagy a szerzőt és / vagy a címet!");
}

QString refusedMessage(const Target& target)
{
    return QStringLiteral("%1: a kapcsolat nem jött létre (%2): a katalógus visszautasította vagy nem érhető el.")
        .arg(target.name, target.hostPort());
}

// Used both for a run's own deadline and for ZOOM's timeout error, so both cases read alike.
QString timeoutMessage(const Target& target)
{
    return QStringLiteral("%1: nem válaszolt %2 másodpercen belül (%3).")
        .arg(target.name)
        .arg(target.timeoutSeconds)
        .arg(target.hostPort());
}

QString unreadableMessage(const QString& target, int position, const QString& reason)
{
    return QStringLiteral("%1: a(z) %2. rekord nem olvasható: %3").arg(target).arg(position).arg(reason);
}

QString noHitsMessage()
{
    return QStringLiteral("Nincs találat a hálózati katalógusokban.");
}

QString cancelledMessage()
{
    return QStringLiteral("A hálózati keresés megszakítva.");
}

// Only stores the targets and query; no thread exists until start().
SearchRun::SearchRun(std::vector<Target> targets, Query query, QObject* parent)
    : QObject(parent)
    , targets_(std::move(targets))
    , query_(std::move(query))
{
}

// The worker's lambda uses this object's members. The destructor sets the cancel flag, which
// search() checks each round, and waits for the thread before deleting it and letting the members
// go.
SearchRun::~SearchRun()
{
    if (thread_) {
        cancel_ = true;
        thread_->wait();
        delete thread_;
    }
}

// Only the first call creates a thread; later calls do nothing, even after the run has ended.
// outcome_ is written on the worker thread, so receivers should read it after finished.
void SearchRun::start()
{
    if (thread_)
        return;
    thread_ = QThread::create([this] {
        // progress is emitted on the worker thread. Qt's default connection queues it to receivers
        // that live in another thread.
        outcome_ = search(targets_, query_, &cancel_,
            [this](const QString& text, int done, int total) { emit progress(text, done, total); });
    });
    connect(thread_, &QThread::finished, this, &SearchRun::finished);
    thread_->start();
}

// False before start() and again once the thread has ended.
bool SearchRun::isRunning() const
{
    return thread_ && thread_->isRunning();
}

} // namespace zentar::catalogue::network

/*
 * Runs yaz-ztest as a child process on a loopback port, serving the given ISO 2709 records to
 * tests. start() first converts each record to MARCXML with yaz-marcdump and writes it into the
 * temporary folder, together with a CQL-to-PQF mapping. It then writes a server config naming a
 * freshly probed port and launches the server with that folder in its environment. It polls until
 * a connection succeeds while the process keeps running, and retries with another port up to five
 * times. pause and resume send SIGSTOP and SIGCONT, stop resumes before killing, and the
 * destructor calls stop.
 */
#include "ZtestServer.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zentar::test {

namespace {

// CQL of the SRU searches turned into the Bib-1 query yaz-ztest understands.
const char* const kCqlToPqf = R"(set.cql = info:srw/cql-context-set/1/cql-v1.2
set.dc = info:srw/cql-context-set/1/dc-v1.1
set.bath = http://zing.z3950.org/cql/bath/2.0/
index.cql.serverChoice = 1=1016
index.dc.title = 1=4
index.dc.creator = 1=1003
index.bath.isbn = 1=7
relation.eq = 2=3
relation.scr = 2=3
relation.= = 2=3
position.any = 3=3 6=1
structure.* = 4=1
truncation.none = 5=100
)";

// The element set under which yaz-ztest reads records from the folder ("r.zf.<n>.xml").
const char* const kElementSet = "zf";

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// True when something accepts connections on the port.
bool listening(int port)
{
    // A fresh socket per probe; failing to create one counts as not listening.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Delegates with default Options, so USMARC records are sent in MARC-8.
ZtestServer::ZtestServer(QList<QByteArray> records)
    : ZtestServer(std::move(records), Options {})
{
}

// Only stores the records and options; nothing is written or started until start().
ZtestServer::ZtestServer(QList<QByteArray> records, Options options)
    : records_(std::move(records))
    , options_(std::move(options))
{
}

ZtestServer::~ZtestServer()
{
    // Stopping here ends the process even when a test leaves early through a failed assertion.
    stop();
}

// Binds to port 0 so the system picks a free loopback port, reads it back with getsockname and
// closes the socket. The port is free only at that moment, which is why start() retries. Returns 0
// if socket, bind or getsockname fails.
int ZtestServer::unusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

QByteArray ZtestServer::toMarcXml(const QByteArray& iso2709, QString* error)
{
    // The temporary directory and the written file are removed when the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.mrc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(iso2709) != iso2709.size()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return {};
    }
    file.close();
    // Byte 9 of the ISO 2709 leader is the character coding scheme: 'a' means Unicode and any
    // other byte is read as MARC-8. A record of 9 bytes or fewer is treated as MARC-8.
    const bool utf8 = iso2709.size() > 9 && iso2709.at(9) == 'a';
    QProcess dump;
    dump.start(QStringLiteral("yaz-marcdump"),
        { QStringLiteral("-i"), QStringLiteral("marc"), QStringLiteral("-o"), QStringLiteral("marcxml"),
            QStringLiteral("-f"), utf8 ? QStringLiteral("UTF-8") : QStringLiteral("MARC-8"), QStringLiteral("-t"),
            QStringLiteral("UTF-8"), path });
    // Waits at most 20 seconds; waitForFinished also returns false when the program could not be
    // started at all.
    if (!dump.waitForFinished(20000) || dump.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("yaz-marcdump failed: %1").arg(QString::fromUtf8(dump.readAllStandardError()));
        return {};
    }
    const QByteArray out = dump.readAllStandardOutput();
    // Only the span from the first "<record" to the last "</record>" is kept, which drops the XML
    // declaration and any collection wrapper.
    const qsizetype from = out.indexOf("<record");
    const qsizetype to = out.lastIndexOf("</record>");
    if (from < 0 || to < from) {
        if (error)
            *error = QStringLiteral("no record in the output of yaz-marcdump");
        return {};
    }
    // 9 is the length of "</record>", so the closing tag is included in the slice.
    QByteArray record = out.mid(from, to + 9 - from);
    // A bare <record> gets the MARCXML namespace declaration; a record tag that already has
    // attributes is kept as it is.
    if (record.startsWith("<record>"))
        record.replace(0, 8, "<record xmlns=\"http://www.loc.gov/MARC21/slim\">");
    return record;
}

bool ZtestServer::writeFiles(QString* error)
{
    // Record i is written as r.zf.<i+1>.xml, so the first record answers result position 1. The
    // element set part matches the backend name in the config. The loop stops at the first
    // failure, and a failed conversion leaves its reason in error from toMarcXml.
    for (int i = 0; i < records_.size(); ++i) {
        const QByteArray xml = toMarcXml(records_[i], error);
        if (xml.isEmpty())
            return false;
        QFile file(folder_.filePath(QStringLiteral("r.%1.%2.xml").arg(QLatin1String(kElementSet)).arg(i + 1)));
        if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size()) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(file.fileName());
            return false;
        }
    }
    QFile pqf(folder_.filePath(QStringLiteral("pqf.properties")));
    // QIODevice::write returns -1 on failure.
    if (!pqf.open(QIODevice::WriteOnly) || pqf.write(kCqlToPqf) < 0) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(pqf.fileName());
        return false;
    }
    return true;
}

bool ZtestServer::start(QString* error)
{
    // Stopping first makes a repeated start replace the running server rather than leave a second
    // one.
    stop();
    if (!folder_.isValid() || !writeFiles(error))
        return false;
    // Five tries, each with a newly probed port, since another process may take a probed port
    // before the server binds it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = unusedPort();
        const QByteArray config = "<yazgfs>\n  <listen id=\"l\">tcp:127.0.0.1:" + QByteArray::number(port_)
            + "</listen>\n"
              "  <server id=\"s\">\n"
              "    <cql2rpn>"
            + folder_.filePath(QStringLiteral("pqf.properties")).toUtf8()
            + "</cql2rpn>\n"
              "    <retrievalinfo>\n"
              "      <retrieval syntax=\"usmarc\">\n"
              "        <backend syntax=\"xml\" name=\""
            + kElementSet
            + "\">\n"
              "          <marc inputformat=\"xml\" outputformat=\"marc\" inputcharset=\"utf-8\" outputcharset=\""
            + options_.recordCharset
            + "\"/>\n"
              "        </backend>\n"
              "      </retrieval>\n"
              "      <retrieval syntax=\"xml\" name=\"marcxml\">\n"
              "        <backend syntax=\"xml\" name=\""
            + kElementSet
            + "\"/>\n"
              "      </retrieval>\n"
              "    </retrievalinfo>\n"
              "  </server>\n"
              "</yazgfs>\n";
        const QString configPath = folder_.filePath(QStringLiteral("gfs.xml"));
        QFile file(configPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
            if (error)
                *error = QStringLiteral("cannot write %1").arg(configPath);
            return false;
        }
        file.close();

        process_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The server appends the element set and position to this "r." prefix to find each record
        // file.
        env.insert(QStringLiteral("YAZ_ZTEST_XML_FETCH"), folder_.filePath(QStringLiteral("r.")));
        process_->setProcessEnvironment(env);
        // Output is merged and not read here; log() reports the log file given with -l instead.
        process_->setProcessChannelMode(QProcess::MergedChannels);
        // -S: one process, no forked children that could outlive it.
        process_->start(QStringLiteral("yaz-ztest"),
            { QStringLiteral("-S"), QStringLiteral("-l"), folder_.filePath(QStringLiteral("ztest.log")),
                QStringLiteral("-f"), configPath });
        // A program that cannot be launched fails at once, without trying other ports.
        if (!process_->waitForStarted(10000)) {
            if (error)
                *error
                    = QStringLiteral("yaz-ztest does not start (Debian package yaz): %1").arg(process_->errorString());
            // Reset so that stop() and the destructor find nothing to kill.
            process_.reset();
            return false;
        }
        // Listening once a connection is accepted.
        for (int wait = 0; wait < 100 && process_->state() == QProcess::Running; ++wait) {
            // Still running a moment later: the listener is this server's, not another's that
            // took the port meanwhile (a server that cannot bind its port ends at once).
            if (listening(port_) && !process_->waitForFinished(100))
                return true;
            // With 100 rounds of 50 ms, the server gets roughly five seconds to start listening on
            // each attempt.
            QThread::msleep(50);
        }
        stop(); // the port was taken meanwhile, or the server failed: another port
    }
    // Reached after five failed attempts; the server's log is appended to show why.
    if (error)
        *error = QStringLiteral("yaz-ztest did not start listening: %1").arg(log());
    return false;
}

void ZtestServer::pause()
{
    // paused_ keeps a repeated call from signalling again; a process that is not running is left
    // alone.
    if (process_ && process_->state() == QProcess::Running && !paused_) {
        ::kill(pid_t(process_->processId()), SIGSTOP);
        paused_ = true;
    }
}

void ZtestServer::resume()
{
    // SIGCONT is sent only if pause() froze the process.
    if (process_ && paused_) {
        ::kill(pid_t(process_->processId()), SIGCONT);
        paused_ = false;
    }
}

void ZtestServer::stop()
{
    if (!process_)
        return;
    // Resuming also clears paused_, so a later start() begins unpaused.
    resume();
    // Nothing to save: the server ends at once.
    process_->kill();
    // Waits up to three seconds for the killed process to be reaped before the QProcess is
    // destroyed.
    process_->waitForFinished(3000);
    process_.reset();
}

QString ZtestServer::log() const
{
    QFile file(folder_.filePath(QStringLiteral("ztest.log")));
    // Empty when the log file does not exist yet, for example before start().
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace zentar::test

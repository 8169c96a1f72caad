#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zentar::test {

// YAZ's test server (`yaz-ztest`, Debian package yaz) on 127.0.0.1 at a free port, answering
// Z39.50 and SRU on the same port for as long as the object lives: the destructor stops it, so a
// failing test never leaves it running. It serves the given ISO 2709 records at result positions
// 1, 2, ...: Z39.50 asks for USMARC and gets them in MARC-8 (or UTF-8, see Options), SRU asks for
// MARCXML. yaz-ztest makes its hit count from the leading digits of a query term ("9631234567"
// gives that many hits, "3 kismalac" 3) and answers a position it has no record for with a
// diagnostic; terms without digits give a random count. Its log (queries as it saw them) is kept.
class ZtestServer {
public:
    struct Options {
        QByteArray recordCharset = "marc-8"; // the character set of the USMARC records sent
    };

    explicit ZtestServer(QList<QByteArray> records);
    ZtestServer(QList<QByteArray> records, Options options);
    ~ZtestServer();
    ZtestServer(const ZtestServer&) = delete;
    ZtestServer& operator=(const ZtestServer&) = delete;

    // Starts the server; false with the reason in `error`.
    bool start(QString* error = nullptr);
    void stop();
    // Freezes the server (SIGSTOP): connections are still accepted by the system, nothing answers.
    void pause();
    void resume();

    int port() const { return port_; }
    QString z3950Address() const { return QStringLiteral("127.0.0.1:%1/Default").arg(port_); }
    QString sruAddress() const { return QStringLiteral("http://127.0.0.1:%1/Default").arg(port_); }
    // What the server logged so far (each search with its query).
    QString log() const;

    // A port on 127.0.0.1 where nothing listens.
    static int unusedPort();
    // A record as MARCXML (one <record> element), converted by yaz-marcdump; empty on failure.
    static QByteArray toMarcXml(const QByteArray& iso2709, QString* error = nullptr);

private:
    bool writeFiles(QString* error);

    QList<QByteArray> records_;
    Options options_;
    QTemporaryDir folder_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    bool paused_ = false;
};

} // namespace zentar::test

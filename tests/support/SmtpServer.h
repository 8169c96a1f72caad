#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace zentar::test {

// A real SMTP server (Python's aiosmtpd) on 127.0.0.1 at a free port, for as long as the object
// lives: the destructor stops it, so a failing test never leaves it running. Every message it
// accepts is parsed by Python's own e-mail package and kept with its decoded subject, headers and
// body, so tests check what a mail program would show.
class SmtpServer {
public:
    struct Options {
        int refuseAfter = -1; // refuse every message after this many (554), -1: never
        QString user; // when set the server demands this login (AUTH over the plain connection)
        QString password;
    };
    struct Received {
        QString mailFrom; // envelope sender
        QStringList rcptTo; // envelope recipients
        QString from; // headers, decoded
        QString to;
        QString subject;
        QString contentType;
        QString charset;
        QString body; // decoded text
        QString raw; // the message as it travelled (ASCII)
    };

    SmtpServer();
    explicit SmtpServer(Options options);
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    // Starts the server; false with the reason in `error`.
    bool start(QString* error = nullptr);
    void stop();
    int port() const { return port_; }
    // "127.0.0.1:<port>", as a department's SMTP server is written.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The messages accepted so far, in the order they arrived.
    QList<Received> messages() const;

private:
    Options options_;
    QTemporaryDir folder_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
};

} // namespace zentar::test

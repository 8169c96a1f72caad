#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Sending e-mail over SMTP (libcurl). No widgets: windows and command-line jobs use it alike.
namespace zentar::platform::smtp {

// The URL of a server written as "host", "host:port", "smtp://host[:port]" or
// "smtps://host[:port]" (TLS from the first byte). Plain SMTP goes to port 25 unless another is
// given. Nothing, with a Hungarian message in `error`, for an empty or unusable text.
std::optional<QString> serverUrl(const QString& text, QString* error = nullptr);

// Is the text one whole e-mail address (local part, "@", a domain with at least one dot)?
// Blanks, several addresses and display names are not.
bool isMailAddress(const QString& text);

struct Message {
    QString fromAddress;
    QString fromName; // optional display names
    QString toAddress;
    QString toName;
    QString subject;
    QString body; // plain text, lines separated by "\n"
};

// The message as it travels: headers (names and subject as UTF-8 encoded words), MIME 1.0,
// text/plain in UTF-8, quoted-printable, CR LF line ends.
QByteArray compose(const Message& message, const QDateTime& date, const QString& messageId);

// One connection to an SMTP server, kept open across messages. STARTTLS is used whenever the
// server offers it; the login is sent only when a user name is set and the server asks for it.
class Client {
public:
    struct Settings {
        QString url; // from serverUrl()
        QString user;
        QString password;
        int timeoutSeconds = 60;
    };

    explicit Client(Settings settings);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Called repeatedly while the client waits for the network (a window repaints there).
    void setWaitHandler(std::function<void()> handler) { waitHandler_ = std::move(handler); }

    // Greeting, EHLO, STARTTLS and login where they apply, then NOOP: the server answers.
    // False with a message in `error` when it does not.
    bool connect(QString* error = nullptr);
    // Sends one message to its one recipient. False with the server's answer in `error`.
    bool send(const Message& message, QString* error = nullptr);
    // Ends the session (QUIT) and closes the connection.
    void disconnect();

private:
    struct Handles;
    bool perform(QString* error);

    Settings settings_;
    std::unique_ptr<Handles> handles_;
    std::function<void()> waitHandler_;
};

} // namespace zentar::platform::smtp

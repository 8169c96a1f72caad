/*
 * Turns a Message into the bytes of a plain-text UTF-8 mail and sends it through libcurl. Header
 * text stays as it is when it is plain ASCII words and otherwise becomes RFC 2047 encoded words;
 * the body becomes quoted-printable, and compose joins the parts with CR LF ends. Client keeps one
 * easy handle and one multi handle in Handles. connect builds them and runs a NOOP, and send then
 * swaps in sender, recipient and payload on the same handle; both go through perform, which drives
 * the multi handle and calls the wait handler between polls. A failed connect drops the handles,
 * and send refuses to run until a connect has succeeded.
 */
#include "platform/Smtp.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace zentar::platform::smtp {

namespace {

void initialiseCurl()
{
    // libcurl needs its global initialisation before any other call, so every Client triggers it,
    // but only the first one in the process actually runs it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value that needs no encoding: printable ASCII without the characters that have a
// meaning in address headers.
bool isPlainWords(const QString& text)
{
    // Empty text matches too, so an empty name or subject goes out as empty bytes rather than as
    // an encoded word.
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9 .\-]*$)"));
    return plain.match(text).hasMatch();
}

// RFC 2047 encoded words ("=?UTF-8?B?...?="), each short enough for a header line, folded.
// Words are cut between characters, never inside one.
QByteArray encodedWords(const QString& text)
{
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // 45 UTF-8 bytes give 60 Base64 characters, and with "=?UTF-8?B?" and "?=" each word is 72
    // characters long. For example, 30 "é" (2 bytes each) make a word of 22 characters (44 bytes,
    // because a 23rd would reach 46), followed by a folded word of 8.
    for (int i = 0; i < text.size();) {
        // A surrogate pair is taken whole, so a 4-byte character is never split across two words.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, length).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += length;
    }
    flush();
    return out;
}

QByteArray headerText(const QString& text)
{
    // Anything outside the plain set, such as a comma, a colon or an accented letter, is encoded.
    return isPlainWords(text) ? text.toLatin1() : encodedWords(text);
}

QByteArray mailbox(const QString& name, const QString& address)
{
    const QByteArray angle = "<" + address.toLatin1() + ">";
    if (name.trimmed().isEmpty())
        return angle;
    // A blank display name gives just "<address>", and the name itself is trimmed before it is
    // encoded.
    return headerText(name.trimmed()) + " " + angle;
}

// Quoted-printable body: UTF-8 bytes, lines of at most 76 characters, CR LF line ends.
QByteArray quotedPrintable(const QString& body)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    QString text = body;
    // CR LF, a lone CR and LF each become one line break, so mixed input yields one CR LF per
    // line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QByteArray bytes = lines.at(n).toUtf8();
        QByteArray line;
        for (int i = 0; i < bytes.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes.at(i));
            const bool last = i == bytes.size() - 1;
            QByteArray piece;
            // A space or tab stays literal only when it is not the line's last byte, because
            // trailing whitespace is encoded as =20 or =09; '=' and every byte outside 33–126
            // become =XX.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, char(c));
            else
                piece = QByteArray("=") + hex[c >> 4] + hex[c & 15];
            // A piece is never split, and 75 leaves room for the "=" soft break, so no line
            // exceeds 76 characters; for example, 80 'a' give 75 'a' then "=" CR LF then 5 'a'.
            if (line.size() + piece.size() > 75) {
                out += line + "=\r\n";
                line.clear();
            }
            line += piece;
        }
        out += line;
        if (n + 1 < lines.size())
            out += "\r\n";
    }
    // The body always ends in CR LF; an empty body is just CR LF.
    return out + "\r\n";
}

QString domainOf(const QString& address)
{
    const int at = address.lastIndexOf(QLatin1Char('@'));
    // Gives the right-hand side of the Message-ID; an address without '@' gets the fixed local
    // domain.
    return at >= 0 ? address.mid(at + 1) : QStringLiteral("zentar.local");
}

} // namespace

std::optional<QString> serverUrl(const QString& text, QString* error)
{
    const QString trimmed = text.trimmed();
    const auto fail = [&](const QString& message) -> std::optional<QString> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (trimmed.isEmpty())
        return fail(QStringLiteral("Nincs megadva SMTP szerver."));
    QString written = trimmed;
    if (!written.contains(QStringLiteral("://")))
        written.prepend(QStringLiteral("smtp://"));
    const QUrl url(written, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("smtp") && scheme != QLatin1String("smtps"))
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (url.path() != QLatin1String("") && url.path() != QLatin1String("/")))
        return fail(QStringLiteral("Az SMTP szerver megadása hibás: \"%1\". Írja így: szerver.hu, szerver.hu:587, "
                                   "smtp://szerver.hu:587 vagy smtps://szerver.hu:465.")
                        .arg(trimmed));
    // QUrl returns an IPv6 host without brackets, and they are added back so the port separator
    // stays unambiguous.
    QString result = scheme + QStringLiteral("://")
        + (url.host().contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host() + QLatin1Char(']') : url.host());
    if (url.port() > 0)
        result += QLatin1Char(':') + QString::number(url.port());
    else if (scheme == QLatin1String("smtp"))
        result += QStringLiteral(":25");
    return result;
}

bool isMailAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(
        R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$)"));
    // The pattern allows dots anywhere in the local part, so these checks reject a leading dot,
    // ".." and a dot just before '@'.
    return text.size() <= 254 && address.match(text).hasMatch() && !text.startsWith(QLatin1Char('.'))
        && !text.contains(QStringLiteral("..")) && !text.contains(QStringLiteral(".@"));
}

QByteArray compose(const Message& message, const QDateTime& date, const QString& messageId)
{
    QByteArray out;
    // The empty line after the headers separates them from the body.
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + mailbox(message.fromName, message.fromAddress) + "\r\n";
    out += "To: " + mailbox(message.toName, message.toAddress) + "\r\n";
    out += "Subject: " + headerText(message.subject) + "\r\n";
    out += "Message-ID: <" + messageId.toLatin1() + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "\r\n";
    out += quotedPrintable(message.body);
    return out;
}

// libcurl callbacks receive a pointer to this struct, which unique_ptr keeps at one address for as
// long as the handles live.
struct Client::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* recipients = nullptr;
    // It is registered as CURLOPT_ERRORBUFFER, and perform clears it before each transfer so an
    // old message never shows.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray payload;
    qsizetype sent = 0;
    QByteArray lastReply; // the server's last answer line, named in messages

    ~Handles()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (recipients)
            curl_slist_free_all(recipients);
    }

    // Copies the next slice of the payload and advances `sent`; returning 0 ends the upload. For
    // example, a 1000-byte payload takes one call returning 1000, then one returning 0.
    static size_t read(char* buffer, size_t size, size_t count, void* data)
    {
        auto* self = static_cast<Handles*>(data);
        const qsizetype left = self->payload.size() - self->sent;
        const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
        memcpy(buffer, self->payload.constData() + self->sent, size_t(n));
        self->sent += n;
        return size_t(n);
    }
    // Reply data is accepted and dropped; returning the full size tells libcurl the write
    // succeeded.
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        if (type == CURLINFO_HEADER_IN) {
            auto* self = static_cast<Handles*>(user);
            // Each incoming reply line overwrites the previous one, so only the latest is kept.
            self->lastReply = QByteArray(data, qsizetype(size)).trimmed();
        }
        return 0;
    }
};

Client::Client(Settings settings)
    : settings_(std::move(settings))
{
    initialiseCurl();
}

Client::~Client()
{
    disconnect();
}

bool Client::perform(QString* error)
{
    Handles& h = *handles_;
    h.errorBuffer[0] = 0;
    h.lastReply.clear();
    curl_multi_add_handle(h.multi, h.easy);
    int running = 1;
    CURLMcode multiResult = CURLM_OK;
    // The loop ends when no transfer is running or the multi call fails; between rounds it polls
    // for at most 50 ms and then calls the wait handler, so the handler runs repeatedly during
    // long waits.
    while (running) {
        multiResult = curl_multi_perform(h.multi, &running);
        if (multiResult != CURLM_OK || !running)
            break;
        curl_multi_poll(h.multi, nullptr, 0, 50, nullptr);
        if (waitHandler_)
            waitHandler_();
    }
    // A multi-level failure counts as CURLE_FAILED_INIT unless a completion message for this
    // handle reports its own result.
    CURLcode result = multiResult == CURLM_OK ? CURLE_OK : CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(h.multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == h.easy)
            result = message->data.result;
    }
    // The easy handle is detached after every transfer so that the next perform can add it again.
    curl_multi_remove_handle(h.multi, h.easy);
    if (result == CURLE_OK)
        return true;
    if (error) {
        QString detail = QString::fromUtf8(h.errorBuffer).trimmed();
        if (detail.isEmpty())
            detail = QString::fromUtf8(curl_easy_strerror(result));
        // The server's last reply is added only when the libcurl message does not already contain
        // it.
        if (!h.lastReply.isEmpty() && !detail.contains(QString::fromUtf8(h.lastReply)))
            detail += QStringLiteral(" (a szerver válasza: %1)").arg(QString::fromUtf8(h.lastReply));
        *error = detail;
    }
    return false;
}

bool Client::connect(QString* error)
{
    // Any earlier session ends before the new handles replace it.
    disconnect();
    handles_ = std::make_unique<Handles>();
    Handles& h = *handles_;
    h.multi = curl_multi_init();
    h.easy = curl_easy_init();
    if (!h.multi || !h.easy) {
        if (error)
            *error = QStringLiteral("Az e-mail küldés nem indítható.");
        handles_.reset();
        return false;
    }
    const QByteArray url = settings_.url.toUtf8();
    curl_easy_setopt(h.easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(h.easy, CURLOPT_ERRORBUFFER, h.errorBuffer);
    // Keeps libcurl from using signals, since the process has several threads.
    curl_easy_setopt(h.easy, CURLOPT_NOSIGNAL, 1L);
    // Straight to the server: a proxy set in the environment for web traffic does not carry mail.
    curl_easy_setopt(h.easy, CURLOPT_PROXY, "");
    // The one setting bounds both making the connection and waiting for each reply.
    curl_easy_setopt(h.easy, CURLOPT_CONNECTTIMEOUT, long(settings_.timeoutSeconds));
    curl_easy_setopt(h.easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings_.timeoutSeconds));
    // Encryption whenever the server offers it; smtps:// is encrypted from the start.
    curl_easy_setopt(h.easy, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // With no user name, no credentials are set and libcurl does not log in.
    if (!settings_.user.isEmpty()) {
        const QByteArray user = settings_.user.toUtf8();
        const QByteArray password = settings_.password.toUtf8();
        curl_easy_setopt(h.easy, CURLOPT_USERNAME, user.constData()); // libcurl copies option strings
        curl_easy_setopt(h.easy, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h.easy, CURLOPT_WRITEFUNCTION, &Handles::discard);
    curl_easy_setopt(h.easy, CURLOPT_READFUNCTION, &Handles::read);
    curl_easy_setopt(h.easy, CURLOPT_READDATA, &h);
    curl_easy_setopt(h.easy, CURLOPT_DEBUGFUNCTION, &Handles::debug);
    curl_easy_setopt(h.easy, CURLOPT_DEBUGDATA, &h);
    curl_easy_setopt(h.easy, CURLOPT_VERBOSE, 1L); // feeds the debug function, which keeps the replies

    // The connection is made and kept by a NOOP the server must answer.
    curl_easy_setopt(h.easy, CURLOPT_CUSTOMREQUEST, "NOOP");
    // With upload off, the transfer is only the NOOP command.
    curl_easy_setopt(h.easy, CURLOPT_UPLOAD, 0L);
    if (!perform(error)) {
        // After a failure no handles remain, so send reports that there is no connection.
        handles_.reset();
        return false;
    }
    return true;
}

bool Client::send(const Message& message, QString* error)
{
    if (!handles_) {
        if (error)
            *error = QStringLiteral("Nincs kapcsolat az SMTP szerverrel.");
        return false;
    }
    Handles& h = *handles_;
    // Milliseconds since the epoch, then this pointer XOR the recipient's hash in hex, then '@'
    // and the sender's domain.
    const QString id = QStringLiteral("%1.%2@%3")
                           .arg(QDateTime::currentMSecsSinceEpoch())
                           .arg(quintptr(this) ^ quintptr(qHash(message.toAddress)), 0, 16)
                           .arg(domainOf(message.fromAddress));
    h.payload = compose(message, QDateTime::currentDateTime(), id);
    // The read callback starts again from the first byte of the new payload.
    h.sent = 0;
    // Only one recipient is sent each time, so the previous list is replaced.
    if (h.recipients)
        curl_slist_free_all(h.recipients);
    h.recipients = curl_slist_append(nullptr, ("<" + message.toAddress.toUtf8() + ">").constData());
    const QByteArray from = "<" + message.fromAddress.toUtf8() + ">";
    // Clearing the NOOP request makes libcurl run the mail transfer (MAIL FROM, RCPT TO, DATA).
    curl_easy_setopt(h.easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(h.easy, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h.easy, CURLOPT_MAIL_RCPT, h.recipients);
    curl_easy_setopt(h.easy, CURLOPT_UPLOAD, 1L);
    // The upload size is the whole composed payload, which the read callback supplies.
    curl_easy_setopt(h.easy, CURLOPT_INFILESIZE_LARGE, curl_off_t(h.payload.size()));
    return perform(error);
}

void Client::disconnect()
{
    // Cleaning up the multi handle ends the cached connection with QUIT.
    handles_.reset();
}

} // namespace zentar::platform::smtp

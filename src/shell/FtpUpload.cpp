/*
 * Reads the upload settings from the working folder and sends one local file to an FTP or FTPS
 * folder through libcurl. readSettings decodes the hand-edited file, takes url, user, password and
 * tls only from the [ftp] section, and rejects a url that has no host or another scheme. upload
 * loads the whole file into memory and lets curl pull it through readData, while transferInfo
 * passes the bytes sent to the caller. upload then turns curl's result code into an UploadError
 * with a Hungarian message. The curl global setup runs once, before the first handle is made.
 */
#include "shell/FtpUpload.h"

#include "platform/AppContext.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace zentar::shell::ftp {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// State shared by readData and transferInfo during one transfer: the file's bytes, how far curl
// has read into them, and the caller's progress callback.
struct Upload {
    QByteArray data;
    qint64 position = 0;
    const Progress* progress = nullptr;
};

// Copies at most size*count bytes from the current position and advances it. At the end it returns
// 0, which curl takes as the end of the upload. For example, a 100000-byte file read in 65536-byte
// requests gives 65536, then 34464, then 0.
size_t readData(char* buffer, size_t size, size_t count, void* state)
{
    auto* upload = static_cast<Upload*>(state);
    const qint64 n = std::min<qint64>(qint64(size * count), upload->data.size() - upload->position);
    std::memcpy(buffer, upload->data.constData() + upload->position, size_t(n));
    upload->position += n;
    return size_t(n);
}

// Reports bytes uploaded so far against the in-memory size and ignores the download counters;
// returning 0 lets curl go on.
int transferInfo(void* state, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto* upload = static_cast<Upload*>(state);
    if (upload->progress && *upload->progress)
        (*upload->progress)(qint64(sent), upload->data.size());
    return 0;
}

// curl_global_init must come before curl_easy_init; call_once runs it a single time even when
// several threads upload.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

Settings readSettings(const platform::Folders& folders)
{
    const QString file = folders.workFile(settingsFileName());
    const QString howTo
        = QStringLiteral("Adja meg a(z) %1 fájl [ftp] szakaszában a szerver címét (url=ftp://szerver/mappa/), "
                         "a felhasználót (user=) és a jelszót (password=).")
              .arg(native(file));
    QFile in(file);
    // A missing or unreadable file throws with the how-to text, which names the file's full path.
    if (!in.open(QIODevice::ReadOnly))
        throw UploadError(QStringLiteral("A feltöltés nincs beállítva. ") + howTo);
    const QByteArray bytes = in.readAll();
    // Written by hand in any editor: UTF-8 when the bytes are UTF-8, else Windows-1250.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    QStringList lines;
    // A decode error means the bytes are not UTF-8, so the file is read again through
    // readTextFile; otherwise a byte-order mark is dropped before splitting.
    if (utf8.hasError())
        lines = platform::readTextFile(file);
    else
        lines = text.remove(QChar(0xFEFF)).split(QLatin1Char('\n'));
    Settings settings;
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the section, so its keys are skipped; "[FTP]" matches too.
            inSection = line.compare(QLatin1String("[ftp]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        // Keys match in any case; a later duplicate key overwrites an earlier one.
        const QString key = line.left(equals).trimmed().toLower();
        // The value as written after "=": a password may hold blanks, commas or quotes.
        const QString value = raw.mid(raw.indexOf(QLatin1Char('=')) + 1).trimmed();
        // tls is on only for yes, igen or 1, with the words in any case; any other value or a
        // missing key leaves TLS off.
        if (key == QLatin1String("url"))
            settings.url = value;
        else if (key == QLatin1String("user"))
            settings.user = value;
        else if (key == QLatin1String("password"))
            settings.password = value;
        else if (key == QLatin1String("tls"))
            settings.requireTls = value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
                || value.compare(QLatin1String("igen"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
    }
    // Only the url is checked here; an empty user or password passes and fails later at login.
    const QUrl url(settings.url);
    if (settings.url.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("ftp") && url.scheme() != QLatin1String("ftps")))
        throw UploadError(QStringLiteral("A feltöltés nincs beállítva: a szerver címe hiányzik vagy hibás. ") + howTo);
    return settings;
}

QString remoteUrl(const QString& url, const QString& fileName)
{
    QString folder = url;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

void upload(const Settings& settings, const QString& localFile, const Progress& progress)
{
    QFile file(localFile);
    if (!file.exists())
        throw UploadError(QStringLiteral("A(z) %1 fájl nem található, nincs mit feltölteni.").arg(native(localFile)));
    if (!file.open(QIODevice::ReadOnly))
        throw UploadError(QStringLiteral("A(z) %1 fájl nem olvasható: %2").arg(native(localFile), file.errorString()));
    // progress is stored by address; the caller's object lives until upload returns, after the
    // transfer ends.
    Upload state;
    state.data = file.readAll();
    state.progress = &progress;

    initialiseOnce();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw UploadError(QStringLiteral("A feltöltés nem indítható el."));
    CURL* c = curl.get();
    const QByteArray url = remoteUrl(settings.url, QFileInfo(localFile).fileName()).toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    // curl writes a readable reason here on failure; it starts empty so that an unused buffer
    // falls back to curl_easy_strerror.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readData);
    curl_easy_setopt(c, CURLOPT_READDATA, &state);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(state.data.size()));
    // curl calls transferInfo only while NOPROGRESS is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, 60L);
    // Remote folders missing from the url's path are created on the server.
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    if (settings.requireTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));

    const CURLcode result = curl_easy_perform(c);
    if (result == CURLE_OK)
        return;
    const QString detail = QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(result));
    const QString host = QUrl(settings.url).host();
    // Connection, login and refused-file failures get their own message; every other code gets the
    // generic text.
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
        throw UploadError(QStringLiteral("Nem sikerült kapcsolódni a szerverhez (%1). (%2)").arg(host, detail));
    case CURLE_LOGIN_DENIED:
        throw UploadError(QStringLiteral("A szerver elutasította a bejelentkezést (felhasználó: %1). Ellenőrizze a "
                                         "felhasználónevet és a jelszót a(z) %2 fájlban. (%3)")
                              .arg(settings.user, settingsFileName(), detail));
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
        throw UploadError(
            QStringLiteral("A szerver nem fogadta a fájlt (%1). (%2)").arg(QString::fromUtf8(url), detail));
    default:
        throw UploadError(QStringLiteral("A feltöltés nem sikerült. (%1)").arg(detail));
    }
}

} // namespace zentar::shell::ftp

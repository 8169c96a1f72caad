#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace zentar::platform {
struct Folders;
}

namespace zentar::shell::ftp {

// Where files are uploaded: the [ftp] section of "ftp.ini" in the working folder.
//   [ftp]
//   url=ftp://konyvtar.example.hu/zentar/      (or ftps://… for TLS from the start)
//   user=zentar
//   password=…
//   tls=yes                                    (optional: TLS on an ftp:// connection, required)
struct Settings {
    QString url; // the remote folder; the file keeps its own name in it
    QString user;
    QString password;
    bool requireTls = false;
};

// The configuration file's name in the working folder.
inline QString settingsFileName()
{
    return QStringLiteral("ftp.ini");
}

// A failed upload, with the Hungarian text shown to the librarian.
class UploadError : public std::runtime_error {
public:
    explicit UploadError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Reads the settings; throws UploadError naming the file when it or its url is missing.
Settings readSettings(const platform::Folders& folders);

// The address of `fileName` in the remote folder of `url`.
QString remoteUrl(const QString& url, const QString& fileName);

// Bytes sent so far and the file's size.
using Progress = std::function<void(qint64 sent, qint64 total)>;

// Uploads `localFile` under its own name into the remote folder, replacing a copy there (the
// folder is created when missing). One attempt; every failure throws UploadError: no connection,
// refused login, refused file, missing local file.
void upload(const Settings& settings, const QString& localFile, const Progress& progress = {});

} // namespace zentar::shell::ftp

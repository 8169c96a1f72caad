#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The library catalogues on the network that copy cataloguing searches (Z39.50 or SRU), as the
// librarian lists them in the file "katalogusok.ini" of the working folder. Nothing is preset.
namespace zentar::catalogue::network {

struct Target {
    QString name; // shown in the hit list and in every message about the target
    QString address; // "host:port/database" (Z39.50) or "http(s)://host:port/path" (SRU)
    QString syntax = QStringLiteral("usmarc"); // "usmarc" (MARC 21) or "hunmarc"
    // "auto": the record decides (leader position 9, else MARC-8); "marc-8", "utf-8", or a
    // character set YAZ converts from (e.g. "iso-8859-2").
    QString charset = QStringLiteral("auto");
    QString user;
    QString password;
    int timeoutSeconds = 15; // silence after which the target counts as not answering
    int maxRecords = 20; // records taken from one target's hits
    // The SRU indexes (CQL) of the three searches; Z39.50 uses Bib-1 use attributes 7, 1003, 4.
    QString sruIsbnIndex = QStringLiteral("bath.isbn");
    QString sruAuthorIndex = QStringLiteral("dc.creator");
    QString sruTitleIndex = QStringLiteral("dc.title");

    bool isSru() const;
    // The host and port (for messages): "z3950.example.hu:210".
    QString hostPort() const;
};

struct Configuration {
    std::vector<Target> targets;
    QStringList errors; // Hungarian, one per line of the file that could not be used
};

// The file's name in the working folder.
inline QString fileName()
{
    return QStringLiteral("katalogusok.ini");
}
QString filePath(const QString& workFolder);

// Reads the targets from the text (UTF-8). A section "[name]" starts a target; its lines are
// "key = value": cim, formatum, karakterkeszlet, felhasznalo, jelszo, idokorlat, talalat,
// sru-isbn, sru-szerzo, sru-cim. Blank lines and lines starting with "#" or ";" are comments. A
// target without "cim" and every line that cannot be used are named in `errors`.
Configuration parse(const QString& text);
// Reads the file; a missing file gives no targets and no error.
Configuration load(const QString& path);

// "Nincs beállítva hálózati katalógus ..." naming the file where targets are listed.
QString noTargetMessage(const QString& path);

} // namespace zentar::catalogue::network

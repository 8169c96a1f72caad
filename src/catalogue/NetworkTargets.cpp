/*
 * Turns the text of the catalogue list into targets and error lines, and works out each target's
 * host and port for messages. parse walks the lines once and keeps a pointer to the target whose
 * section is open. Its finish step closes that section and drops a target that never got an
 * address; it runs before each new section and after the last line. load reads the file and hands
 * its UTF-8 text to parse. Every line that cannot be used adds one Hungarian line to errors, and a
 * rejected value leaves the target's default in place.
 */
#include "catalogue/NetworkTargets.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace zentar::catalogue::network {

namespace {

// Seconds and record counts a librarian may reasonably set.
constexpr int MaxTimeoutSeconds = 600;
constexpr int MaxRecordsLimit = 200;

// Accepts only a whole number from 1 to limit, and writes out only then. With "0", "abc" or "601"
// (timeout, limit 600) the caller's value stays as it was.
bool positiveNumber(const QString& text, int limit, int* out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > limit)
        return false;
    *out = value;
    return true;
}

} // namespace

bool Target::isSru() const
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString Target::hostPort() const
{
    if (isSru()) {
        const QUrl url(address);
        const int port = url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
        return QStringLiteral("%1:%2").arg(url.host()).arg(port);
    }
    QString rest = address;
    if (rest.startsWith(QLatin1String("tcp:"), Qt::CaseInsensitive))
        rest = rest.mid(4);
    else if (rest.startsWith(QLatin1String("z3950://"), Qt::CaseInsensitive))
        rest = rest.mid(8);
    rest = rest.section(QLatin1Char('/'), 0, 0);
    if (!rest.contains(QLatin1Char(':')))
        rest += QStringLiteral(":210");
    return rest;
}

QString filePath(const QString& workFolder)
{
    return QDir(workFolder).filePath(fileName());
}

Configuration parse(const QString& text)
{
    Configuration config;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Points into config.targets. finish always clears it before a push_back, and it is taken
    // again from back() right after, so it is never used across a reallocation.
    Target* current = nullptr;
    int sectionLine = 0;
    const auto finish = [&] {
        // The target without an address is the last element, because current was taken from back()
        // and nothing is pushed while its section is open; pop_back removes exactly that target.
        if (current && current->address.isEmpty()) {
            config.errors << QStringLiteral("%1. sor: a(z) „%2” katalógusnak nincs címe (cim = ...), kimarad.")
                                 .arg(sectionLine)
                                 .arg(current->name);
            config.targets.pop_back();
        }
        current = nullptr;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i].trimmed();
        // A byte order mark can only stand before the first line, so only that line is checked.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            finish();
            // A malformed header such as "[" or "[name" starts no target. Because finish has
            // already cleared current, the keys below it are reported as coming before any name,
            // until the next valid header.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3) {
                config.errors << QStringLiteral("%1. sor: hibás katalógusnév: %2").arg(lineNo).arg(line);
                continue;
            }
            config.targets.push_back(Target {});
            current = &config.targets.back();
            current->name = line.mid(1, line.size() - 2).trimmed();
            sectionLine = lineNo;
            continue;
        }
        // Only the first "=" splits the line, so a value such as a password may itself contain
        // "=". Keys are compared in lower case; values keep their case.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            config.errors << QStringLiteral("%1. sor: „kulcs = érték” alakú sort várok: %2").arg(lineNo).arg(line);
            continue;
        }
        if (!current) {
            config.errors << QStringLiteral("%1. sor: a beállítás előtt meg kell adni a katalógus nevét [név]: %2")
                                 .arg(lineNo)
                                 .arg(line);
            continue;
        }
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        const auto bad = [&](const QString& why) {
            config.errors << QStringLiteral("%1. sor (%2): %3").arg(lineNo).arg(current->name, why);
        };
        if (key == u"cim") {
            current->address = value;
        } else if (key == u"formatum") {
            const QString syntax = value.toLower();
            if (syntax == u"usmarc" || syntax == u"marc21")
                current->syntax = QStringLiteral("usmarc");
            else if (syntax == u"hunmarc")
                current->syntax = QStringLiteral("hunmarc");
            else
                bad(QStringLiteral("a formátum usmarc, marc21 vagy hunmarc lehet, nem „%1”").arg(value));
        } else if (key == u"karakterkeszlet") {
            // An empty value falls back to "auto" instead of leaving the character set empty.
            current->charset = value.isEmpty() ? QStringLiteral("auto") : value.toLower();
        } else if (key == u"felhasznalo") {
            current->user = value;
        } else if (key == u"jelszo") {
            current->password = value;
        } else if (key == u"idokorlat") {
            if (!positiveNumber(value, MaxTimeoutSeconds, &current->timeoutSeconds))
                bad(QStringLiteral("az időkorlát 1 és %1 közötti másodperc lehet, nem „%2”")
                        .arg(MaxTimeoutSeconds)
                        .arg(value));
        } else if (key == u"talalat") {
            if (!positiveNumber(value, MaxRecordsLimit, &current->maxRecords))
                bad(QStringLiteral("a találatok száma 1 és %1 között lehet, nem „%2”").arg(MaxRecordsLimit).arg(value));
        } else if (key == u"sru-isbn") {
            current->sruIsbnIndex = value;
        } else if (key == u"sru-szerzo") {
            current->sruAuthorIndex = value;
        } else if (key == u"sru-cim") {
            current->sruTitleIndex = value;
        } else {
            bad(QStringLiteral("ismeretlen beállítás: %1").arg(key));
        }
    }
    finish();
    return config;
}

Configuration load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        Configuration config;
        config.errors << QStringLiteral("A(z) %1 fájl nem olvasható: %2").arg(path, file.errorString());
        return config;
    }
    return parse(QString::fromUtf8(file.readAll()));
}

QString noTargetMessage(const QString& path)
{
    return QStringLiteral("Nincs beállítva hálózati katalógus (Z39.50 vagy SRU).\n"
                          "A katalógusokat a(z) %1 fájlban adhatja meg; a leírás mintát is mutat.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace zentar::catalogue::network

/*
 * Runs a throwaway SMTP server as a child Python process executing the embedded aiosmtpd script,
 * and reads back what it accepted. start() launches the script with the temporary folder, the
 * refusal limit and the credentials as arguments, then blocks until the script prints its READY
 * line with the chosen port. stop() closes the child's standard input, which ends the script, and
 * kills the child if it lingers. Accepted mails land as numbered JSON files in folder_, and
 * messages() parses them back into Received records in name order.
 */
#include "support/SmtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zentar::test {

namespace {

// The server: accepts messages into the folder (one JSON file each, written atomically), refuses
// after a number of them when asked, demands a login when a user is given. It prints "READY
// <port>" once listening and runs until its standard input closes.
const char* const kServerScript = R"PY(
import asyncio, email, json, os, socket, sys
from email import policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, refuse_after, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]

class Handler:
    def __init__(self):
        self.count = 0
    async def handle_DATA(self, server, session, envelope):
        if refuse_after >= 0 and self.count >= refuse_after:
            return '554 5.7.1 Uzenet elutasitva'
        self.count += 1
        message = email.message_from_bytes(envelope.original_content, policy=policy.default)
        data = {
            'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos,
            'from': str(message['from']), 'to': str(message['to']), 'subject': str(message['subject']),
            'content_type': message.get_content_type(), 'charset': message.get_content_charset() or '',
            'body': message.get_content(), 'raw': envelope.original_content.decode('ascii', 'replace'),
        }
        path = os.path.join(folder, '%04d.json' % self.count)
        with open(path + '.tmp', 'w', encoding='utf-8') as out:
            json.dump(data, out, ensure_ascii=False)
        os.replace(path + '.tmp', path)
        return '250 OK'

def authenticate(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
        and auth_data.password.decode() == password
    return AuthResult(success=ok, handled=False)

extra = {}
if user:
    extra = dict(authenticator=authenticate, auth_required=True, auth_require_tls=False)
for attempt in range(10):
    probe = socket.socket()
    probe.bind(('127.0.0.1', 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Handler(), hostname='127.0.0.1', port=port, **extra)
    try:
        controller.start()
        break
    except Exception:
        continue
else:
    sys.exit('no free port')
print('READY %d' % port, flush=True)
sys.stdin.read()
controller.stop()
)PY";

// Debian's interpreter, which has the python3-aiosmtpd package, even when another python3 (a
// pyenv, a virtualenv) comes first on the PATH.
QString python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}

} // namespace

SmtpServer::SmtpServer()
    : SmtpServer(Options {})
{
}

SmtpServer::SmtpServer(Options options)
    : options_(std::move(options))
{
}

SmtpServer::~SmtpServer()
{
    stop();
}

bool SmtpServer::start(QString* error)
{
    // Any previous child is stopped first, so one object never owns two servers.
    stop();
    process_ = std::make_unique<QProcess>();
    // Separate channels keep the script's stderr out of the READY line; fail appends that stderr
    // to the error text.
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // The four trailing arguments become sys.argv[1..4]. refuseAfter -1 passes as "-1", which the
    // script treats as never refusing, and an empty user turns authentication off.
    process_->start(python(),
        { QStringLiteral("-c"), QString::fromUtf8(kServerScript), folder_.path(), QString::number(options_.refuseAfter),
            options_.user, options_.password });
    // Every failure path collects what the child wrote to stderr, such as a Python traceback,
    // before stopping it.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why + QStringLiteral(" ") + QString::fromUtf8(process_->readAllStandardError());
        stop();
        return false;
    };
    if (!process_->waitForStarted(10000))
        return fail(QStringLiteral("python3 nem indul:"));
    QByteArray output;
    // Output can arrive in pieces, so it is collected until a whole line is present, with each
    // wait allowed up to 20 seconds.
    while (!output.contains('\n')) {
        if (!process_->waitForReadyRead(20000))
            return fail(QStringLiteral("az SMTP szerver nem indult el:"));
        output += process_->readAllStandardOutput();
    }
    const QByteArray line = output.left(output.indexOf('\n')).trimmed();
    if (!line.startsWith("READY "))
        return fail(QStringLiteral("az SMTP szerver nem indult el: %1").arg(QString::fromUtf8(line)));
    // Skips the six characters of "READY ", so "READY 40123" gives 40123; a non-numeric rest gives
    // 0 and start() returns false.
    port_ = line.mid(6).toInt();
    return port_ > 0;
}

void SmtpServer::stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // Closing stdin ends the script's sys.stdin.read(), so the script stops its controller and
        // exits; kill() is the fallback after five seconds.
        process_->closeWriteChannel();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(5000);
        }
    }
    process_.reset();
}

QList<SmtpServer::Received> SmtpServer::messages() const
{
    QList<Received> result;
    const QDir dir(folder_.path());
    // The script names files by a four-digit counter, so name order is arrival order (0001.json,
    // 0002.json). Its .tmp files, written before the atomic rename, don't match *.json, so a
    // half-written message is never read.
    for (const QString& name : dir.entryList({ QStringLiteral("*.json") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Invalid JSON gives an empty object, so such a file still yields a Received with empty
        // fields.
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        Received r;
        r.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& v : o.value(QStringLiteral("rcpt_tos")).toArray())
            r.rcptTo << v.toString();
        r.from = o.value(QStringLiteral("from")).toString();
        r.to = o.value(QStringLiteral("to")).toString();
        r.subject = o.value(QStringLiteral("subject")).toString();
        r.contentType = o.value(QStringLiteral("content_type")).toString();
        r.charset = o.value(QStringLiteral("charset")).toString();
        // Line endings are normalised to \n, so tests can compare bodies written with plain
        // newlines.
        r.body = o.value(QStringLiteral("body")).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        r.raw = o.value(QStringLiteral("raw")).toString();
        result << r;
    }
    return result;
}

} // namespace zentar::test

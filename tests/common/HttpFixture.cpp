/*
 * Runs a Python HTTP server as a child process and drives it from a test over its control paths.
 * The constructors launch the script and read the port from its first output line; that port then
 * goes into the URLs and control requests. A port of 0 marks a server that never came up, and
 * control() gives up at once in that state. Route and request calls all go through control(),
 * which blocks on its own socket for one exchange. What the server reports about routes is
 * gathered in m_info until reset().
 */
#include "tests/common/HttpFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpSocket>
#include <memory>

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr int kControlTimeoutMs = 10000;
} // namespace

QString HttpFixture::scriptPath()
{
    // The macro has to expand to a string literal, because the compiler joins it to the file name.
    return QStringLiteral(AMPLIQ_TEST_FIXTURES_DIR "/http_server.py");
}

HttpFixture::HttpFixture()
{
    start({});
}

HttpFixture::HttpFixture(const QString& tlsCertificate, const QString& tlsKey)
    : m_tlsCertificate(tlsCertificate)
{
    // The member is set before start() runs, and its being non-empty is what later switches
    // baseUrl() to https and control() to a TLS socket.
    start({ QStringLiteral("--tls"), tlsCertificate, tlsKey });
}

bool HttpFixture::makeTestCertificate(const QString& folder, QString* certificate, QString* key, QString* error,
                                      const QString& dnsName)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) {
        *error = QStringLiteral("openssl not found");
        return false;
    }
    *certificate = folder + QStringLiteral("/server.crt");
    *key = folder + QStringLiteral("/server.key");
    QProcess tool;
    // With both channels merged, readAll() below also returns what openssl wrote to standard
    // error, so the reason for a failure reaches the caller.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(openssl, { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                          QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=IP:127.0.0.1")
                              + (dnsName.isEmpty() ? QString() : QStringLiteral(",DNS:") + dnsName),
                          QStringLiteral("-keyout"), *key, QStringLiteral("-out"), *certificate });
    // The first test covers a program that did not start as well as one still running after 30
    // seconds; the exit status is looked at separately because a crash has no meaningful exit
    // code.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(tool.readAll());
        return false;
    }
    return true;
}

void HttpFixture::start(const QStringList& extraArguments)
{
    // Server errors (tracebacks) show up in the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), QStringList { QStringLiteral("-u"), scriptPath() } + extraArguments);
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start python3: ") + m_process.errorString();
        return;
    }
    // Output may arrive in pieces, so this waits for a whole line: "81" followed by "23\n" must be
    // read as 8123, not 81. The timeout starts afresh with each wait.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kStartTimeoutMs)) {
            m_error = QStringLiteral("http_server.py printed no port");
            return;
        }
    }
    bool ok = false;
    // The line still carries its newline, which trimmed() removes before the conversion. Text that
    // is no number clears ok; 0 is refused because it means "not running" here, and a value above
    // 65535 would be cut by the cast to quint16.
    const uint port = m_process.readLine().trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        m_error = QStringLiteral("http_server.py printed no valid port");
        return;
    }
    // This is the sole place that sets the port, so after an early return above isRunning() stays
    // false and m_error holds the reason.
    m_port = static_cast<quint16>(port);
}

HttpFixture::~HttpFixture()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    m_process.closeWriteChannel();
    // A server that ignores the closed input gets two seconds before it is killed; the second wait
    // lets QProcess collect the ended child before it is destroyed.
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString HttpFixture::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tlsCertificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(m_port);
}

QString HttpFixture::url(const QString& path) const
{
    return baseUrl() + path;
}

bool HttpFixture::control(const QByteArray& method, const QByteArray& path, const QByteArray& body, QByteArray* answer) const
{
    if (!isRunning())
        return false;
    std::unique_ptr<QTcpSocket> owned;
    if (m_tlsCertificate.isEmpty()) {
        owned = std::make_unique<QTcpSocket>();
        owned->connectToHost(QStringLiteral("127.0.0.1"), m_port);
        if (!owned->waitForConnected(kControlTimeoutMs))
            return false;
    } else {
        auto tls = std::make_unique<QSslSocket>();
        QSslConfiguration config = tls->sslConfiguration();
        // A self-signed certificate is its own issuer, so listing it as the CA lets the handshake
        // verify without touching the system's certificates. This must be set before the
        // connection starts.
        config.setCaCertificates(QSslCertificate::fromPath(m_tlsCertificate));
        tls->setSslConfiguration(config);
        tls->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        if (!tls->waitForEncrypted(kControlTimeoutMs))
            return false;
        owned = std::move(tls);
    }
    QTcpSocket& socket = *owned;
    // Content-Length is sent for an empty body too, as 0, so the end of the request is defined
    // without closing the connection.
    QByteArray request = method + ' ' + path
                         + " HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: application/json\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);
    if (!socket.waitForBytesWritten(kControlTimeoutMs))
        return false;
    QByteArray reply;
    // HTTP/1.0: the server closes the connection after its answer.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kControlTimeoutMs))
        reply += socket.readAll();
    // Picks up bytes that arrived together with the close, when the loop ends or is never entered
    // because the socket has already left the connected state.
    reply += socket.readAll();
    // In "HTTP/1.0 200 OK" the version and its space take positions 0 to 8, so the three
    // characters from 9 are the status. The body starts 4 bytes after the split, past the blank
    // line's "\r\n\r\n".
    const int split = reply.indexOf("\r\n\r\n");
    if (split < 0 || !reply.startsWith("HTTP/1.") || reply.mid(9, 3) != "200")
        return false;
    if (answer)
        *answer = reply.mid(split + 4);
    return true;
}

bool HttpFixture::postRoutes(const QByteArray& json)
{
    QByteArray answer;
    if (!control("POST", "/__routes", json, &answer))
        return false;
    // Entries are merged by path: a path set again gets its new size and hash, while earlier
    // routes keep theirs. An answer that is no JSON object adds nothing.
    const QJsonObject info = QJsonDocument::fromJson(answer).object();
    for (auto it = info.begin(); it != info.end(); ++it)
        m_info.insert(it.key(), it.value());
    return true;
}

bool HttpFixture::setRoutes(const QJsonObject& routes)
{
    return postRoutes(QJsonDocument(routes).toJson(QJsonDocument::Compact));
}

bool HttpFixture::setRoutes(const QJsonArray& routes)
{
    return postRoutes(QJsonDocument(routes).toJson(QJsonDocument::Compact));
}

bool HttpFixture::setRoute(const QString& path, const QJsonObject& route)
{
    return setRoutes(QJsonObject { { path, route } });
}

bool HttpFixture::reset()
{
    // Cleared before the request, so no old route info remains even when the server cannot be
    // reached.
    m_info = {};
    return control("POST", "/__reset", QByteArray(), nullptr);
}

QJsonArray HttpFixture::requests() const
{
    QByteArray answer;
    // A failed exchange and a server with no recorded requests both give an empty array.
    if (!control("GET", "/__requests", QByteArray(), &answer))
        return {};
    return QJsonDocument::fromJson(answer).array();
}

#include "tests/common/HttpFixture.h"

#include <QJsonDocument>
#include <QTcpSocket>

namespace {
constexpr int kStartTimeoutMs = 10000;
constexpr int kControlTimeoutMs = 10000;
} // namespace

QString HttpFixture::scriptPath()
{
    return QStringLiteral(AMPLIQ_TEST_FIXTURES_DIR "/http_server.py");
}

HttpFixture::HttpFixture()
{
    // Server errors (tracebacks) show up in the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), {QStringLiteral("-u"), scriptPath()});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        m_error = QStringLiteral("cannot start python3: ") + m_process.errorString();
        return;
    }
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(kStartTimeoutMs)) {
            m_error = QStringLiteral("http_server.py printed no port");
            return;
        }
    }
    bool ok = false;
    const uint port = m_process.readLine().trimmed().toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        m_error = QStringLiteral("http_server.py printed no valid port");
        return;
    }
    m_port = static_cast<quint16>(port);
}

HttpFixture::~HttpFixture()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server ends when its standard input closes.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(2000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QString HttpFixture::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString HttpFixture::url(const QString& path) const
{
    return baseUrl() + path;
}

bool HttpFixture::control(const QByteArray& method, const QByteArray& path, const QByteArray& body,
                          QByteArray* answer) const
{
    if (!isRunning())
        return false;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_port);
    if (!socket.waitForConnected(kControlTimeoutMs))
        return false;
    QByteArray request = method + ' ' + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                         "Content-Type: application/json\r\nContent-Length: "
                         + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);
    if (!socket.waitForBytesWritten(kControlTimeoutMs))
        return false;
    QByteArray reply;
    // HTTP/1.0: the server closes the connection after its answer.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(kControlTimeoutMs))
        reply += socket.readAll();
    reply += socket.readAll();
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
    return setRoutes(QJsonObject{{path, route}});
}

bool HttpFixture::reset()
{
    m_info = {};
    return control("POST", "/__reset", QByteArray(), nullptr);
}

QJsonArray HttpFixture::requests() const
{
    QByteArray answer;
    if (!control("GET", "/__requests", QByteArray(), &answer))
        return {};
    return QJsonDocument::fromJson(answer).array();
}

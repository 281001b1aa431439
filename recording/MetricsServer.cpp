/*
 * Answers HTTP scrapes with the latest tester snapshots. listen() starts the thread and makes the
 * TCP server on it; a connection then passes through accept(), readRequest() and answer(), and
 * ends in dropped(), which gives back its place and its buffered bytes. State per connection sits
 * in dynamic properties on the socket. The snapshots from publish() and the counters in m_stats
 * cross threads under m_mutex, while the connection and byte totals stay on the server thread and
 * need no lock.
 */
#include "recording/MetricsServer.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Per connection, on the server thread.
const char* const kBufferedProperty = "ampliqBuffered";
// Set by answer(): from then on further input is thrown away, and a deadline that fires is not
// counted as timed out.
const char* const kDoneProperty = "ampliqDone";

} // namespace

MetricsServer::MetricsServer(QObject* parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("metrics"));
}

MetricsServer::~MetricsServer()
{
    // Destroying a QThread that still runs is fatal, so it has to end before the members go.
    stop();
}

// Separates host and port text, then checks both. "[::1]:9100" has its "]:" at 4, so the host is
// mid(1, 3) = "::1" and the port text starts at 6; a bare "9100" leaves the host empty. *address
// and *port are written only on success.
bool MetricsServer::parseAddress(const QString& input, QHostAddress* address, quint16* port)
{
    const QString text = input.trimmed();
    QString host;
    QString portText = text;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QStringLiteral("]:"));
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        portText = text.mid(close + 2);
    } else if (text.contains(QLatin1Char(':'))) {
        const int colon = text.lastIndexOf(QLatin1Char(':'));
        host = text.left(colon);
        portText = text.mid(colon + 1);
        if (host.contains(QLatin1Char(':')))
            return false; // an IPv6 address goes in brackets
    }
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    if (!digits.match(portText).hasMatch())
        return false;
    const int p = portText.toInt();
    // Five digits cannot overflow toInt(), but "70000" still gets as far as this check.
    if (p < 1 || p > 65535)
        return false;
    // No address given: loopback, so nothing is served beyond this machine
    // unless asked for.
    QHostAddress a(QHostAddress::LocalHost);
    if (!host.isEmpty() && host != QLatin1String("localhost") && !a.setAddress(host))
        return false; // a name would need a resolver; an address says exactly where
    *address = a;
    *port = static_cast<quint16>(p);
    return true;
}

bool MetricsServer::listen(const QHostAddress& address, quint16 port, QString* error)
{
    m_thread.start();
    bool ok = false;
    QString reason;
    // The server and its sockets are made, used and deleted on the thread.
    auto* context = new QObject;
    context->moveToThread(&m_thread);
    // Blocks because the functor writes to locals of this frame by reference. Called on m_thread
    // itself, it would wait for itself.
    QMetaObject::invokeMethod(
        context,
        [&] {
            m_server = new QTcpServer;
            m_server->setMaxPendingConnections(kMaxConnections);
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
            ok = m_server->listen(address, port);
            if (ok)
                m_port = m_server->serverPort();
            else
                reason = m_server->errorString();
        },
        Qt::BlockingQueuedConnection);
    context->deleteLater();
    if (!ok) {
        stop();
        *error = QStringLiteral("Cannot serve metrics on %1:%2: %3").arg(address.toString()).arg(port).arg(reason);
    }
    return ok;
}

void MetricsServer::stop()
{
    // The destructor calls this again after an explicit stop(); with no event loop running, the
    // blocking call below would never return.
    if (!m_thread.isRunning())
        return;
    auto* context = new QObject;
    context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        context,
        [this, context] {
            delete m_server; // its sockets are its children
            m_server = nullptr;
            delete context;
        },
        Qt::BlockingQueuedConnection);
    // Comes after the blocking call: once the loop has quit, nothing would run the functor.
    m_thread.quit();
    m_thread.wait();
}

// slot counts from zero and must not be negative. A first publish to slot 2 makes three entries,
// and 0 and 1 show up on the page as default snapshots until they are filled.
void MetricsServer::publish(int slot, const metrics::TesterSnapshot& snapshot)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot >= m_testers.size())
        m_testers.resize(slot + 1);
    m_testers[slot] = snapshot;
}

QByteArray MetricsServer::page() const
{
    QVector<metrics::TesterSnapshot> copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // QVector shares its data, so this costs a reference count; a publish() during formatting
        // detaches and leaves this copy as it was.
        copy = m_testers;
    }
    // Formatted outside the lock: the recording never waits for it.
    return metrics::exposition(copy);
}

MetricsServer::Stats MetricsServer::stats() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stats;
}

void MetricsServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(m_server);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stats.accepted;
            if (m_connections >= kMaxConnections)
                ++m_stats.refused;
        }
        // With 256 open, the next one is aborted before its signals are connected, so dropped()
        // never runs for it. It counts as accepted as well as refused.
        if (m_connections >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stats.peakConnections = qMax(m_stats.peakConnections, m_connections);
        }
        socket->setProperty(kBufferedProperty, qint64(0));
        // At most one request is read, and none beyond the head.
        socket->setReadBufferSize(kMaxRequestBytes + 1);
        // A child of the socket, so it goes with it. Incoming data does not restart it, which
        // makes it a limit on the whole connection.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [this, socket] {
            // Also ends a client that has its answer but never reads it.
            if (!socket->property(kDoneProperty).toBool()) {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_stats.timedOut;
            }
            socket->abort();
        });
        deadline->start(kRequestTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { dropped(socket); });
        connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket] {
            if (socket->state() == QAbstractSocket::UnconnectedState)
                dropped(socket);
        });
        // Bytes that came before readyRead was connected would raise no signal of their own.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void MetricsServer::dropped(QTcpSocket* socket)
{
    // Both the error and the disconnect signal can lead here for one socket; a second pass would
    // lower m_connections twice and let in more than the limit.
    if (socket->property("ampliqDropped").toBool())
        return;
    socket->setProperty("ampliqDropped", true);
    m_bufferedBytes -= socket->property(kBufferedProperty).toLongLong();
    --m_connections;
    socket->deleteLater();
}

void MetricsServer::readRequest(QTcpSocket* socket)
{
    if (socket->property(kDoneProperty).toBool()) {
        socket->readAll(); // one request per connection: the rest is ignored
        return;
    }
    // Peek at what has come; the socket keeps it (bounded by the read
    // buffer size) until the head is complete.
    const QByteArray head = socket->peek(kMaxRequestBytes + 1);
    const qint64 before = socket->property(kBufferedProperty).toLongLong();
    // peek() returns the earlier bytes again, so just the growth is added: 100 bytes seen, then
    // 250, adds 100 and then 150.
    m_bufferedBytes += head.size() - before;
    socket->setProperty(kBufferedProperty, qint64(head.size()));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stats.peakBufferedBytes = qMax(m_stats.peakBufferedBytes, m_bufferedBytes);
    }
    const int end = head.indexOf("\r\n\r\n");
    // The blank line counts towards the limit: a head of 8192 bytes passes, one of 8193 gets a
    // 431. An incomplete head within the limit returns and waits for the next readyRead.
    if (end < 0 || end + 4 > kMaxRequestBytes) {
        if (head.size() > kMaxRequestBytes) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_stats.tooLarge;
            }
            answer(socket, "431 Request Header Fields Too Large", "text/plain", "request too large\n");
        }
        return;
    }
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_stats.badRequests;
    }
    if (parts.size() != 3 || !parts[2].startsWith("HTTP/1.")) {
        answer(socket, "400 Bad Request", "text/plain", "bad request\n");
        return;
    }
    const QByteArray& method = parts[0];
    QByteArray target = parts[1];
    const int query = target.indexOf('?');
    if (query >= 0)
        target.truncate(query);
    if (method != "GET") {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stats.badRequests;
        }
        answer(socket, "405 Method Not Allowed", "text/plain", "only GET\n");
        return;
    }
    if (target == "/metrics") {
        // page() locks m_mutex itself and std::mutex is not recursive, so it has to run outside
        // the block below.
        const QByteArray body = page();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stats.answered;
        }
        answer(socket, "200 OK", metrics::contentType(), body);
    } else if (target == "/") {
        answer(socket, "200 OK", "text/html; charset=utf-8", "<html><body><a href=\"/metrics\">/metrics</a></body></html>\n");
    } else {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_stats.badRequests;
        }
        answer(socket, "404 Not Found", "text/plain", "not found\n");
    }
}

void MetricsServer::answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body)
{
    socket->setProperty(kDoneProperty, true);
    socket->readAll();
    // The peeked bytes have just been discarded, so their share goes back now; the property is
    // zeroed so that dropped() does not subtract it again.
    m_bufferedBytes -= socket->property(kBufferedProperty).toLongLong();
    socket->setProperty(kBufferedProperty, qint64(0));
    QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type
                          + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    response += body;
    socket->write(response);
    // Closes once the answer is out; the deadline still ends a client that
    // never reads it.
    socket->disconnectFromHost();
}

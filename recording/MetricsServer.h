#pragma once

#include "recording/MetricsText.h"

#include <QHostAddress>
#include <QObject>
#include <QThread>
#include <QVector>
#include <atomic>
#include <mutex>

class QTcpServer;
class QTcpSocket;

// Serves the logger's live values on "/metrics" for Prometheus. The server
// runs on a thread of its own with its own event loop, so a scrape, a slow
// client or a flood of them never holds up the GUI thread that records the
// rows; the two meet only in publish(), which copies one snapshot under a
// short lock.
//
// The HTTP side is a minimal, bounded request reader, not an HTTP stack:
// one GET per connection (the answer says "Connection: close"), a request
// head of at most kMaxRequestBytes, the whole request within
// kRequestTimeoutMs of the connect (a client that trickles bytes is cut
// off then, however busy it looks), at most kMaxConnections at once
// (further ones are closed at once). Memory is bounded by those three.
class MetricsServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxRequestBytes = 8192;
    static constexpr int kRequestTimeoutMs = 5000;
    static constexpr int kMaxConnections = 256;

    struct Stats
    {
        quint64 accepted = 0;
        quint64 answered = 0;    // 200 on /metrics
        quint64 refused = 0;     // over kMaxConnections
        quint64 tooLarge = 0;    // 431
        quint64 timedOut = 0;    // no complete request in time
        quint64 badRequests = 0; // 400, 404, 405
        int peakConnections = 0;
        qint64 peakBufferedBytes = 0; // request bytes held at once, over all connections
    };

    explicit MetricsServer(QObject* parent = nullptr);
    ~MetricsServer() override;

    // Starts the thread and listens; false with the reason in *error.
    bool listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const { return m_port.load(); }
    void stop();

    // GUI thread (any thread): the current state of tester slot, which is
    // added when first published.
    void publish(int slot, const metrics::TesterSnapshot& snapshot);
    QByteArray page() const;
    Stats stats() const;

    // "ADDRESS:PORT", "PORT" (loopback), "[v6]:PORT"; false for anything else.
    static bool parseAddress(const QString& text, QHostAddress* address, quint16* port);

private:
    // Server thread only.
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& status, const QByteArray& type, const QByteArray& body);
    void dropped(QTcpSocket* socket);

    QThread m_thread;
    QTcpServer* m_server = nullptr; //!< lives on m_thread
    std::atomic<quint16> m_port { 0 };

    mutable std::mutex m_mutex; //!< guards m_testers and m_stats
    QVector<metrics::TesterSnapshot> m_testers;
    Stats m_stats;
    int m_connections = 0;      //!< server thread only
    qint64 m_bufferedBytes = 0; //!< server thread only
};

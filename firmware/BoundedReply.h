#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QNetworkReply;
class QNetworkRequest;
class QTimer;

// Limits of one request to the server. Every request has all three: a
// server that sends without end, drips a byte now and then, or sends a
// small compressed body that inflates to gigabytes is cut off like a
// network error instead of filling memory or holding a connection for ever.
struct TransferBounds
{
    qint64 maxBytes = 0; // body bytes as delivered, i.e. after decompression
    int silenceMs = 0;   // no byte and no header for this long ends it
    int deadlineMs = 0;  // the whole request ends by then, however it trickles
    // The answer's status line is all that is wanted: the request ends as
    // soon as its body starts, and that counts as success.
    bool headersOnly = false;
};

namespace TransferLimits {
// A deadline that grows with the bound: a fixed allowance plus the bound at
// a slow but still working rate, so a large transfer on a poor line ends
// but a stalled trickle does not hold on for ever.
int deadlineFor(qint64 maxBytes);

// Asks for the body as it is ("Accept-Encoding: identity"). Left alone, Qt
// asks for gzip and inflates what arrives in whole network reads, before
// any bound can look at it: a 1 MB body that inflates to 1 GiB then takes
// 1 GiB of memory. A server that compresses anyway delivers bytes that are
// counted as they are, and fail to parse (or, for an image, are refused).
void askForPlainBody(QNetworkRequest& request);
} // namespace TransferLimits

// Watches one reply and enforces its bounds while data arrives. It reads
// the body itself (in blocks, as it comes): into a buffer (body()) or, with
// a sink, straight on to the caller, e.g. into a file. It becomes a child of
// the reply and must be made before anyone else connects to the reply's
// finished signal, so that its last read comes first.
class BoundedReply : public QObject
{
    Q_OBJECT
public:
    // Takes a block of body; false stops the transfer (the block could not be
    // stored, e.g. a full disk).
    using Sink = std::function<bool(const QByteArray&)>;

    BoundedReply(QNetworkReply* reply, const TransferBounds& bounds, Sink sink = Sink());

    // The body read so far (empty with a sink).
    const QByteArray& body() const { return m_body; }
    qint64 received() const { return m_received; }
    // Why this guard ended the request ("" when it did not): a bound was
    // passed or the sink refused a block.
    QString failure() const { return m_failure; }
    bool sinkFailed() const { return m_sinkFailed; }
    // A headers-only request ended as wanted when its body began.
    bool endedAtBody() const { return m_endedAtBody; }
    // Whether the request failed, in the reply's own terms or ours.
    bool failed() const;
    // The reply's error text, or ours when this guard ended it.
    QString errorText() const;

private:
    void drain();
    void touch();
    void stop(const QString& reason);
    void onFinished();

    QPointer<QNetworkReply> m_reply;
    TransferBounds m_bounds;
    Sink m_sink;
    QByteArray m_body;
    qint64 m_received = 0;
    QString m_failure;
    bool m_sinkFailed = false;
    bool m_endedAtBody = false;
    bool m_finished = false;
    QTimer* m_silence = nullptr;  // child
    QTimer* m_deadline = nullptr; // child
};

#include "firmware/BoundedReply.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <limits>

namespace TransferLimits {

int deadlineFor(qint64 maxBytes)
{
    constexpr qint64 allowanceMs = 60 * 1000;
    constexpr qint64 slowestBytesPerSecond = 256 * 1024;
    const qint64 ms = allowanceMs + maxBytes / slowestBytesPerSecond * 1000;
    return int(qMin<qint64>(ms, std::numeric_limits<int>::max()));
}

void askForPlainBody(QNetworkRequest& request)
{
    request.setRawHeader("Accept-Encoding", "identity");
}

} // namespace TransferLimits

namespace {
// What Qt may hold for us between two reads. Without a bound the whole body
// of a fast server piles up in the reply before the first readyRead is seen.
constexpr qint64 kReadBufferBytes = 64 * 1024;
} // namespace

BoundedReply::BoundedReply(QNetworkReply* reply, const TransferBounds& bounds, Sink sink)
    : QObject(reply)
    , m_reply(reply)
    , m_bounds(bounds)
    , m_sink(std::move(sink))
    , m_silence(new QTimer(this))
    , m_deadline(new QTimer(this))
{
    reply->setReadBufferSize(kReadBufferBytes);
    m_silence->setSingleShot(true);
    m_deadline->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, [this] { stop(QStringLiteral("no data for %1 ms").arg(m_bounds.silenceMs)); });
    connect(m_deadline, &QTimer::timeout, this,
            [this] { stop(QStringLiteral("not finished within %1 ms").arg(m_bounds.deadlineMs)); });
    if (m_bounds.silenceMs > 0)
        m_silence->start(m_bounds.silenceMs);
    if (m_bounds.deadlineMs > 0)
        m_deadline->start(m_bounds.deadlineMs);

    connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::touch);
    connect(reply, &QNetworkReply::uploadProgress, this, &BoundedReply::touch);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        touch();
        // Qt's own count of delivered bytes; it can run ahead of what has
        // been read when a compressed block inflates at once.
        if (received > m_bounds.maxBytes && !m_bounds.headersOnly)
            stop(QStringLiteral("answer larger than %1 bytes").arg(m_bounds.maxBytes));
    });
    connect(reply, &QNetworkReply::readyRead, this, &BoundedReply::drain);
    connect(reply, &QNetworkReply::finished, this, &BoundedReply::onFinished);
}

bool BoundedReply::failed() const
{
    if (m_endedAtBody)
        return false;
    return !m_failure.isEmpty() || (m_reply && m_reply->error() != QNetworkReply::NoError);
}

QString BoundedReply::errorText() const
{
    if (!m_failure.isEmpty())
        return m_failure;
    return m_reply ? m_reply->errorString() : QString();
}

void BoundedReply::touch()
{
    if (!m_finished && m_bounds.silenceMs > 0)
        m_silence->start(m_bounds.silenceMs);
}

void BoundedReply::drain()
{
    touch();
    while (!m_finished && m_reply && m_reply->bytesAvailable() > 0) {
        if (m_bounds.headersOnly) {
            // The status line is in; the body is not wanted.
            m_endedAtBody = true;
            m_reply->abort();
            return;
        }
        const QByteArray block = m_reply->read(kReadBufferBytes);
        m_received += block.size();
        if (m_received > m_bounds.maxBytes) {
            stop(QStringLiteral("answer larger than %1 bytes").arg(m_bounds.maxBytes));
            return;
        }
        if (m_sink) {
            if (!m_sink(block)) {
                m_sinkFailed = true;
                stop(QStringLiteral("the received data could not be stored"));
                return;
            }
        } else {
            m_body += block;
        }
    }
}

void BoundedReply::stop(const QString& reason)
{
    if (m_finished || !m_reply)
        return;
    if (m_failure.isEmpty())
        m_failure = reason;
    // finished is emitted from inside abort(), like for any network error.
    m_reply->abort();
}

void BoundedReply::onFinished()
{
    // Whatever is still buffered belongs to the body, unless we stopped.
    if (m_failure.isEmpty() && !m_endedAtBody)
        drain();
    m_finished = true;
    m_silence->stop();
    m_deadline->stop();
}

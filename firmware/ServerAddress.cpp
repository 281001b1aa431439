/*
 * Turns a host text and a port into the API and documentation URLs, and holds the range test for
 * ports and the verdict on a status probe. Each URL builder normalizes the host itself.
 */
#include "firmware/ServerAddress.h"

#include <QRegularExpression>

namespace ServerAddress {

QString normalizeServerHost(const QString& host)
{
    QString h = host.trimmed();
    if (h.isEmpty())
        h = QString::fromLatin1(defaultHost);
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    h.remove(trailingSlashes);
    if (!h.startsWith(QLatin1String("http://")) && !h.startsWith(QLatin1String("https://")))
        h.prepend(QLatin1String("http://"));
    return h;
}

int validPort(int port, int fallback)
{
    return (port < 1 || port > 65535) ? fallback : port;
}

QString buildApiUrl(const QString& host, int apiPort, const QString& path)
{
    const QString p = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    return normalizeServerHost(host) + QLatin1Char(':') + QString::number(apiPort) + p;
}

bool probeReachable(bool networkError, int httpStatus)
{
    // Status 0 stands for "no HTTP status": with no network error, 0 and 302 pass while 404 fails.
    return !networkError && (httpStatus == 0 || (httpStatus >= 200 && httpStatus <= 399));
}

QString docsZhUrl(const QString& host, int docsPort)
{
    return normalizeServerHost(host) + QLatin1Char(':') + QString::number(docsPort) + QLatin1Char('/');
}

QString docsEnUrl(const QString& host, int docsPort)
{
    return normalizeServerHost(host) + QLatin1Char(':') + QString::number(docsPort) + QStringLiteral("/en/");
}

} // namespace ServerAddress

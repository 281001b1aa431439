#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// The loopback HTTP server of tests/fixtures/http_server.py, started for the
// lifetime of this object. Routes are set per test through the server's
// control interface; see the script for what a route can describe.
//
// The control calls use a blocking socket rather than QNetworkAccessManager
// so that they never spin the event loop under the code being tested.
class HttpFixture
{
public:
    HttpFixture();
    // An HTTPS server with the given PEM certificate and key (see
    // makeTestCertificate); the control calls then trust that certificate.
    HttpFixture(const QString& tlsCertificate, const QString& tlsKey);
    ~HttpFixture();
    HttpFixture(const HttpFixture&) = delete;
    HttpFixture& operator=(const HttpFixture&) = delete;

    // False when python3 or the script could not be started; errorString()
    // then says why.
    bool isRunning() const { return m_port != 0; }
    QString errorString() const { return m_error; }

    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" ("https://" for a TLS server)
    QString baseUrl() const;
    // baseUrl() + path
    QString url(const QString& path) const;

    // Merges routes {path: route} into the server's table. The answer of the
    // server (size and SHA-256 of each route's body) is kept for routeInfo().
    bool setRoutes(const QJsonObject& routes);
    bool setRoutes(const QJsonArray& routes);
    bool setRoute(const QString& path, const QJsonObject& route);
    // {"size": n, "sha256": "hex"} of the body the route delivers.
    QJsonObject routeInfo(const QString& path) const { return m_info.value(path).toObject(); }
    QString sha256(const QString& path) const { return routeInfo(path).value(QStringLiteral("sha256")).toString(); }

    // Forgets every route and every recorded request.
    bool reset();
    // Requests served since the last reset, oldest first: objects with
    // "method", "path", "headers", "body", "bodyBase64".
    QJsonArray requests() const;

    // The script, for tests that start it themselves.
    static QString scriptPath();

    // Makes a throw-away self-signed certificate for 127.0.0.1 (and its key)
    // in folder with the openssl tool; dnsName, when given, is a further name
    // it is valid for. False, with a reason, when openssl is missing or fails.
    static bool makeTestCertificate(const QString& folder, QString* certificate, QString* key, QString* error,
                                    const QString& dnsName = QString());

private:
    // One blocking HTTP/1.0 exchange with the control interface. Returns the
    // body of a 200 answer; false on any failure.
    bool control(const QByteArray& method, const QByteArray& path, const QByteArray& body, QByteArray* answer) const;
    bool postRoutes(const QByteArray& json);
    void start(const QStringList& extraArguments);

    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
    QString m_tlsCertificate; // empty: plain HTTP
    QJsonObject m_info;
};

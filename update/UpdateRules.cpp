#include "update/UpdateRules.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

QString buildCheckUrl(const QString& storedHost, int storedPort, const QString& path)
{
    // The shared address rules, except that an empty host must not become
    // the default one: it goes in as "/", which they reduce to "http://".
    const QString host = storedHost.trimmed().isEmpty() ? QStringLiteral("/") : storedHost;
    return ServerAddress::buildApiUrl(host, ServerAddress::validPort(storedPort, kDefaultApiPort), path);
}

QByteArray checkRequestBody(const QString& platform, const QString& version)
{
    QJsonObject body;
    body.insert(QStringLiteral("platform"), platform);
    body.insert(QStringLiteral("version"), version);
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

CheckAnswer parseCheckAnswer(const QByteArray& body)
{
    CheckAnswer answer;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return answer;
    answer.valid = true;
    // A "data" that is missing or not an object reads as an empty object.
    const QJsonObject data = doc.object().value(QStringLiteral("data")).toObject();
    answer.needUpdate = data.value(QStringLiteral("need_update")) == QJsonValue(true);
    answer.url = data.value(QStringLiteral("url")).toString();
    answer.latestVersion = data.value(QStringLiteral("latest_version")).toString();
    answer.sha256 = data.value(QStringLiteral("sha256")).toString();
    answer.desc = data.value(QStringLiteral("desc")).toString();
    answer.signature = data.value(QStringLiteral("signature")).toString();
    return answer;
}

bool versionIsNewer(const QString& current, const QString& latest)
{
    const QStringList c = current.split(QLatin1Char('.'));
    const QStringList l = latest.split(QLatin1Char('.'));
    const int parts = qMax(c.size(), l.size());
    for (int i = 0; i < parts; ++i) {
        // toInt() gives 0 for a part that is not a number.
        const int cv = i < c.size() ? c.at(i).toInt() : 0;
        const int lv = i < l.size() ? l.at(i).toInt() : 0;
        if (lv > cv)
            return true;
        if (lv < cv)
            return false;
    }
    return false;
}

QString progressText(qint64 received, qint64 total)
{
    const double ratio = double(received) / double(total);
    return QString::number(ratio, 'g', 6);
}

QString fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char block[8192];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        hash.addData(block, int(n));
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool digestsMatch(const QString& local, const QString& expected)
{
    if (local.isEmpty() || expected.trimmed().isEmpty())
        return false;
    return local.compare(expected, Qt::CaseInsensitive) == 0;
}

QString checkAnswerExcerpt(const QByteArray& body)
{
    constexpr int kMaxBytes = 2048;
    // With the length given: the QByteArray overload would stop at the
    // first zero byte and hide the rest of a binary answer.
    const QByteArray head = body.left(kMaxBytes);
    QString text = QString::fromUtf8(head.constData(), head.size());
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    }
    if (body.size() > kMaxBytes)
        text += QStringLiteral(" ... (%1 bytes in all)").arg(body.size());
    return text;
}

/*
 * Turns a check answer's signature and installer URL into a verdict. offerMessage rebuilds the
 * signed bytes, checkSignature tests them against a public key, and judge weighs that result
 * together with the installer's host and scheme. No state is kept between calls; routedRequest
 * stands apart and only shapes the network request.
 */
#include "update/UpdateTrust.h"

#include <QHostAddress>
#include <openssl/evp.h>

namespace updatetrust {

QByteArray offerMessage(const QString& version, const QString& url, const QString& sha256)
{
    // Version and URL go in unchanged, so a single differing character fails verification; only
    // the digest's letter case is evened out.
    return QByteArrayLiteral("ampliq-update-v1\n") + version.toUtf8() + '\n' + url.toUtf8() + '\n' + sha256.toLower().toUtf8()
           + '\n';
}

QByteArray builtInPublicKey()
{
    const QByteArray key = QByteArray::fromBase64(QByteArrayLiteral(AMPLIQ_UPDATE_PUBLIC_KEY));
    // This decoding skips stray characters instead of failing, so the length check is what rejects
    // a malformed key.
    return key.size() == 32 ? key : QByteArray();
}

Signature checkSignature(const QByteArray& publicKey, const QByteArray& message, const QString& signatureBase64)
{
    if (signatureBase64.isEmpty())
        return Signature::Absent;
    // Bad base64 decodes to an empty array and fails the size check below, so a garbled signature
    // counts as Invalid and not as Absent.
    const QByteArray signature = QByteArray::fromBase64(signatureBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (publicKey.size() != 32 || signature.size() != 64)
        return Signature::Invalid;
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()), 32);
    if (!key)
        return Signature::Invalid;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 signs the message itself: no digest is named.
    const bool ok
        = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
          && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                              reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size()))
                 == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? Signature::Valid : Signature::Invalid;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

Verdict judge(const QUrl& installer, const QUrl& configuredServer, Signature signature)
{
    Verdict v;
    v.host = installer.host();
    if (signature == Signature::Valid)
        return v;
    // A signature that does not verify is a forged or broken offer: no
    // other rule may let it through.
    if (signature == Signature::Invalid) {
        v.refusal = Verdict::BadSignature;
        return v;
    }
    if (isLoopbackHost(v.host))
        return v;
    if (installer.scheme() != QLatin1String("https")) {
        v.refusal = Verdict::PlainHttp;
        return v;
    }
    if (v.host.isEmpty() || v.host.compare(configuredServer.host(), Qt::CaseInsensitive) != 0)
        v.refusal = Verdict::OtherHost;
    return v;
}

QNetworkRequest routedRequest(const QUrl& url, const HostMap& hosts)
{
    // QUrl returns the host in lower case, so the map's keys must be lower case to match.
    const auto to = hosts.constFind(url.host());
    if (to == hosts.constEnd())
        return QNetworkRequest(url);
    QUrl routed = url;
    routed.setHost(*to);
    QNetworkRequest request(routed);
    request.setPeerVerifyName(url.host());
    return request;
}

} // namespace updatetrust

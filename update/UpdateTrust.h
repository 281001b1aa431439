#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

// Whether an offered installer may be run. The check answer may carry an
// Ed25519 signature (data."signature", base64 of 64 bytes) over the offer:
// version, installer URL and SHA-256, made with the product's private key
// (scripts/sign-update.sh) and checked against the public key built into
// the program. Without a valid signature, only an installer fetched over
// https (certificates verified, as always) from the configured server, or
// one from this machine (tests, the demo), is run; anything else could come
// from whoever controls the network or the server, and is only offered to
// be opened in the browser.
namespace updatetrust {

// The signed bytes: "ampliq-update-v1\n" version "\n" url "\n" sha256 "\n",
// the digest in lower case, UTF-8.
QByteArray offerMessage(const QString& version, const QString& url, const QString& sha256);

// The public key of the build (AMPLIQ_UPDATE_PUBLIC_KEY, base64 of the 32
// raw bytes); empty when the build names none or names no valid key.
QByteArray builtInPublicKey();

enum class Signature
{
    Absent,  // the answer carries none
    Invalid, // present, but not made by the built-in key (or no key is built in)
    Valid
};
Signature checkSignature(const QByteArray& publicKey, const QByteArray& message, const QString& signatureBase64);

struct Verdict
{
    enum Refusal
    {
        None,         // allowed
        BadSignature, // a signature that the built-in key does not verify
        PlainHttp,    // unsigned, not over https, not from this machine
        OtherHost,    // unsigned, over https, but not from the configured server
    };
    Refusal refusal = None;
    QString host; // the installer's host, for the message
    bool allowed() const { return refusal == None; }
};
// installer: the offered URL; configuredServer: the check URL of the
// configured server (its scheme-less host is compared).
Verdict judge(const QUrl& installer, const QUrl& configuredServer, Signature signature);

bool isLoopbackHost(const QString& host);

// Test seam: host names the tests map to a loopback address, so that a
// request to "updates.ampliq.test" reaches their server on 127.0.0.1 while
// every rule still sees the name. TLS verifies the certificate against the
// name. Empty in the product: nothing is rerouted.
using HostMap = QHash<QString, QString>;
QNetworkRequest routedRequest(const QUrl& url, const HostMap& hosts);

} // namespace updatetrust

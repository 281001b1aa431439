/*
 * Runs the version check from the request to the signal that reports its outcome. The delayed
 * automatic check, checkUpdate and checkUpdateNow all meet in requestCheckUpdate, which passes the
 * finished reply to handleCheckReply with that request's manual flag. A manual check ends in
 * exactly one manualCheckFinished on every path; an automatic one is heard only through
 * needUpdate2 or, when the transfer fails, updateStatus. An answer that flags an update overwrites
 * the stored offer before the ignored version and the version comparison are looked at, so the
 * members can hold an offer nobody was told about.
 */
#include "update/CUpgradeControl.h"

#include "AmpliqLayout.h"
#include "AmpliqVersion.h"
#include "core/GenSettings.h"
#include "core/LogCategories.h"
#include "platform/InstallerPlace.h"
#include "update/CDownWorkThread.h"
#include "update/UpdateRules.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace {
constexpr int kAutoCheckDelayMs = 1800;

// The settings store, when the toolbox exists.
GenSettings* settingsStore()
{
    return GenSettings::applicationStore();
}
} // namespace

TransferBounds CUpgradeControl::defaultCheckBounds()
{
    TransferBounds b;
    b.maxBytes = 4 * 1024 * 1024;
    b.silenceMs = 15000;
    b.deadlineMs = 30000;
    return b;
}

TransferBounds CUpgradeControl::defaultInstallerBounds()
{
    // Far above any installer of this program, still streamed to disk.
    TransferBounds b;
    b.maxBytes = qint64(512) * 1024 * 1024;
    b.silenceMs = 60000;
    // Derived from the size bound, so a change of maxBytes moves the deadline along with it.
    b.deadlineMs = TransferLimits::deadlineFor(b.maxBytes);
    return b;
}

void CUpgradeControl::DeleteLater::operator()(QObject* object) const
{
    if (object)
        object->deleteLater();
}

UpdateEnvironment UpdateEnvironment::product()
{
    UpdateEnvironment env;
    env.autoCheckDelayMs = kAutoCheckDelayMs;
    env.check = CUpgradeControl::defaultCheckBounds();
    env.installer = CUpgradeControl::defaultInstallerBounds();
    env.packageManaged = AMPLIQ_DISTRO_PACKAGE != 0;
    env.updateKey = updatetrust::builtInPublicKey();
    return env;
}

UpdateEnvironment UpdateEnvironment::manualOnly()
{
    UpdateEnvironment env = product();
    // Any negative delay works, since the constructor starts its timer only from 0 upwards.
    env.autoCheckDelayMs = -1;
    return env;
}

CUpgradeControl::CUpgradeControl(QObject* parent)
    : CUpgradeControl(UpdateEnvironment::product(), parent)
{
}

CUpgradeControl::CUpgradeControl(const UpdateEnvironment& env, QObject* parent)
    : QObject(parent)
    , m_checkBounds(env.check)
    , m_installerBounds(env.installer)
    , m_updateKey(env.updateKey)
    , m_hosts(env.hosts)
    , m_packageManaged(env.packageManaged)
{
    // With a delay of 0 the check still waits for the event loop. The timer is bound to this
    // object, so it does not fire once the controller is gone.
    if (env.autoCheckDelayMs >= 0) {
        QTimer::singleShot(env.autoCheckDelayMs, this,
                           [this] { requestCheckUpdate(buildCheckUrl(QStringLiteral("/api/check_version")), false); });
    }
}

CUpgradeControl::~CUpgradeControl()
{
    // Must come before the members are destroyed, because a QThread may not be deleted while it is
    // still running.
    stopDownloadThread();
}

void CUpgradeControl::setPackageManaged(bool managed)
{
    if (managed == m_packageManaged)
        return;
    m_packageManaged = managed;
    emit packageManagedChanged();
}

QString CUpgradeControl::currentVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        return version;
    // Before the engine starts the Qt version is not set yet; the build's
    // version is the same value.
    return QStringLiteral(AMPLIQ_VERSION);
}

QString CUpgradeControl::buildCheckUrl(const QString& path) const
{
    QString host = defaultUpdateServerHost();
    int port = kDefaultApiPort;
    // The built-in host and port double as the fallback for a missing setting and as the whole
    // answer when there is no settings store. They are read anew for each check, so a changed
    // server applies to the next one.
    if (GenSettings* settings = settingsStore()) {
        host = settings->sValue(SettingsKeys::ServerHost.keyName(), host, SettingsKeys::ServerHost.groupName());
        port = settings->iValue(SettingsKeys::ApiPort.keyName(), port, SettingsKeys::ApiPort.groupName());
    }
    // The leading :: is needed, since the member of the same name hides the free function that
    // takes host and port.
    return ::buildCheckUrl(host, port, path);
}

void CUpgradeControl::checkUpdate(const QString& apiUrl)
{
    requestCheckUpdate(apiUrl, false);
}

void CUpgradeControl::checkUpdateNow()
{
    requestCheckUpdate(buildCheckUrl(QStringLiteral("/api/check_version")), true);
}

void CUpgradeControl::ignoreVersion(const QString& version)
{
    const QString v = version.trimmed();
    GenSettings* settings = settingsStore();
    // One version is remembered at a time, so ignoring another replaces it. A blank version leaves
    // the stored one alone.
    if (!v.isEmpty() && settings)
        settings->setValue(SettingsKeys::IgnoredVersion, v);
}

void CUpgradeControl::requestCheckUpdate(const QString& url, bool manual)
{
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager(this);
    QNetworkRequest request = updatetrust::routedRequest(QUrl(url), m_hosts);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    TransferLimits::askForPlainBody(request);
    QNetworkReply* reply = m_networkManager->post(request, checkRequestBody(installerPlatformName(), currentVersion()));
    // Created before the finished handler is connected, so the guard is attached to the reply
    // ahead of the code that reads its result.
    const BoundedReply* guard = new BoundedReply(reply, m_checkBounds);
    qCDebug(lcUpdate) << "CUpgradeControl::requestCheckUpdate"
                      << "check update start";
    // Each request keeps its own manual flag; answers are handled one by one.
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, manual] {
        // The guard and its body are read only during this call; deleteLater() lets the reply go
        // after control is back in the event loop.
        handleCheckReply(reply, guard, manual);
        reply->deleteLater();
    });
}

void CUpgradeControl::handleCheckReply(QNetworkReply* reply, const BoundedReply* guard, bool manual)
{
    Q_UNUSED(reply)
    const QString version = currentVersion();
    if (guard->failed()) {
        qCDebug(lcUpdate) << "network error:" << guard->errorText();
        // Sent for automatic checks too, unlike the manual result below.
        emit updateStatus(UPC_NetworkError);
        if (manual)
            emit manualCheckFinished(false, version, QString(), QString(), QString(), guard->errorText());
        return;
    }

    const QByteArray& body = guard->body();
    qCDebug(lcUpdate).noquote() << "update reply:" << checkAnswerExcerpt(body);
    const CheckAnswer answer = parseCheckAnswer(body);
    if (!answer.valid) {
        if (manual)
            emit manualCheckFinished(false, version, QString(), QString(), QString(), tr("Invalid update response."));
        return;
    }
    // Leaving here or above keeps the offer of an earlier check in the members, so a failed or
    // empty answer does not wipe it.
    if (!answer.needUpdate) {
        qCDebug(lcUpdate) << "already latest version";
        if (manual)
            emit manualCheckFinished(false, version, version, QString(), QString(), tr("Already latest version."));
        return;
    }

    m_downloadUrl = answer.url;
    m_latestVersion = answer.latestVersion;
    m_expectedSha256 = answer.sha256;
    // The message is built from the three members just assigned, so this must follow them. The
    // stored result then belongs to this version, URL and digest together, and changing one
    // without checking again would leave it stale.
    m_signature = updatetrust::checkSignature(
        m_updateKey, updatetrust::offerMessage(m_latestVersion, m_downloadUrl, m_expectedSha256), answer.signature);
    qCDebug(lcUpdate) << "signature:"
                      << (m_signature == updatetrust::Signature::Valid     ? "valid"
                          : m_signature == updatetrust::Signature::Invalid ? "INVALID"
                                                                           : "none");
    qCDebug(lcUpdate) << "curVersion" << version;
    qCDebug(lcUpdate) << "new version:" << m_latestVersion;
    qCDebug(lcUpdate) << "sha256:" << m_expectedSha256;

    // A manual check skips this filter, so the user can still find a version ignored before. The
    // match is on the exact text: with "2.1.0" ignored, an offer of "2.1.0" stays quiet and
    // "2.1.1" goes on to the comparison.
    if (!manual) {
        if (GenSettings* settings = settingsStore()) {
            const QString ignored = settings->value(SettingsKeys::IgnoredVersion);
            if (ignored == m_latestVersion) {
                qCDebug(lcUpdate) << "update ignored version:" << ignored;
                return;
            }
        }
    }

    // The server's word is not enough: the offered version must also compare as newer than the
    // running one. If the server flags an update but offers the version already running, a manual
    // check is told it is up to date and an automatic one ends without a signal.
    if (versionIsNewer(version, m_latestVersion)) {
        if (m_packageManaged)
            qCInfo(lcUpdate).noquote() << QStringLiteral("version %1 is available; this copy came with a distribution "
                                                         "package: install it with your package manager")
                                              .arg(m_latestVersion);
        // A packaged copy sends the same signals as any other; packageManaged adds only the log
        // line here.
        if (manual)
            emit manualCheckFinished(true, version, m_latestVersion, answer.desc, m_downloadUrl, QString());
        else
            emit needUpdate2(m_latestVersion, answer.desc);
        return;
    }
    qCDebug(lcUpdate) << "already latest";
    if (manual)
        emit manualCheckFinished(false, version, m_latestVersion, answer.desc, m_downloadUrl, tr("Already latest version."));
}

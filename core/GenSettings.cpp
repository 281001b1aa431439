#include "core/GenSettings.h"

#include "AmpliqLayout.h"
#include "core/LogCategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

GenSettings::GenSettings(GenApplication* app, GenToolHost* toolbox)
    : GenTool(app, toolbox)
{
    const QString path = defaultFilePath();
    const QString dir = path.isEmpty() ? QString() : QFileInfo(path).path();
    if (path.isEmpty() || !QDir().mkpath(dir)) {
        qCDebug(lcApp) << QStringLiteral("Ampliq::_init make dir(%1) failed").arg(dir);
        return;
    }

    if (!QFile::exists(path)) {
        const QStringList candidates = seedCandidates(QCoreApplication::applicationDirPath());
        QString seed;
        for (const QString& candidate : candidates) {
            if (QFile::exists(candidate)) {
                seed = candidate;
                break;
            }
        }
        if (!seed.isEmpty()) {
            if (QFile::copy(seed, path)) {
                // The copy keeps the seed's permissions; an installed seed is
                // usually read-only, and the user's copy must be writable.
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            }
        } else {
            qCDebug(lcApp)
                << QStringLiteral("SettingTool::_init not find ini file(%1)").arg(candidates.join(QStringLiteral(", ")));
        }
    }

    qCDebug(lcApp) << "filePath:" << path;
    m_filePath = path;
    m_settings = openSettings(path);
}

QString GenSettings::defaultFilePath()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        return QString();
    return QStringLiteral("%1//Ampliq//%2").arg(docs, settingsFileName());
}

QStringList GenSettings::seedCandidates(const QString& appDir)
{
    QStringList candidates { QStringLiteral("%1//pack//%2").arg(appDir, settingsFileName()) };
    if (QDir(appDir).dirName() == QLatin1String(AMPLIQ_INSTALL_BINDIR_NAME))
        candidates << QDir::cleanPath(appDir + QStringLiteral("/" AMPLIQ_DATADIR_FROM_BINDIR "/") + settingsFileName());
    return candidates;
}

std::unique_ptr<QSettings> GenSettings::openSettings(const QString& path)
{
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    settings->setIniCodec("utf-8");
    return settings;
}

void GenSettings::renewAfterFailedWrite()
{
    // QSettings keeps the first error for good, so after one failed write
    // it could never tell whether a later one got through. A new object
    // takes over every value (those the failed write left unsaved too), and
    // its status speaks for the next write alone.
    std::unique_ptr<QSettings> fresh = openSettings(m_filePath);
    const QStringList keys = m_settings->allKeys();
    for (const QString& key : keys)
        fresh->setValue(key, m_settings->value(key));
    m_settings = std::move(fresh);
}

GenSettings::~GenSettings()
{
    if (applicationStore() == this)
        setApplicationStore(nullptr);
}

namespace {
QAtomicPointer<GenSettings> s_applicationStore;
}

GenSettings* GenSettings::applicationStore()
{
    return s_applicationStore.loadAcquire();
}

void GenSettings::setApplicationStore(GenSettings* store)
{
    s_applicationStore.storeRelease(store);
}

void GenSettings::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.GenSettings", "GenSettings");
}

void GenSettings::setValue(const QString& key, const QVariant& value, const QString& group)
{
    const QString groupName = group.isEmpty() ? m_group : group;
    {
        QMutexLocker lock(&m_mutex);
        if (m_settings) {
            if (m_settings->status() != QSettings::NoError)
                renewAfterFailedWrite();
            m_settings->beginGroup(groupName);
            m_settings->setValue(key, value);
            m_settings->endGroup();
            m_settings->sync();
            // QSettings writes through a temporary file, so a failed write
            // (a full disk) leaves the old file whole; it only says so here.
            m_lastWriteOk = m_settings->status() == QSettings::NoError;
            if (!m_lastWriteOk)
                qCDebug(lcApp) << "GenSettings::setValue write failed:" << m_filePath << "key" << key << "status"
                               << int(m_settings->status());
        }
    }
    // Outside the lock: the translation update and the readers that kept a
    // value read the store again.
    emit valueChanged(groupName, key);
    if (key == SettingsKeys::Language.keyName())
        emit languageSettingChanged();
}

bool GenSettings::lastWriteOk() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastWriteOk;
}

QVariant GenSettings::read(const QString& key, const QVariant& defaultValue, const QString& group)
{
    QMutexLocker lock(&m_mutex);
    if (!m_settings)
        return defaultValue;
    m_settings->beginGroup(group.isEmpty() ? m_group : group);
    const QVariant v = m_settings->value(key, defaultValue);
    m_settings->endGroup();
    return v;
}

QString GenSettings::sValue(const QString& key, const QString& defaultValue, const QString& group)
{
    return read(key, defaultValue, group).toString();
}

int GenSettings::iValue(const QString& key, int defaultValue, const QString& group)
{
    return read(key, defaultValue, group).toInt();
}

double GenSettings::dValue(const QString& key, double defaultValue, const QString& group)
{
    return read(key, defaultValue, group).toDouble();
}

bool GenSettings::bValue(const QString& key, bool defaultValue, const QString& group)
{
    return read(key, defaultValue, group).toBool();
}

QVariant GenSettings::readKey(const QVariantMap& key)
{
    const QVariant defaultValue = key.value(QStringLiteral("defaultValue"));
    QVariant v = read(key.value(QStringLiteral("key")).toString(), defaultValue, key.value(QStringLiteral("group")).toString());
    // The ini file keeps everything as text: convert to the default's type
    // exactly as the typed readers do (text that is no number reads as 0).
    switch (defaultValue.userType()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    default:
        return v;
    }
}

void GenSettings::writeKey(const QVariantMap& key, const QVariant& value)
{
    setValue(key.value(QStringLiteral("key")).toString(), value, key.value(QStringLiteral("group")).toString());
}

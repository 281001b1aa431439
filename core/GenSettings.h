#pragma once

#include "core/GenTool.h"
#include "core/SettingsKeys.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

// The one persistent key/value store: "Ampliq.ini" in the user's documents
// folder "Ampliq". Used from the GUI thread and, for the debug flag, from
// the log writers on pool threads.
class GenSettings : public GenTool
{
    Q_OBJECT
public:
    GenSettings(GenApplication* app, GenToolHost* toolbox);
    ~GenSettings() override;

    void setToolbox(GenToolHost* toolbox) override;

    Q_INVOKABLE void setValue(const QString& key, const QVariant& value, const QString& group = QString());
    Q_INVOKABLE QString sValue(const QString& key, const QString& defaultValue = QString(), const QString& group = QString());
    Q_INVOKABLE int iValue(const QString& key, int defaultValue = 0, const QString& group = QString());
    Q_INVOKABLE double dValue(const QString& key, double defaultValue = 0.0, const QString& group = QString());
    Q_INVOKABLE bool bValue(const QString& key, bool defaultValue = false, const QString& group = QString());

    // The keys of SettingsKeys, read with the default they carry.
    bool value(const SettingsKeys::Key<bool>& key) { return bValue(key.keyName(), key.defaultValue, key.groupName()); }
    int value(const SettingsKeys::Key<int>& key) { return iValue(key.keyName(), key.defaultValue, key.groupName()); }
    double value(const SettingsKeys::Key<double>& key) { return dValue(key.keyName(), key.defaultValue, key.groupName()); }
    QString value(const SettingsKeys::Key<SettingsKeys::Text>& key)
    {
        return sValue(key.keyName(), QString::fromLatin1(key.defaultValue), key.groupName());
    }
    template <typename T>
    void setValue(const SettingsKeys::Key<T>& key, const QVariant& value)
    {
        setValue(key.keyName(), value, key.groupName());
    }

    // The same for QML, with an entry of the "SettingsKeys" table
    // ({"group", "key", "defaultValue"}); the answer has the default's type.
    Q_INVOKABLE QVariant readKey(const QVariantMap& key);
    Q_INVOKABLE void writeKey(const QVariantMap& key, const QVariant& value);

    // Where the file lives; empty when the folder could not be created.
    QString filePath() const { return m_filePath; }

    // Whether the last setValue reached the file. A failed write (a full
    // disk) keeps the value in memory for this run only.
    bool lastWriteOk() const;

    static QString settingsFileName() { return QStringLiteral("Ampliq.ini"); }
    // Where the store's file is, made or not; readable before the
    // application object exists (the renderer is chosen before it).
    static QString defaultFilePath();

    // Where a first start looks for the seed, in this order: "pack" next to
    // the executable (a build or unpacked folder, the demo), and for an
    // installed program (appDir is <prefix>/bin) the data folder
    // <prefix>/share/ampliq as well.
    static QStringList seedCandidates(const QString& appDir);

    // The store the toolbox made for this process, for the objects the QML
    // engine creates outside the toolbox (the update controller); null
    // before the toolbox exists and after it is gone.
    static GenSettings* applicationStore();
    static void setApplicationStore(GenSettings* store);

signals:
    // The key "language" was written; the application object swaps the
    // translation on it.
    void languageSettingChanged();
    // key in group (the default group's name where none was given) was
    // written through setValue (or writeKey), whether or not the file took
    // it. Readers that keep a value read from here forget it on this
    // instead of reading the store again for every use. Emitted on the
    // writer's thread.
    void valueChanged(const QString& group, const QString& key);

private:
    QVariant read(const QString& key, const QVariant& defaultValue, const QString& group);
    static std::unique_ptr<QSettings> openSettings(const QString& path);
    void renewAfterFailedWrite(); // m_mutex held

    mutable QMutex m_mutex;                //!< Serialises every use of m_settings
    std::unique_ptr<QSettings> m_settings; //!< null when the folder could not be made
    QString m_group = QString::fromLatin1(SettingsKeys::Group_Default);
    QString m_filePath;
    bool m_lastWriteOk = true; //!< guarded by m_mutex
};

#pragma once

#include "app/GenTool.h"

#include <QMutex>
#include <QString>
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
    GenSettings(GenApplication* app, GenToolbox* toolbox);
    ~GenSettings() override;

    void setToolbox(GenToolbox* toolbox) override;

    Q_INVOKABLE void setValue(const QString& key, const QVariant& value, const QString& group = QString());
    Q_INVOKABLE QString sValue(const QString& key, const QString& defaultValue = QString(), const QString& group = QString());
    Q_INVOKABLE int iValue(const QString& key, int defaultValue = 0, const QString& group = QString());
    Q_INVOKABLE double dValue(const QString& key, double defaultValue = 0.0, const QString& group = QString());
    Q_INVOKABLE bool bValue(const QString& key, bool defaultValue = false, const QString& group = QString());

    // Where the file lives; empty when the folder could not be created.
    QString filePath() const { return m_filePath; }

    static QString settingsFileName() { return QStringLiteral("Ampliq.ini"); }

private:
    QVariant read(const QString& key, const QVariant& defaultValue, const QString& group);

    mutable QMutex m_mutex;               //!< Serialises every use of m_settings
    std::unique_ptr<QSettings> m_settings; //!< null when the folder could not be made
    QString m_group = QStringLiteral("system");
    QString m_filePath;
};

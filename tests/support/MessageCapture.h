#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message of the process (any thread) while an object of this class
// lives. Debug lines are kept from the console; other types still reach the
// handler that was installed before.
class MessageCapture
{
public:
    MessageCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // How many lines contain `part`.
    int count(const QString& part) const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_lines.filter(part).size());
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_current) {
            QMutexLocker lock(&s_current->m_mutex);
            s_current->m_lines << message;
        }
        if (type != QtDebugMsg && s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    static inline MessageCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex; //!< guards m_lines: messages come from every thread
    QStringList m_lines;
};

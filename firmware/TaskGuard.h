#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

// What a pool task holds instead of a plain pointer to the object that
// started it. The owner detaches in its destructor; from then on the task
// neither logs through it nor delivers to it, and the cancel flag makes
// running programs end at once so that shut-down does not wait for them.
class TaskGuard
{
public:
    using Log = std::function<void(const QString&)>;

    TaskGuard(QObject* target, Log log)
        : m_target(target)
        , m_log(std::move(log))
    {
    }

    // Owner's destructor, GUI thread. Waits for a log line or a post that is
    // under way, so the owner is never touched after this returns.
    void detach()
    {
        m_cancel.store(true);
        QMutexLocker lock(&m_mutex);
        m_target = nullptr;
        m_log = nullptr;
    }

    const std::atomic_bool* cancelFlag() const { return &m_cancel; }
    bool isCancelled() const { return m_cancel.load(); }

    // Any thread.
    void log(const QString& message)
    {
        QMutexLocker lock(&m_mutex);
        if (m_log)
            m_log(message);
    }

    // Any thread: runs fn(owner) on the owner's thread as a queued call,
    // unless the owner is gone. The task itself never holds the owner:
    // posting under the lock keeps it alive until the event is queued, and
    // Qt drops queued calls of an object deleted before they run.
    template <typename Owner, typename Fn>
    bool post(Fn fn)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_target)
            return false;
        QObject* target = m_target;
        return QMetaObject::invokeMethod(
            target, [target, fn = std::move(fn)]() { fn(static_cast<Owner*>(target)); }, Qt::QueuedConnection);
    }

private:
    QMutex m_mutex;              //!< Guards m_target and m_log
    QObject* m_target = nullptr; //!< not owned; null once detached
    Log m_log;
    std::atomic_bool m_cancel { false };
};

using TaskGuardPtr = std::shared_ptr<TaskGuard>;

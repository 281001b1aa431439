#pragma once

#include "recording/RowFormat.h"
#include "recording/SessionRow.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes session rows to a file (or standard output) on a thread of its
// own, in batches: the GUI thread only appends a row to a vector under a
// short lock. The writer wakes every flushIntervalMs (and early when a
// batch grows large), formats what has gathered and hands it to the kernel
// in one write, so a killed process loses at most the last interval.
//
// Standard output that is not a regular file (a pipe, a terminal) is woken
// for every row instead: whoever reads it live gets each row as it comes,
// in one write of whole lines. A reader that goes away (EPIPE) ends the
// writer as a failure whose outputClosed() is true.
//
// A failed write (a full disk, say) cuts the file back to the last whole
// row, so what is there always parses, and stops the writer; so does the
// file vanishing under us. Either is reported once through the failure
// callback, which runs on the writer's thread.
class RowWriter
{
public:
    using Failure = std::function<void(const QString& message)>;

    static constexpr int kDefaultFlushIntervalMs = 250;
    static constexpr std::size_t kEarlyWakeRows = 2048;
    // What reached the kernel is pushed to the disk at most this often
    // (fdatasync): a power cut then loses at most this much, and a slow
    // disk is not asked for a flush on every batch.
    static constexpr qint64 kSyncIntervalMs = 1000;

    RowWriter(rowformat::Format format, Failure onFailure, int flushIntervalMs = kDefaultFlushIntervalMs);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Creates missing folders, creates (or empties) the file and writes the
    // header; "-" is standard output. On failure answers false with the
    // message in *error. Starts the thread on success.
    bool open(const QString& path, QString* error, const rowformat::FileHeader& header = {});
    // GUI thread. Dropped once the writer has failed.
    void append(const SessionRow& row);
    // A small file beside the session (summaries), replaced whole, written
    // in order with the rows.
    void writeSideFile(const QString& path, const QByteArray& contents);
    // Replaces path with contents at once (its folder made if missing); the
    // side files go through here on the writer's thread.
    static bool writeWholeFile(const QString& path, const QByteArray& contents, QString* error);
    // Writes everything pending, then ends the thread. Idempotent.
    void close();

    bool failed() const { return m_failed.load(); }
    // The failure was a full disk (or quota): ENOSPC, EDQUOT.
    bool noSpace() const { return m_noSpace.load(); }
    bool isRunning() const { return m_thread.joinable() && !m_failed.load(); }
    int sideFilesWritten() const { return m_sideWritten.load(); }
    // fdatasync calls and the time they took (writer thread's count).
    quint64 syncs() const { return m_syncs.load(); }
    quint64 syncNs() const { return m_syncNs.load(); }
    // The clock that spaces the syncs (monotonic ms); tests hand in theirs.
    void setSyncClock(std::function<qint64()> clock) { m_syncClock = std::move(clock); }

    bool outputClosed() const { return m_outputClosed.load(); }
    // True when every row is handed to the kernel as it comes.
    bool writesEveryRow() const { return m_wakeEveryRow; }
    QString failureMessage() const;
    quint64 rowsAppended() const { return m_appended; }
    quint64 rowsWritten() const { return m_written.load(); }
    quint64 bytesWritten() const { return m_bytes.load(); }
    QString path() const { return m_path; }

private:
    struct SideFile
    {
        QString path;
        QByteArray contents;
    };

    void run();
    bool writeBatch(const std::vector<SessionRow>& rows, const std::vector<SideFile>& sideFiles);
    qint64 writeOut(const char* data, qint64 size);
    void sync(bool force);
    void fail(const QString& message);

    const rowformat::Format m_format;
    const Failure m_onFailure;
    const int m_flushIntervalMs;
    QString m_path;
    QFile m_file;          //!< writer thread only once the thread runs
    qint64 m_goodSize = 0; //!< writer thread: bytes of whole rows in the file

    std::mutex m_mutex; //!< guards m_pending, m_pendingSide, m_closing
    std::condition_variable m_wake;
    std::vector<SessionRow> m_pending;
    std::vector<SideFile> m_pendingSide;
    bool m_closing = false;
    bool m_toStdout = false;
    bool m_wakeEveryRow = false;

    std::thread m_thread;
    quint64 m_appended = 0; //!< GUI thread only
    std::atomic<quint64> m_written { 0 };
    std::atomic<quint64> m_bytes { 0 };
    std::atomic<bool> m_failed { false };
    std::atomic<bool> m_outputClosed { false };
    std::atomic<bool> m_noSpace { false };
    std::atomic<int> m_sideWritten { 0 };
    std::atomic<quint64> m_syncs { 0 };
    std::atomic<quint64> m_syncNs { 0 };
    std::function<qint64()> m_syncClock;
    qint64 m_lastSyncMs = 0;           //!< writer thread
    bool m_unsynced = false;           //!< writer thread: written since the last sync
    mutable std::mutex m_failureMutex; //!< guards m_failure
    QString m_failure;
};

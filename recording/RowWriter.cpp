/*
 * Moves session rows from the thread that appends them to a file or standard output. append and
 * writeSideFile queue work under m_mutex; run swaps both queues out, and writeBatch formats the
 * rows, writes them, syncs when due and then writes the side files. open must have succeeded
 * first, since without a thread to take it the work is dropped. After the first failure m_failed
 * stays set and later work is discarded; close lets the thread take what is still queued, then
 * joins it.
 */
#include "recording/RowWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

RowWriter::RowWriter(rowformat::Format format, Failure onFailure, int flushIntervalMs)
    : m_format(format)
    , m_onFailure(std::move(onFailure))
    , m_flushIntervalMs(flushIntervalMs)
{
}

RowWriter::~RowWriter()
{
    // Destroying a std::thread that is still joinable ends the program, so the thread must be
    // joined here if nobody called close() before.
    close();
}

bool RowWriter::open(const QString& path, QString* error, const rowformat::FileHeader& header)
{
    m_path = path;
    bool opened = false;
    m_toStdout = path == QLatin1String("-");
    if (m_toStdout) {
        // Rows go straight to the descriptor, past stdio's buffer. Text printed earlier has to
        // leave that buffer first or it would turn up after the rows.
        std::fflush(stdout);
        struct stat st = {};
        // When fstat fails the kind of output is unknown, and it is treated as a live reader that
        // gets woken for each row.
        m_wakeEveryRow = ::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode);
        opened = m_file.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("Cannot create the folder %1").arg(folder);
            return false;
        }
        m_file.setFileName(path);
        // Unbuffered: every write goes straight to the kernel, so its result
        // is the real one (a full disk shows at once, not at close).
        opened = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }
    if (!opened) {
        *error = QStringLiteral("Cannot open %1 for writing: %2").arg(path, m_file.errorString());
        return false;
    }
    const QByteArray start = rowformat::fileStart(m_format, header);
    if (!start.isEmpty()) {
        if (writeOut(start.constData(), start.size()) != start.size()) {
            *error = QStringLiteral("Cannot write to %1: %2").arg(path, m_file.errorString());
            m_file.close();
            return false;
        }
        // The cut after a failed write goes back to m_goodSize, so it starts past the header; from
        // zero, a failure in the first batch would remove the header as well.
        m_goodSize = start.size();
        m_bytes = static_cast<quint64>(start.size());
    }
    // A clock handed in before open() is kept; otherwise the steady clock is used, which a change
    // of the system time does not move.
    if (!m_syncClock)
        m_syncClock = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    m_lastSyncMs = m_syncClock();
    // Started last, when the file, the sizes and the clock are set: from here on the writer thread
    // uses them without a lock.
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "row-writer");
        run();
    });
    return true;
}

void RowWriter::append(const SessionRow& row)
{
    // Relaxed is enough: a row queued just after a failure is still swapped out and dropped by
    // run(). The thread is not joinable before open() or after close().
    if (m_failed.load(std::memory_order_relaxed) || !m_thread.joinable())
        return;
    ++m_appended;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(row);
        // Equality, not "at least", so a growing batch notifies once, on its 2048th row, and not
        // again for rows 2049 and up until the writer has emptied the queue.
        wake = m_wakeEveryRow || m_pending.size() == kEarlyWakeRows;
    }
    // Waking the writer is a system call; at the instrument's rates the
    // periodic wake-up does it, only a flood wakes it early.
    if (wake)
        m_wake.notify_one();
}

void RowWriter::writeSideFile(const QString& path, const QByteArray& contents)
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pendingSide.push_back({ path, contents });
    }
    // A side file wakes the writer at once instead of waiting out the interval.
    m_wake.notify_one();
}

void RowWriter::close()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so it cannot fall between the writer's check of its condition and
        // its going to sleep, where the notification would be lost.
        m_closing = true;
    }
    m_wake.notify_one();
    // The join must come before the file is closed, because the last batch and the last sync still
    // use it.
    m_thread.join();
    m_file.close();
}

void RowWriter::run()
{
    std::vector<SessionRow> rows;
    std::vector<SideFile> sideFiles;
    for (;;) {
        bool closing = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The wait also ends when the interval runs out with the condition false; that is how
            // ordinary small batches get written. An empty batch then does nothing.
            m_wake.wait_for(lock, std::chrono::milliseconds(m_flushIntervalMs), [this] {
                return m_closing || m_pending.size() >= kEarlyWakeRows || !m_pendingSide.empty()
                       || (m_wakeEveryRow && !m_pending.empty());
            });
            // Swapping keeps the lock short whatever the batch size, and formatting and disk work
            // happen after it is released. The cleared vectors go back in the next swap, so their
            // memory is used again.
            rows.swap(m_pending);
            sideFiles.swap(m_pendingSide);
            // Read under the same lock as the swap, so a true value means this batch already holds
            // whatever was queued before close().
            closing = m_closing;
        }
        if (!m_failed.load() && (!rows.empty() || !sideFiles.empty()))
            writeBatch(rows, sideFiles);
        // Cleared even after a failure: rows that still arrive are dropped here and do not pile
        // up.
        rows.clear();
        sideFiles.clear();
        if (closing) {
            if (!m_failed.load())
                sync(true);
            return;
        }
    }
}

bool RowWriter::writeBatch(const std::vector<SessionRow>& rows, const std::vector<SideFile>& sideFiles)
{
    if (!rows.empty()) {
        QByteArray out;
        // 200 bytes a row is only a guess to spare reallocations; longer rows still fit, as the
        // array grows.
        out.reserve(static_cast<int>(rows.size()) * 200);
        for (const SessionRow& row : rows)
            rowformat::append(out, row, m_format);
        const bool toStdout = m_path == QLatin1String("-");
        // Deleted or moved away while we write: the rows would go nowhere
        // a user can find.
        if (!toStdout && !QFileInfo::exists(m_path)) {
            fail(QStringLiteral("The session file vanished: %1. Recording stopped.").arg(m_path));
            return false;
        }
        const qint64 done = writeOut(out.constData(), out.size());
        // Kept at once, since the calls that follow may change errno.
        const int writeErrno = errno;
        if (done != out.size()) {
            // Set before fail(), as m_outputClosed is in writeOut, so that the failure callback
            // already finds both flags right.
            m_noSpace = writeErrno == ENOSPC || writeErrno == EDQUOT;
            if (m_outputClosed.load()) {
                fail(QStringLiteral("The reader of standard output went away. Recording stopped."));
                return false;
            }
            // Taken before the resize below, which may replace the file's error text with its own.
            const QString reason = m_file.errorString();
            // Cut a half-written batch back to the last whole row, so the
            // file stays readable to the end.
            if (!toStdout)
                m_file.resize(m_goodSize);
            fail(QStringLiteral("Cannot write to %1: %2. Recording stopped; the rows written so far are kept.")
                     .arg(m_path, reason));
            return false;
        }
        // Moved only after a complete batch, so it marks the end of a row at each point where the
        // file may be cut.
        m_goodSize += done;
        m_unsynced = true;
        sync(false);
        m_bytes += static_cast<quint64>(done);
        m_written += rows.size();
    }
    // Side files follow the rows of their batch; if those rows could not be written, the function
    // has already returned and no side file is replaced.
    for (const SideFile& side : sideFiles) {
        QString error;
        if (!writeWholeFile(side.path, side.contents, &error)) {
            fail(error);
            return false;
        }
        ++m_sideWritten;
    }
    return true;
}

bool RowWriter::writeWholeFile(const QString& path, const QByteArray& contents, QString* error)
{
    // Rows streamed to standard output leave their summaries in a folder
    // that may not exist yet.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Cannot create the folder %1").arg(folder);
        return false;
    }
    // QSaveFile writes to a temporary file and renames it in commit(), so a reader of path sees
    // the old contents or the new ones, not a half.
    QSaveFile file(path);
    // Unbuffered, so that a full disk fails the write itself: a buffered
    // QSaveFile on a full tmpfs was seen to commit an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(contents) != contents.size() || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    if (QFileInfo(path).size() != contents.size()) {
        QFile::remove(path);
        *error = QStringLiteral("Cannot write %1: the file came out short").arg(path);
        return false;
    }
    return true;
}

void RowWriter::sync(bool force)
{
    if (!m_unsynced || m_toStdout)
        return;
    const qint64 now = m_syncClock();
    // With the last sync at 5000 and now at 5900, 900 is under 1000 and nothing happens;
    // m_unsynced stays set, so a later batch or the forced sync at close picks it up.
    if (!force && now - m_lastSyncMs < kSyncIntervalMs)
        return;
    const auto t0 = std::chrono::steady_clock::now();
    // Only the data and the size: the rows are what a power cut must not
    // take; the file's times can wait for the kernel.
    ::fdatasync(m_file.handle());
    m_syncNs += static_cast<quint64>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
    ++m_syncs;
    // This is the time before the flush, so the interval runs from the start of one sync to the
    // start of the next.
    m_lastSyncMs = now;
    m_unsynced = false;
}

qint64 RowWriter::writeOut(const char* data, qint64 size)
{
    qint64 done = 0;
    // A write may take only part of the data; the loop goes on from where it stopped. A result
    // below size therefore means an error or a write that took nothing.
    while (done < size) {
        if (m_toStdout) {
            // Straight to the descriptor: a closed pipe must show as EPIPE.
            const ssize_t n = ::write(STDOUT_FILENO, data + done, static_cast<size_t>(size - done));
            // A signal interrupted the call before any byte was taken: not a failure, so the same
            // bytes are tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EPIPE)
                m_outputClosed = true;
            if (n <= 0)
                break;
            done += n;
            continue;
        }
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

QString RowWriter::failureMessage() const
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    return m_failure;
}

void RowWriter::fail(const QString& message)
{
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        // Tested under the lock, so the first message stays and the callback runs once.
        if (m_failed.load())
            return;
        m_failure = message;
        m_failed = true;
    }
    // Called after the lock is released, so the callback can ask failureMessage() without a
    // deadlock.
    if (m_onFailure)
        m_onFailure(message);
}

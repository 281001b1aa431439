/*
 * Keeps the list of a folder's recordings and runs the actions on them. refresh() has a pool
 * thread run scanFolder(), which takes unchanged files from a cache shared by the whole process,
 * and the result returns to the library's own thread as a queued call to scanned().
 * exportRecording() works the same way and ends in exportEnded(). Workers get copies of the paths
 * and a shared cancel flag and do not touch the list, so m_infos needs no lock. A generation
 * number tells a wanted scan result from a stale one.
 */
#include "recording/RecordingLibrary.h"

#include "recording/RecordingExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <optional>

namespace {

// The 64-bit times go out as doubles, the number type of QML; milliseconds since the epoch are far
// below 2^53, so they stay exact. The duration is a difference of elapsed times, not of wall clock
// times.
QVariantMap sessionMap(const ChargeSummary& s)
{
    return {
        { QStringLiteral("index"), s.index },
        { QStringLiteral("startMs"), double(s.startWallMs) },
        { QStringLiteral("startElapsedMs"), double(s.startElapsedMs) },
        { QStringLiteral("durationMs"), double(s.endElapsedMs - s.startElapsedMs) },
        { QStringLiteral("chargeMah"), s.chargeMah },
        { QStringLiteral("energyWh"), s.energyWh },
        { QStringLiteral("voltageMean"), s.voltage.mean },
        { QStringLiteral("voltagePeak"), s.voltage.peak },
        { QStringLiteral("currentMean"), s.current.mean },
        { QStringLiteral("currentPeak"), s.current.peak },
    };
}

// What the scans of this process found, by file. A page is built again on
// each visit, with a library of its own; a file whose size and time have
// not changed since it was read is then taken from here instead of being
// read again (a day's recording is a hundred MB).
struct ScanCache
{
    QMutex mutex; //!< guards byPath; held only to look up and store, never while a file is read
    QHash<QString, RecordingInfo> byPath;
};

// The static is built on the first call, which C++ makes thread-safe; scans of several libraries
// may arrive here at once.
ScanCache& scanCache()
{
    static ScanCache cache;
    return cache;
}

// Runs on a pool thread. A cancelled scan returns the part it has, which refresh() then throws
// away.
QVector<RecordingInfo> scanFolder(const QString& folder, const std::atomic<bool>* cancel)
{
    ScanCache& cache = scanCache();
    QVector<RecordingInfo> infos;
    const QDir dir(folder);
    const QStringList names = dir.entryList(recordingfiles::recordingNameFilters(), QDir::Files | QDir::Readable);
    for (const QString& name : names) {
        if (cancel->load())
            break;
        const QString path = dir.absoluteFilePath(name);
        // The entry is copied out, so the lock is released before the disk is touched.
        std::optional<RecordingInfo> known;
        {
            QMutexLocker lock(&cache.mutex);
            const auto it = cache.byPath.constFind(path);
            if (it != cache.byPath.constEnd())
                known = *it;
        }
        if (known && recordingfiles::sameFileState(*known)) {
            // The note is kept beside the recording, so editing it need not change the recording's
            // size or time; it is read again even on a cache hit.
            known->note = recordingfiles::readNote(path);
            infos.append(*known);
            continue;
        }
        RecordingInfo info = recordingfiles::scan(path, cancel);
        // A scan cancelled midway may hold partial figures, so it must leave before the cache
        // stores them as the file's state.
        if (cancel->load())
            break;
        {
            QMutexLocker lock(&cache.mutex);
            cache.byPath.insert(path, info);
        }
        infos.append(info);
    }
    // Recordings with the same start are ordered by path, so the list does not shuffle between
    // scans.
    std::sort(infos.begin(), infos.end(), [](const RecordingInfo& a, const RecordingInfo& b) {
        return a.startWallMs != b.startWallMs ? a.startWallMs > b.startWallMs : a.path > b.path;
    });
    return infos;
}

} // namespace

RecordingLibrary::RecordingLibrary(QObject* parent)
    : QObject(parent)
    , m_folder(defaultFolder())
{
    // One scan and one export at a time.
    m_pool.setMaxThreadCount(2);
}

// The flags are set first, or the wait could last for the rest of a long scan or export. The wait
// must finish before the members go, because workers post their results through this object.
RecordingLibrary::~RecordingLibrary()
{
    m_scanCancel->store(true);
    m_exportCancel->store(true);
    m_pool.waitForDone();
}

QString RecordingLibrary::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq/Sessions");
}

// The list is empty until the new scan reports. With scan 4 still running, the generation becomes
// 5 and refresh() only notes a rescan; result 4 is then dropped, and scanned() starts the rescan
// as 6.
void RecordingLibrary::setFolder(const QString& folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_infos.clear();
    // A scan of the folder before still running must not fill the list.
    ++m_generation;
    emit folderChanged();
    emit recordingsChanged();
    refresh();
}

void RecordingLibrary::setActiveFile(const QString& file)
{
    if (file == m_activeFile)
        return;
    m_activeFile = file;
    emit activeFileChanged();
    // The "active" entry of each recording is worked out from m_activeFile, so the list has to be
    // read again as well.
    emit recordingsChanged();
}

QVariantList RecordingLibrary::recordings() const
{
    QVariantList list;
    list.reserve(m_infos.size());
    for (const RecordingInfo& info : m_infos) {
        QVariantList sessions;
        for (const ChargeSummary& s : info.sessions)
            sessions.append(sessionMap(s));
        list.append(QVariantMap {
            { QStringLiteral("file"), info.path },
            { QStringLiteral("name"), QFileInfo(info.path).fileName() },
            { QStringLiteral("note"), info.note },
            { QStringLiteral("startMs"), double(info.startWallMs) },
            { QStringLiteral("durationMs"), double(info.durationMs) },
            { QStringLiteral("sizeBytes"), double(info.sizeBytes) },
            { QStringLiteral("rows"), double(info.rows) },
            { QStringLiteral("gaps"), info.gaps },
            { QStringLiteral("badLines"), double(info.badLines) },
            { QStringLiteral("error"), info.error },
            { QStringLiteral("active"), !m_activeFile.isEmpty() && info.path == m_activeFile },
            { QStringLiteral("sessions"), sessions },
        });
    }
    return list;
}

// One scan runs at a time. Requests made meanwhile collapse into a single rescan, which scanned()
// starts.
void RecordingLibrary::refresh()
{
    if (m_scanning) {
        // The scan running may have listed the folder already.
        m_rescan = true;
        return;
    }
    const int generation = ++m_generation;
    setScanning(true);
    const QString folder = m_folder;
    // The worker holds its own reference to the flag and its own copy of the folder, so a later
    // setFolder() does not reach it.
    std::shared_ptr<std::atomic<bool>> cancel = m_scanCancel;
    m_pool.start([this, folder, cancel, generation] {
        const QVector<RecordingInfo> infos = scanFolder(folder, cancel.get());
        if (cancel->load())
            return;
        // The library outlives its workers (see the destructor), so it is
        // there to take the result on the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, generation, infos] { scanned(generation, infos); }, Qt::QueuedConnection);
    });
}

void RecordingLibrary::scanned(int generation, const QVector<RecordingInfo>& infos)
{
    if (generation == m_generation) {
        m_infos = infos;
        emit recordingsChanged();
    }
    // Has to be cleared before refresh() below, which would otherwise just ask for yet another
    // rescan. This runs for a stale result too.
    setScanning(false);
    if (m_rescan) {
        m_rescan = false;
        refresh();
    }
}

void RecordingLibrary::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged();
}

// The match is on the exact path text the scan produced. The pointer goes into m_infos and is good
// only until that list changes.
const RecordingInfo* RecordingLibrary::find(const QString& file) const
{
    for (const RecordingInfo& info : m_infos) {
        if (info.path == file)
            return &info;
    }
    return nullptr;
}

// The side file is written first, and the list changes only when that worked, so a failed write
// leaves the old note showing.
bool RecordingLibrary::setNote(const QString& file, const QString& note)
{
    if (!find(file)) {
        emit actionFailed(QCoreApplication::translate("RecordingLibrary", "Not a recording of %1: %2").arg(m_folder, file));
        return false;
    }
    QString error;
    if (!recordingfiles::writeNote(file, note, &error)) {
        emit actionFailed(error);
        return false;
    }
    // The list takes the note in its cleaned form, so the change shows without a new scan.
    for (RecordingInfo& info : m_infos) {
        if (info.path == file)
            info.note = recordingfiles::cleanNote(note);
    }
    emit recordingsChanged();
    return true;
}

bool RecordingLibrary::remove(const QString& file)
{
    if (!find(file)) {
        emit actionFailed(QCoreApplication::translate("RecordingLibrary", "Not a recording of %1: %2").arg(m_folder, file));
        return false;
    }
    if (file == m_activeFile) {
        emit actionFailed(QCoreApplication::translate("RecordingLibrary", "%1 is being recorded").arg(file));
        return false;
    }
    // The worker may still be reading this file.
    if (m_exporting && file == m_exportSource) {
        emit actionFailed(QCoreApplication::translate("RecordingLibrary", "%1 is being exported").arg(file));
        return false;
    }
    // A file that cannot be removed does not stop the loop: the others are still tried, and the
    // result is false.
    bool ok = true;
    for (const QString& path : recordingfiles::filesOf(file)) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            emit actionFailed(QCoreApplication::translate("RecordingLibrary", "Cannot remove %1").arg(path));
            ok = false;
        }
    }
    // The entry goes once the recording itself is gone, even if a side file stayed behind; if the
    // recording is still there, it remains listed.
    m_infos.erase(std::remove_if(m_infos.begin(), m_infos.end(),
                                 [&file](const RecordingInfo& info) { return info.path == file && !QFileInfo::exists(file); }),
                  m_infos.end());
    emit recordingsChanged();
    return ok;
}

QString RecordingLibrary::localPath(const QString& pathOrUrl)
{
    if (pathOrUrl.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(pathOrUrl);
    const QUrl url(pathOrUrl);
    return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
}

QString RecordingLibrary::exportFileName(const QString& file, const QString& format) const
{
    recordingexport::Format f;
    if (!recordingexport::formatFromName(format, &f))
        return QString();
    // Only the last suffix is replaced: "a.b.jsonl" as "csv" becomes "a.b.csv".
    return QFileInfo(file).completeBaseName() + recordingexport::extension(f);
}

// The first check that fails gives the message. f is set only by a successful formatFromName(),
// and the worker is reached only after that.
bool RecordingLibrary::exportRecording(const QString& file, const QString& format, const QString& destination)
{
    recordingexport::Format f;
    const QString target = localPath(destination);
    QString refusal;
    if (m_exporting)
        refusal = QCoreApplication::translate("RecordingLibrary", "An export is running");
    else if (!find(file))
        refusal = QCoreApplication::translate("RecordingLibrary", "Not a recording of %1: %2").arg(m_folder, file);
    else if (!recordingexport::formatFromName(format, &f))
        refusal = QCoreApplication::translate("RecordingLibrary", "Unknown export format: %1").arg(format);
    else if (target.isEmpty())
        refusal = QCoreApplication::translate("RecordingLibrary", "Not a file on this computer: %1").arg(destination);
    if (!refusal.isEmpty()) {
        emit actionFailed(refusal);
        return false;
    }
    // Each export gets a new flag, so an earlier cancel cannot stop this one.
    m_exportCancel = std::make_shared<std::atomic<bool>>(false);
    m_exporting = true;
    m_exportSource = file;
    m_exportProgress = 0.0;
    emit exportingChanged();
    emit exportProgressChanged();
    std::shared_ptr<std::atomic<bool>> cancel = m_exportCancel;
    const std::function<void()> hook = m_exportStepHook;
    m_pool.start([this, file, target, f, cancel, hook] {
        int shownPercent = 0;
        const recordingexport::Result r = recordingexport::exportRecording(file, target, f, [&](double fraction) {
            if (hook)
                hook();
            // Posted only when the shown whole percent moves.
            const int percent = int(fraction * 100.0);
            // 0.421 and 0.429 both give 42, so the second posts nothing. The opening 0.0 matches
            // the initial 0 and is not posted either.
            if (percent != shownPercent) {
                shownPercent = percent;
                QMetaObject::invokeMethod(
                    this,
                    [this, fraction] {
                        // Applied on the library's thread; the shown progress only rises while an
                        // export runs.
                        if (m_exporting && fraction > m_exportProgress) {
                            m_exportProgress = fraction;
                            emit exportProgressChanged();
                        }
                    },
                    Qt::QueuedConnection);
            }
            return !cancel->load();
        });
        // Posted from the same thread after the progress calls, so it is delivered after them.
        QMetaObject::invokeMethod(
            this, [this, target, r] { exportEnded(target, r.error, r.cancelled); }, Qt::QueuedConnection);
    });
    return true;
}

// Only raises the flag. The export counts as running until exportEnded() arrives, and one that is
// past its last progress step can still succeed.
void RecordingLibrary::cancelExport()
{
    if (m_exporting)
        m_exportCancel->store(true);
}

void RecordingLibrary::exportEnded(const QString& path, const QString& error, bool cancelled)
{
    // Cleared before the signals, so a slot of exportFinished can start the next export. After a
    // failure the progress stays where it stopped.
    m_exporting = false;
    if (error.isEmpty()) {
        m_exportProgress = 1.0;
        emit exportProgressChanged();
    }
    emit exportingChanged();
    emit exportFinished(error.isEmpty(), path, error, cancelled);
    // An export into the Sessions folder is a recording of its own.
    if (error.isEmpty() && QFileInfo(path).absolutePath() == QFileInfo(m_folder).absoluteFilePath())
        refresh();
}

#pragma once

#include "recording/RecordingScan.h"

#include <QObject>
#include <QThreadPool>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>

// The recordings of the Sessions folder as the recordings page sees them
// ("RecordingLibrary" in the module "Ampliq.Recording"): newest first, each
// with its start, length, size, gaps, note and charge sessions, and what a
// user does with one: name it, delete it, export it.
//
// Files are read on a worker thread (a day's recording is a hundred MB), and
// a file whose size and time have not changed since this process last read
// it (by any library) is not read again. An export runs on the worker too, reports its progress and can
// be cancelled.
//
// Every action names a recording by its path, and only a path of the last
// scan is taken: nothing a page passes can make this class delete or write
// beside a file that is not one of the folder's recordings. An export writes
// exactly where the user chose (and, for sigrok, the channel list beside it).
class RecordingLibrary : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    // The file being recorded now, if any: listed, but not deleted.
    Q_PROPERTY(QString activeFile READ activeFile WRITE setActiveFile NOTIFY activeFileChanged)
    Q_PROPERTY(QVariantList recordings READ recordings NOTIFY recordingsChanged)
    Q_PROPERTY(int count READ count NOTIFY recordingsChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(double exportProgress READ exportProgress NOTIFY exportProgressChanged)
    Q_PROPERTY(QString exportSource READ exportSource NOTIFY exportingChanged)
    // The longest note kept (longer ones are cut).
    Q_PROPERTY(int maxNoteLength READ maxNoteLength CONSTANT)

public:
    explicit RecordingLibrary(QObject* parent = nullptr);
    ~RecordingLibrary() override;

    // The user's "Documents/Ampliq/Sessions", where the recorder writes.
    static QString defaultFolder();

    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    QString activeFile() const { return m_activeFile; }
    void setActiveFile(const QString& file);
    QVariantList recordings() const;
    int count() const { return m_infos.size(); }
    bool scanning() const { return m_scanning; }
    bool exporting() const { return m_exporting; }
    double exportProgress() const { return m_exportProgress; }
    QString exportSource() const { return m_exportSource; }
    static int maxNoteLength() { return recordingfiles::kMaxNoteChars; }

    // Reads the folder again (in the background); files already read and
    // unchanged are taken from the last scan.
    Q_INVOKABLE void refresh();
    // The note shown for the recording; an empty one removes it.
    Q_INVOKABLE bool setNote(const QString& file, const QString& note);
    // Removes the recording and its side files (note, session summaries).
    Q_INVOKABLE bool remove(const QString& file);
    // format: "csv", "jsonl" or "sr"; destination: a path or a file URL.
    // False when the export cannot start (another runs, unknown recording
    // or format); the end comes with exportFinished.
    Q_INVOKABLE bool exportRecording(const QString& file, const QString& format, const QString& destination);
    Q_INVOKABLE void cancelExport();
    // A file name for the export of the recording: its own base name with
    // the format's extension (never anything from its note).
    Q_INVOKABLE QString exportFileName(const QString& file, const QString& format) const;
    // The folder's path of a file URL or a plain path; "" for another scheme.
    Q_INVOKABLE static QString localPath(const QString& pathOrUrl);

    // Runs on the worker at each progress step of an export, before the
    // step looks for a cancel: tests hold an export there to press its
    // buttons while it runs. Set before the export starts.
    void setExportStepHook(std::function<void()> hook) { m_exportStepHook = std::move(hook); }

signals:
    void folderChanged();
    void activeFileChanged();
    void recordingsChanged();
    void scanningChanged();
    void exportingChanged();
    void exportProgressChanged();
    // Once per export: ok, the file written (or meant), the error ("" when
    // written), whether it was cancelled.
    void exportFinished(bool ok, const QString& path, const QString& error, bool cancelled);
    void actionFailed(const QString& message);

private:
    void scanned(int generation, const QVector<RecordingInfo>& infos);
    const RecordingInfo* find(const QString& file) const;
    void setScanning(bool scanning);
    void exportEnded(const QString& path, const QString& error, bool cancelled);

    QString m_folder;
    QString m_activeFile;
    QVector<RecordingInfo> m_infos; // newest first; GUI thread only
    int m_generation = 0;           // the scan whose result is wanted
    bool m_scanning = false;
    bool m_rescan = false; // asked again while a scan ran
    bool m_exporting = false;
    double m_exportProgress = 0.0;
    QString m_exportSource;
    // Read by the workers, set here: the pool is waited for in the
    // destructor, after both are set.
    std::shared_ptr<std::atomic<bool>> m_scanCancel = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_exportCancel = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> m_exportStepHook; // copied into each export
    QThreadPool m_pool;
};

// The recordings page's library on a day's recording: the first scan of
// the folder (the whole file read with the session reader and the
// charge-session tracker, on the library's worker), a second scan of the
// unchanged folder and a new library's first scan of it, and an export to JSON Lines with its progress steps,
// beside the plain read of the same file with the session reader. The
// file is generated (rows 100 ms apart, a charge of 1.5 A for the whole day
// with one unplug) into a temporary folder, or an existing one is used.
//
//   ampliq_bench_recording_library [rows=864000] [existing session file]
#include "recording/RecordingLibrary.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>

namespace {

bool generate(const QString& path, qint64 rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out = rowformat::fileStart(rowformat::Format::Csv);
    qint64 t = 0;
    for (qint64 k = 0; k < rows; ++k) {
        SessionRow r;
        r.elapsedMs = t;
        r.wallMs = 1797580800000 + t;
        if (k == rows / 2) {
            r.event = SessionRow::Disconnected;
            t += 3000;
        } else {
            r.values[0] = 5.0f + float(k % 7) * 0.001f;
            r.values[1] = 1.5f + float(k % 11) * 0.0001f;
            r.values[2] = r.values[0] * r.values[1];
            r.values[3] = float(1.5 * t / 3600.0);
            t += 100;
        }
        rowformat::appendCsv(out, r);
        if (out.size() > (1 << 20)) {
            if (f.write(out) != out.size())
                return false;
            out.clear();
        }
    }
    return f.write(out) == out.size();
}

double secondsOf(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 rows = args.size() > 1 ? args[1].toLongLong() : 864000;
    QTemporaryDir dir;
    QString file = args.size() > 2 ? QFileInfo(args[2]).absoluteFilePath() : dir.filePath(QStringLiteral("day.csv"));
    if (args.size() <= 2 && !generate(file, rows)) {
        std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("file: %s, %.1f MB\n", qPrintable(QFileInfo(file).fileName()), QFileInfo(file).size() / 1e6);

    QElapsedTimer timer;
    timer.start();
    rowformat::SessionReader reader;
    SessionRow row;
    qint64 read = 0;
    if (reader.open(file)) {
        while (reader.next(&row))
            ++read;
    }
    std::printf("plain read (SessionReader): %lld rows in %.3f s\n", static_cast<long long>(read), secondsOf(timer));

    RecordingLibrary library;
    QSignalSpy scanned(&library, &RecordingLibrary::scanningChanged);
    timer.start();
    library.setFolder(QFileInfo(file).absolutePath());
    while (library.scanning() && scanned.wait(600000)) { }
    std::printf("first scan (library, worker): %d recording(s) in %.3f s\n", library.count(), secondsOf(timer));
    const QVariantList list = library.recordings();
    if (!list.isEmpty()) {
        const QVariantMap first = list.first().toMap();
        std::printf("  rows %.0f, gaps %d, sessions %d\n", first.value(QStringLiteral("rows")).toDouble(),
                    first.value(QStringLiteral("gaps")).toInt(), first.value(QStringLiteral("sessions")).toList().size());
    }
    timer.start();
    library.refresh();
    while (library.scanning() && scanned.wait(600000)) { }
    std::printf("second scan, file unchanged: %.3f s\n", secondsOf(timer));
    {
        // The page built again on the next visit: a library of its own.
        RecordingLibrary again;
        QSignalSpy done(&again, &RecordingLibrary::scanningChanged);
        timer.start();
        again.setFolder(QFileInfo(file).absolutePath());
        while (again.scanning() && done.wait(600000)) { }
        std::printf("a new library on the folder (page built again): %.3f s\n", secondsOf(timer));
    }

    QTemporaryDir out;
    QSignalSpy progress(&library, &RecordingLibrary::exportProgressChanged);
    QSignalSpy finished(&library, &RecordingLibrary::exportFinished);
    timer.start();
    if (!library.exportRecording(file, QStringLiteral("jsonl"), out.filePath(QStringLiteral("day.jsonl")))) {
        std::fprintf(stderr, "bench: the export did not start\n");
        return 1;
    }
    finished.wait(600000);
    std::printf("export to JSON Lines: %.3f s, %d progress updates, %.1f MB written\n", secondsOf(timer), progress.count(),
                QFileInfo(out.filePath(QStringLiteral("day.jsonl"))).size() / 1e6);
    return 0;
}

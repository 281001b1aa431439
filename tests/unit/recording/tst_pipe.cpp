// Rows to standard output when it is a pipe: each row reaches the reader
// as one whole line before the next row exists (proved by order, not by
// time: the test makes row k+1 only after it has read row k), a regular
// file still gets batches, and a reader that goes away ends the recording
// without an error. Standard output is swapped for a pipe during each case
// and put back before anything is asserted, so the test log stays readable.
#include "recording/MeasurementRecorder.h"
#include "recording/RowFormat.h"
#include "recording/RowWriter.h"
#include "tests/common/TestEnv.h"

#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Standard output pointed elsewhere for one scope.
struct StdoutSwap
{
    int saved = -1;
    explicit StdoutSwap(int fd)
    {
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        ::dup2(fd, STDOUT_FILENO);
    }
    ~StdoutSwap() { restore(); }
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        saved = -1;
    }
};

// What one read of the pipe brings within a generous time; empty on none.
QByteArray readOnce(int fd, int timeoutMs = 10000)
{
    pollfd p { fd, POLLIN, 0 };
    if (::poll(&p, 1, timeoutMs) <= 0)
        return QByteArray();
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, static_cast<int>(n)) : QByteArray();
}

bool pending(int fd)
{
    pollfd p { fd, POLLIN, 0 };
    return ::poll(&p, 1, 0) > 0;
}

packet::MeasurementValues valuesOf(int sequence)
{
    packet::MeasurementValues v {};
    v[0] = 5.0f;
    v[4] = static_cast<float>(sequence);
    return v;
}

} // namespace

class TestPipe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void everyRowReachesThePipeBeforeTheNext();
    void aRegularFileGetsBatches();
    void aReaderThatGoesAwayEndsTheRecording();
};

void TestPipe::everyRowReachesThePipeBeforeTheNext()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    QTemporaryDir docs;
    QStringList failures;
    QVector<int> sequence;
    int reads = 0;
    {
        StdoutSwap swap(fds[1]);
        ::close(fds[1]);
        MeasurementRecorder recorder;
        RecorderOptions options;
        options.path = QStringLiteral("-");
        options.documentsFolder = docs.path();
        // However long the batch interval, a pipe is written row by row.
        options.flushIntervalMs = 60 * 60 * 1000;
        if (!recorder.start(options))
            failures << QStringLiteral("start failed");
        if (readOnce(fds[0]) != rowformat::csvHeader())
            failures << QStringLiteral("no header first");
        for (int k = 0; k < 20 && failures.isEmpty(); ++k) {
            recorder.recordMeasurement(valuesOf(k));
            // Row k must come on its own, whole, while row k+1 does not exist.
            const QByteArray line = readOnce(fds[0]);
            ++reads;
            SessionRow row;
            if (!line.endsWith("\r\n") || line.count('\n') != 1 || !rowformat::parseCsvLine(line, &row))
                failures << QStringLiteral("row %1 came as %2").arg(k).arg(QString::fromLatin1(line));
            else
                sequence.append(static_cast<int>(row.values[4]));
            if (pending(fds[0]))
                failures << QStringLiteral("more than row %1 was written").arg(k);
        }
        recorder.stop();
        swap.restore();
    }
    ::close(fds[0]);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
    QCOMPARE(reads, 20);
    QVector<int> expected;
    for (int k = 0; k < 20; ++k)
        expected.append(k);
    QCOMPARE(sequence, expected);
}

void TestPipe::aRegularFileGetsBatches()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(fd >= 0);
    bool everyRow = true;
    bool opened = false;
    {
        StdoutSwap swap(fd);
        ::close(fd);
        RowWriter writer(rowformat::Format::Csv, nullptr);
        QString error;
        opened = writer.open(QStringLiteral("-"), &error);
        everyRow = writer.writesEveryRow();
        writer.close();
    }
    QVERIFY(opened);
    QVERIFY(!everyRow);
    int pipeFds[2];
    QCOMPARE(::pipe(pipeFds), 0);
    {
        StdoutSwap swap(pipeFds[1]);
        ::close(pipeFds[1]);
        RowWriter writer(rowformat::Format::Csv, nullptr);
        QString error;
        opened = writer.open(QStringLiteral("-"), &error);
        everyRow = writer.writesEveryRow();
        writer.close();
    }
    ::close(pipeFds[0]);
    QVERIFY(opened);
    QVERIFY(everyRow);
}

void TestPipe::aReaderThatGoesAwayEndsTheRecording()
{
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    QTemporaryDir docs;
    bool closedSignal = false;
    bool errorSignal = false;
    MeasurementRecorder::State state = MeasurementRecorder::State::Idle;
    QString summary;
    {
        StdoutSwap swap(fds[1]);
        ::close(fds[1]);
        MeasurementRecorder recorder;
        QSignalSpy closed(&recorder, &MeasurementRecorder::outputClosed);
        QSignalSpy errors(&recorder, &MeasurementRecorder::errorOccurred);
        RecorderOptions options;
        options.path = QStringLiteral("-");
        options.documentsFolder = docs.path();
        options.sessions = true;
        recorder.start(options);
        recorder.recordMeasurement(valuesOf(0));
        readOnce(fds[0]);
        ::close(fds[0]); // the reader is gone ("| head -n 2" has its lines)
        recorder.recordMeasurement(valuesOf(1));
        closedSignal = closed.wait(10000) || closed.count() == 1;
        errorSignal = errors.count() > 0;
        state = recorder.state();
        summary = recorder.summaryPath();
        swap.restore();
    }
    QVERIFY(closedSignal);
    QVERIFY(!errorSignal);
    QCOMPARE(state, MeasurementRecorder::State::Stopped);
    // Its summaries still went to a file, in the documents folder.
    QVERIFY2(summary.startsWith(docs.path() + QStringLiteral("/Ampliq/Sessions/session_")), qPrintable(summary));
    QVERIFY(summary.endsWith(QStringLiteral(".sessions.json")));
    QVERIFY(QFileInfo::exists(summary));
}

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestPipe tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_pipe.moc"

// ampliq-logger-demo (and ampliq-logger, for the missing instrument) run as
// programs: what a user sees on the terminal, exit codes, signals, a killed
// process, a full disk, and the export read by sigrok-cli.
#include "recording/RowFormat.h"
#include "tests/integration/logger/LoggerProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace loggertest;

// Starts the logger programs as child processes and judges them from outside, by exit code,
// terminal text and the files they leave. Each test builds its own Logger with its own temporary
// home, so the tests share no state. A test either lets run() wait for the end, or starts the
// program, polls the growing file or the messages, sends a signal and then waits. Recordings are
// read back through rowformat. The exit codes expected are 0 for a normal end, 1 for bad
// arguments, 2 for no instrument and 3 for data that cannot be written or is refused.
class TestLogger : public QObject
{
    Q_OBJECT
private slots:
    void streamsHeaderAndRowsToStandardOutput();
    void sigintClosesTheFileAndPrintsTheSummary();
    void badArgumentGivesUsageAndExitOne();
    void unwritableOutputGivesExitThree();
    void missingInstrumentGivesExitTwo();
    void waitZeroWaitsUntilStopped();
    void sigkillLosesAtMostTheLastSecond();
    void fullDiskStopsWithExitThreeAndAParseableFile_data();
    void fullDiskStopsWithExitThreeAndAParseableFile();
    void exportIsReadBySigrokCli();
    void exportSaysWhatItSkippedAndWhatItRefuses_data();
    void exportSaysWhatItSkippedAndWhatItRefuses();
    void failedStartPrintsNoSummary_data();
    void sessionsOfARecordingSayWhatTheySkipped_data();
    void sessionsOfARecordingSayWhatTheySkipped();
    void failedStartPrintsNoSummary();
};

// Rows go to standard output and messages to standard error, so the rows can be counted here and
// compared with the count the summary claims.
void TestLogger::streamsHeaderAndRowsToStandardOutput()
{
    Logger logger;
    QVERIFY(logger.run({ QStringLiteral("--duration"), QStringLiteral("5"), QStringLiteral("--output"), QStringLiteral("-") }));
    QCOMPARE(logger.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(logger.process.exitCode(), 0);
    const QByteArray out = logger.process.readAllStandardOutput();
    QVERIFY(out.startsWith(rowformat::csvHeader()));
    const QList<QByteArray> lines = out.mid(rowformat::csvHeader().size()).split('\n');
    int rows = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        // split() took the newline away, and the parser gets the line back as it was written. A
        // message strayed in among the rows would fail here.
        SessionRow row;
        QVERIFY2(rowformat::parseCsvLine(line + '\n', &row), line.constData());
        ++rows;
    }
    // The demo sends about 10 packets a second.
    QVERIFY2(rows >= 45 && rows <= 55, qPrintable(QString::number(rows)));
    const QString err = logger.err();
    QVERIFY2(err.contains(QStringLiteral("Recorded %1 rows (0 gaps)").arg(rows)), qPrintable(err));
}

// SIGINT stands for Ctrl+C. The program has to catch it, end the open charge session, write the
// summaries and exit with 0; an uncaught SIGINT would show as CrashExit.
void TestLogger::sigintClosesTheFileAndPrintsTheSummary()
{
    Logger logger;
    const QString file = logger.path(QStringLiteral("charge.csv"));
    logger.process.setArguments({ QStringLiteral("--output"), file, QStringLiteral("--sessions") });
    logger.process.start();
    // The polling below can begin at once, as rowsIn() gives 0 while the file does not exist. At
    // about 10 rows a second, 30 rows take about 3 s, past the 2 s a session needs.
    QVERIFY(logger.process.waitForStarted());
    // The demo's load never drops below 0.5 A: a session is open after 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(rowsIn(file) >= 30, 15000);
    ::kill(static_cast<pid_t>(logger.process.processId()), SIGINT);
    QVERIFY(logger.process.waitForFinished(10000));
    QCOMPARE(logger.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(logger.process.exitCode(), 0);
    const QString err = logger.err();
    QVERIFY2(err.contains(QStringLiteral("Charge sessions: 1")), qPrintable(err));
    // The session closed by the stop is announced as it ends, before the
    // summary.
    static const QRegularExpression ended(
        QStringLiteral("^\\d\\d:\\d\\d:\\d\\d Charge session 1 ended \\(recording stopped\\): (\\d+\\.\\d) s, (\\d+\\.\\d) mAh$"),
        QRegularExpression::MultilineOption);
    // MultilineOption lets ^ and $ match at line ends, so the announcement may stand anywhere in
    // the output but must fill its line. Group 2 is the charge compared with the JSON below.
    const QRegularExpressionMatch endedLine = ended.match(err);
    QVERIFY2(endedLine.hasMatch(), qPrintable(err));
    QVERIFY2(endedLine.capturedStart() < err.indexOf(QStringLiteral("Charge sessions: 1")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Summaries: %1").arg(logger.path(QStringLiteral("charge.sessions.json")))),
             qPrintable(err));

    const rowformat::ParsedSession s = rowformat::readSessionFile(file);
    QCOMPARE(s.badLines, 0); // closed cleanly: no cut row at the end
    QVERIFY(s.rows.size() >= 30);
    QFile json(logger.path(QStringLiteral("charge.sessions.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonArray sessions = QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("sessions")).toArray();
    QCOMPARE(sessions.size(), 1);
    const double mah = sessions[0].toObject().value(QStringLiteral("charge_mAh")).toDouble();
    QVERIFY(mah > 0.0);
    // The terminal and the JSON must tell the same charge. For example, 1 A for 3 s is 3000 mAs /
    // 3600 = 0.833 mAh in the file and 0.8 on the terminal.
    QCOMPARE(endedLine.captured(2), QString::number(mah, 'f', 1));
}

void TestLogger::badArgumentGivesUsageAndExitOne()
{
    Logger logger;
    QVERIFY(logger.run({ QStringLiteral("--format"), QStringLiteral("xml") }));
    QCOMPARE(logger.process.exitCode(), 1);
    const QString err = logger.err();
    // Two lines, the message first: not the whole help.
    QCOMPARE(err,
             QStringLiteral("--format must be csv or jsonl, not xml.\nTry 'ampliq-logger-demo --help' for more information.\n"));
    QVERIFY(logger.process.readAllStandardOutput().isEmpty());
}

// A plain file stands where a folder is needed. Creating a folder below it fails even for root,
// whom a write-protected folder would not stop.
void TestLogger::unwritableOutputGivesExitThree()
{
    Logger logger;
    QFile blocker(logger.path(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(logger.run({ QStringLiteral("--output"), blocker.fileName() + QStringLiteral("/s.csv") }));
    QCOMPARE(logger.process.exitCode(), 3);
    const QString err = logger.err();
    QVERIFY2(err.contains(QStringLiteral("Cannot create the folder %1").arg(blocker.fileName())), qPrintable(err));
}

// The 1 s limit given here comes back in the message. The output file must not exist afterwards:
// nothing is created before an instrument is found.
void TestLogger::missingInstrumentGivesExitTwo()
{
    // The real program over hidraw, on a machine without the tester.
    Logger logger(kReal);
    QVERIFY(logger.run(
        { QStringLiteral("--wait"), QStringLiteral("1"), QStringLiteral("--output"), logger.path(QStringLiteral("s.csv")) }));
    if (logger.process.exitCode() == 0)
        QSKIP("a real instrument is connected to this machine");
    QCOMPARE(logger.process.exitCode(), 2);
    QVERIFY(logger.err().contains(QStringLiteral("No instrument (USB HID 0483:5750) found within 1 s.")));
    QVERIFY(!QFileInfo::exists(logger.path(QStringLiteral("s.csv"))));
}

// With --wait 0 there is no time limit. Being stopped while still waiting counts as a normal end,
// so SIGTERM must give exit code 0.
void TestLogger::waitZeroWaitsUntilStopped()
{
    Logger logger(kReal);
    logger.process.setArguments(
        { QStringLiteral("--wait"), QStringLiteral("0"), QStringLiteral("--output"), logger.path(QStringLiteral("s.csv")) });
    logger.process.start();
    QVERIFY(logger.process.waitForStarted());
    // Each read empties the channel and the message can arrive in pieces, so the pieces are
    // collected here while QTRY_VERIFY repeats its expression.
    QByteArray err;
    QTRY_VERIFY((err += logger.process.readAllStandardError()).contains("Waiting for the instrument...\n"));
    // Well past the open attempts of the first second it is still there, waiting.
    QVERIFY(!logger.process.waitForFinished(1500));
    if (QFileInfo::exists(logger.path(QStringLiteral("s.csv"))))
        QSKIP("a real instrument is connected to this machine");
    ::kill(static_cast<pid_t>(logger.process.processId()), SIGTERM);
    QVERIFY(logger.process.waitForFinished(5000));
    QCOMPARE(logger.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(logger.process.exitCode(), 0);
}

// SIGKILL cannot be caught, so nothing is flushed or closed on the way out. The file holds what
// the program had already handed to the system.
void TestLogger::sigkillLosesAtMostTheLastSecond()
{
    Logger logger;
    const QString file = logger.path(QStringLiteral("killed.csv"));
    logger.process.setArguments({ QStringLiteral("--output"), file, QStringLiteral("--quiet") });
    logger.process.start();
    QVERIFY(logger.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(rowsIn(file) >= 25, 15000);
    // Taken before the signal, so the time that kill() and the exit need is not counted as lost
    // data.
    const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
    ::kill(static_cast<pid_t>(logger.process.processId()), SIGKILL);
    QVERIFY(logger.process.waitForFinished(5000));
    QCOMPARE(logger.process.exitStatus(), QProcess::CrashExit);

    const rowformat::ParsedSession s = rowformat::readSessionFile(file);
    QVERIFY(s.error.isEmpty());
    QVERIFY(s.badLines <= 1); // at most one row cut short, never a broken row in the middle
    QVERIFY(s.rows.size() >= 25);
    // last() needs a row, which the size check above guarantees. With the last row at 12:00:05.000
    // and the kill at 12:00:05.700, lost is 700 ms.
    const qint64 lost = killedAt - s.rows.last().wallMs;
    qInfo("last row on disk %lld ms before the kill", lost);
    // At most the last second, plus one packet period.
    QVERIFY2(lost <= 1100, qPrintable(QString::number(lost)));
}

void TestLogger::fullDiskStopsWithExitThreeAndAParseableFile_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::newRow("rows only") << false;
    // The demo draws about 1 A: a session is open when the disk fills.
    QTest::newRow("with charge sessions") << true;
}

// Without --output the program writes to its default folder below Documents, where the file system
// holds 8 KiB. The disk is therefore full long before the 60 s are over.
void TestLogger::fullDiskStopsWithExitThreeAndAParseableFile()
{
    QFETCH(bool, sessions);
    // A small tmpfs as the documents folder, mounted in a user and mount
    // namespace of its own so that no privileges are needed; the file is
    // copied out before the namespace goes.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare (util-linux) is not installed");
    // This Logger runs unshare, which then starts the logger through a shell. -r makes the user
    // root inside the new user namespace, which is what allows the mount, and -m keeps the mount
    // out of the rest of the system.
    Logger logger(QStringLiteral("unshare"));
    const QString docs = logger.path(QStringLiteral("Documents"));
    const QString copy = logger.path(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(docs));
    // $1 is the documents folder, $2 the program, $3 the target of the copy and $4 --sessions or
    // nothing. $4 has no quotes, so an empty one disappears instead of reaching the program as an
    // empty argument. The exit code is saved in rc before cp overwrites $?. The target does not
    // exist yet, so cp makes it the Ampliq folder itself and the files end up in copy/Sessions.
    const QString script = QStringLiteral("mount -t tmpfs -o size=8k tmpfs \"$1\" || exit 77\n"
                                          "\"$2\" --duration 60 $4; rc=$?\n"
                                          "cp -r \"$1/Ampliq\" \"$3\"\n"
                                          "exit $rc\n");
    // run() gives up after 30 s, before the 60 s of --duration, so a program that carries on
    // despite the full disk fails here.
    QVERIFY(logger.run({ QStringLiteral("-r"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                         QStringLiteral("sh"), docs, kDemo, copy, sessions ? QStringLiteral("--sessions") : QString() },
                       30000));
    // 77 is the script's own code for a failed mount; 1 is what unshare returns when it may not
    // make the namespaces.
    if (logger.process.exitCode() == 77 || logger.process.exitCode() == 1)
        QSKIP(qPrintable(QStringLiteral("this machine allows no tmpfs in a user namespace: ") + logger.err()));
    QCOMPARE(logger.process.exitCode(), 3);
    const QString err = logger.err();
    QVERIFY2(err.contains(QStringLiteral("No space left on device. Recording stopped; the rows written so far are kept.")),
             qPrintable(err));
    const QStringList files = QDir(copy + QStringLiteral("/Sessions")).entryList({ QStringLiteral("session_*.csv") });
    QCOMPARE(files.size(), 1);
    const rowformat::ParsedSession s = rowformat::readSessionFile(copy + QStringLiteral("/Sessions/") + files.first());
    QVERIFY(s.error.isEmpty());
    QCOMPARE(s.badLines, 0);
    QVERIFY(s.rows.size() > 10);
    if (!sessions)
        return;
    // The session open at the failure is closed and counted; a summaries
    // file is named only if the full disk still took it.
    QVERIFY2(err.contains(QStringLiteral("Charge sessions: 1\n")), qPrintable(err));
    QVERIFY2(err.contains(QRegularExpression(QStringLiteral("\n  #1 .*, disk full\n"))), qPrintable(err));
    const QString summaries
        = QStringLiteral("/Sessions/") + QFileInfo(files.first()).completeBaseName() + QStringLiteral(".sessions.json");
    const bool written = QFileInfo::exists(copy + summaries);
    // Message and file must agree both ways: no line without a file, and no file without a line.
    QCOMPARE(err.contains(QStringLiteral("Summaries: ")), written);
    if (written)
        QVERIFY(QFileInfo(copy + summaries).size() > 0);
}

void TestLogger::exportIsReadBySigrokCli()
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        QSKIP("sigrok-cli is not installed (scripts/setup-deps.sh installs it)");
    Logger logger;
    const QString csv = logger.path(QStringLiteral("s.csv"));
    QVERIFY(
        logger.run({ QStringLiteral("--duration"), QStringLiteral("2"), QStringLiteral("--output"), csv, QStringLiteral("-q") }));
    QCOMPARE(logger.process.exitCode(), 0);
    const QString sr = logger.path(QStringLiteral("s.sr"));
    QVERIFY(logger.run({ QStringLiteral("--export-sr"), sr, QStringLiteral("--rate"), QStringLiteral("20"), csv }));
    QCOMPARE(logger.process.exitCode(), 0);
    QVERIFY(logger.err().contains(QStringLiteral("samples at 20 Hz, 14 channels; units in")));

    const rowformat::ParsedSession rows = rowformat::readSessionFile(csv);
    // The sample count below follows from this span: the division rounds up, and 1 is added for
    // the sample at time 0. At 20 Hz, 1900 ms give (38000 + 999) / 1000 + 1 = 39 samples and 1910
    // ms give (38200 + 999) / 1000 + 1 = 40.
    const qint64 span = rows.rows.last().elapsedMs - rows.rows.first().elapsedMs;
    QProcess show;
    show.start(sigrok, { QStringLiteral("-i"), sr, QStringLiteral("--show") });
    QVERIFY(show.waitForFinished(20000));
    const QString shown = QString::fromLocal8Bit(show.readAllStandardOutput());
    QVERIFY2(shown.contains(QStringLiteral("Samplerate: 20")), qPrintable(shown));
    // Up to the first sample at or after the last row.
    QVERIFY2(shown.contains(QStringLiteral("Analog sample count: %1").arg((span * 20 + 999) / 1000 + 1)), qPrintable(shown));

    // A fraction of a hertz cannot be written: refused, nothing made.
    QVERIFY(logger.run({ QStringLiteral("--export-sr"), logger.path(QStringLiteral("x.sr")), QStringLiteral("--rate"),
                         QStringLiteral("0.5"), csv }));
    QCOMPARE(logger.process.exitCode(), 1);
    QVERIFY(!QFileInfo::exists(logger.path(QStringLiteral("x.sr"))));
}

void TestLogger::exportSaysWhatItSkippedAndWhatItRefuses_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    const QByteArray header = rowformat::csvHeader();
    const auto line = [](qint64 elapsedMs) {
        return QByteArray::number(elapsedMs) + ",2026-12-18T18:29:23.000+00:00,5,0.5,2.5,0,0,0,0,0,0,0,0,0,0,0,\r\n";
    };
    // The row begins with "100," and index 2 is its last digit, so the elapsed time no longer
    // reads as a number.
    QByteArray nul = line(100);
    nul[2] = '\0';
    QTest::newRow("a NUL byte in a row") << header + line(0) + nul + line(200) << 0
                                         << QStringLiteral("Skipped 1 line that does not parse (line 3) in ");
    QTest::newRow("a row back in time") << header + line(0) + line(300) + line(200) << 3
                                        << QStringLiteral("Line 4 goes back in time (elapsed_ms 200 after 300 on line 3)");
    // This number is 807 below the largest signed 64-bit value, so the line itself parses.
    // Multiplying it by the sample rate is what would overflow.
    QTest::newRow("an elapsed time past 64 bits at this rate")
        << header + line(0) + line(9223372036854775000LL) << 3
        << QStringLiteral("Line 3 (elapsed_ms 9223372036854775000) lies too far after the first row");
}

void TestLogger::exportSaysWhatItSkippedAndWhatItRefuses()
{
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    Logger logger;
    QFile csv(logger.path(QStringLiteral("s.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(content);
    csv.close();
    const QString sr = logger.path(QStringLiteral("s.sr"));
    // Even with --quiet: lost or refused data is never silent.
    QVERIFY(logger.run({ QStringLiteral("--export-sr"), sr, QStringLiteral("-q"), csv.fileName() }));
    QCOMPARE(logger.process.exitCode(), exitCode);
    const QString err = logger.err();
    QVERIFY2(err.contains(said), qPrintable(err));
    // A refused export must leave no .sr file behind, not even a partial one.
    QCOMPARE(QFileInfo::exists(sr), exitCode == 0);
}

void TestLogger::failedStartPrintsNoSummary_data()
{
    QTest::addColumn<bool>("sessions");
    QTest::newRow("plain") << false;
    QTest::newRow("with sessions") << true;
}

// Opening a folder as a file fails, which gives exit code 3. As nothing was recorded, none of the
// closing messages may appear, with or without --sessions.
void TestLogger::failedStartPrintsNoSummary()
{
    QFETCH(bool, sessions);
    Logger logger;
    // A folder where the file should be: the recording never starts.
    const QString folder = logger.path(QStringLiteral("a-folder"));
    QVERIFY(QDir().mkpath(folder));
    QStringList args { QStringLiteral("--output"), folder, QStringLiteral("--duration"), QStringLiteral("5") };
    if (sessions)
        args << QStringLiteral("--sessions");
    QVERIFY(logger.run(args));
    QCOMPARE(logger.process.exitCode(), 3);
    const QString err = logger.err();
    QVERIFY2(err.contains(QStringLiteral("Cannot open %1 for writing").arg(folder)), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Recorded ")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Charge sessions")), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Summaries")), qPrintable(err));
}

void TestLogger::sessionsOfARecordingSayWhatTheySkipped_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // 1 A for 5 s, rows 100 ms apart: one session to the end of the file.
    QByteArray rows;
    // k from 0 to 50 gives 51 rows from 0 to 5000 ms. Row k is on line k + 2 of the file, after
    // the header.
    for (int k = 0; k <= 50; ++k)
        rows += QByteArray::number(k * 100) + ",2026-12-18T18:29:23.000+00:00,5,1,5,0,0,0,0,0,0,0,0,0,0,0,\r\n";
    const QByteArray header = rowformat::csvHeader();
    // The first "500," belongs to k = 5, and the NUL replaces its digit 5. The 200 ms then left
    // between its neighbours do not split the session: 50 rows, still one session.
    QByteArray broken = rows;
    broken[broken.indexOf("500,")] = '\0'; // the row at 500 ms, line 7
    QTest::newRow("whole") << header + rows << 0 << QStringLiteral("51 rows, charge sessions: 1\n") << QString();
    QTest::newRow("a NUL byte in a row") << header + broken << 0 << QStringLiteral("50 rows, charge sessions: 1\n")
                                         << QStringLiteral("Skipped 1 line that does not parse (line 7) in ");
    QTest::newRow("a row back in time") << header + rows.left(rows.indexOf("300,"))
                                               + "50,2026-12-18T18:29:23.000+00:00,5,1,5,0,0,0,0,0,0,0,0,0,0,0,\r\n"
                                        << 3 << QString()
                                        << QStringLiteral("Line 5 goes back in time (elapsed_ms 50 after 200 on line 4)");
}

void TestLogger::sessionsOfARecordingSayWhatTheySkipped()
{
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    Logger logger;
    QFile csv(logger.path(QStringLiteral("s.csv")));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write(content);
    csv.close();
    QVERIFY(logger.run({ QStringLiteral("--sessions"), QStringLiteral("-q"), csv.fileName() }));
    QCOMPARE(logger.process.exitCode(), exitCode);
    const QString printed = QString::fromLocal8Bit(logger.process.readAllStandardOutput());
    const QString said = logger.err();
    // An empty out makes no demand on standard output, whereas an empty err, further down, demands
    // that standard error is empty.
    if (!out.isEmpty()) {
        QVERIFY2(printed.startsWith(csv.fileName() + QStringLiteral(": ") + out), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral(", end of the file\n")), qPrintable(printed));
    }
    if (err.isEmpty())
        QVERIFY2(said.isEmpty(), qPrintable(said));
    else
        QVERIFY2(said.contains(err), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestLogger)
#include "tst_logger.moc"

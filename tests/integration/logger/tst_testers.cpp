// ampliq-logger-demo with several simulated testers, as a user runs it:
// --list, --device all, a pipe into head(1), SIGPIPE, and the real
// Prometheus server scraping --metrics on loopback.
#include "recording/RowFormat.h"
#include "tests/integration/logger/LoggerProcess.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <csignal>

using namespace loggertest;

namespace {

// Runs the demo logger with simulated testers and checks the device list, the recording made for
// each tester, the end of a run whose pipe breaks, the metrics over HTTP and the command of the
// systemd unit. The HTTP tests take a port from freePort(), hand it to the program and poll it
// with httpGet(), which gives an empty body on failure. Before a test sends a signal, it waits for
// rows or metrics to show that the program is at work. Each Logger has a temporary home of its
// own, and recordings are read after the process has ended.
quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The socket closes on return, which frees the
    // number for the program that is to listen on it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// GET on loopback; the body, or empty on failure.
QByteArray httpGet(quint16 port, const QByteArray& target)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return QByteArray();
    // With HTTP/1.0 and no keep-alive the server closes the connection after its answer, which
    // ends the read loop below without waiting out the 10 s.
    socket.write("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(10000))
        answer += socket.readAll();
    answer += socket.readAll();
    const int end = answer.indexOf("\r\n\r\n");
    // end is where the blank line starts, and skipping the 4 characters of \r\n\r\n leads to the
    // body. Without a blank line indexOf() gives -1 and the result is empty.
    return answer.startsWith("HTTP/1.") && answer.contains(" 200 ") && end > 0 ? answer.mid(end + 4) : QByteArray();
}

QString sessionsFolder(const Logger& logger)
{
    return logger.path(QStringLiteral("Documents/Ampliq/Sessions"));
}

} // namespace

class TestTesters : public QObject
{
    Q_OBJECT
private slots:
    void listPrintsEveryTester();
    void allRecordsOneFilePerTester();
    void pipeIntoHeadEndsLikeSigint();
    void sigpipeEndsLikeSigint();
    void prometheusScrapesEveryTester();
    void serviceCommandRecordsUntilStopped();
};

void TestTesters::listPrintsEveryTester()
{
    Logger logger;
    QVERIFY(logger.run({ QStringLiteral("--sim-devices"), QStringLiteral("3"), QStringLiteral("--list") }));
    QCOMPARE(logger.process.exitCode(), 0);
    const QList<QByteArray> lines = logger.process.readAllStandardOutput().split('\n');
    QCOMPARE(lines.size(), 4); // three lines and the end
    // The serials are gathered in a set, so a serial printed twice would leave fewer than three
    // entries and fail the comparison below. The address is checked against the position of its
    // line.
    QSet<QByteArray> identities;
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> fields = lines[i].split('\t');
        QCOMPARE(fields.size(), 3);
        identities.insert(fields[0]);
        QCOMPARE(fields[1], "sim://ampliq-demo/" + QByteArray::number(i));
        QCOMPARE(fields[2], QByteArrayLiteral("USB Power Tester"));
    }
    QCOMPARE(identities, (QSet<QByteArray> { "APQ-SIM-000417", "APQ-SIM-000418", "APQ-SIM-000419" }));

    // The environment says the same; none attached is said on stderr.
    Logger viaEnv;
    // processEnvironment() returns a copy, so it has to be set again after the change. Starting
    // from it keeps the temporary HOME that Logger put there.
    QProcessEnvironment env = viaEnv.process.processEnvironment();
    env.insert(QStringLiteral("AMPLIQ_SIM_DEVICES"), QStringLiteral("2"));
    viaEnv.process.setProcessEnvironment(env);
    QVERIFY(viaEnv.run({ QStringLiteral("--list") }));
    QCOMPARE(viaEnv.process.readAllStandardOutput().count('\n'), 2);
    // No tester attached is an answer, not an error: exit code 0 and an empty standard output. A
    // device count that is no number is an error, exit code 1.
    Logger none;
    QVERIFY(none.run({ QStringLiteral("--sim-devices"), QStringLiteral("0"), QStringLiteral("--list") }));
    QCOMPARE(none.process.exitCode(), 0);
    QVERIFY(none.process.readAllStandardOutput().isEmpty());
    QVERIFY(none.err().contains(QStringLiteral("No tester (USB HID 0483:5750) attached.")));
    Logger bad;
    QVERIFY(bad.run({ QStringLiteral("--sim-devices"), QStringLiteral("many"), QStringLiteral("--list") }));
    QCOMPARE(bad.process.exitCode(), 1);
}

void TestTesters::allRecordsOneFilePerTester()
{
    Logger logger;
    QVERIFY(logger.run({ QStringLiteral("--sim-devices"), QStringLiteral("3"), QStringLiteral("--device"), QStringLiteral("all"),
                         QStringLiteral("--duration"), QStringLiteral("5") },
                       60000));
    QCOMPARE(logger.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(logger.process.exitCode(), 0);
    const QString err = logger.err();
    // The names share their stamp, so sorting by name puts the serials in order and files[i]
    // belongs to tester i.
    const QStringList files = QDir(sessionsFolder(logger)).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    QString stamp;
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("APQ-SIM-%1").arg(417 + i, 6, 10, QLatin1Char('0'));
        const QString name = files[i];
        QVERIFY2(name.startsWith(QStringLiteral("session_")) && name.endsWith(QLatin1Char('_') + id + QStringLiteral(".csv")),
                 qPrintable(name));
        // One run, one stamp: the files sort together.
        const QString ownStamp = name.mid(8, 15);
        // The stamp is the 15 characters after "session_", which is 8 long. The first file sets
        // it, and the others must match.
        QVERIFY(stamp.isEmpty() || stamp == ownStamp);
        stamp = ownStamp;
        const QString path = sessionsFolder(logger) + QLatin1Char('/') + name;
        const rowformat::ParsedSession s = rowformat::readSessionFile(path);
        QVERIFY(s.error.isEmpty());
        QCOMPARE(s.badLines, 0);
        QCOMPARE(s.header.device, id);
        QCOMPARE(s.header.port, QStringLiteral("sim://ampliq-demo/%1").arg(i));
        // The count depends on how the five seconds went on this machine
        // (the exact counts are checked in process, on queued packets);
        // what must hold is that every row the program counted is there.
        const QRegularExpression summary(id + QStringLiteral(": Recorded (\\d+) rows \\(0 gaps\\) in [0-9.]+ s to ")
                                         + QRegularExpression::escape(path));
        const QRegularExpressionMatch m = summary.match(err);
        QVERIFY2(m.hasMatch(), qPrintable(err));
        QCOMPARE(s.rows.size(), m.captured(1).toInt());
        QVERIFY(s.rows.size() > 0);
        qInfo("%s: %d rows in 5 s", qPrintable(id), int(s.rows.size()));
    }
}

// head ends after five lines and closes its end of the pipe, so a later write by the logger fails.
// That has to count as a normal stop: exit code 0, summary printed, sessions file written.
void TestTesters::pipeIntoHeadEndsLikeSigint()
{
    // bash makes the pipe, with the logger as $1 and the file for head as $2. Without pipefail the
    // pipeline would return head's exit code, and a failing logger would go unnoticed.
    Logger logger(QStringLiteral("bash"));
    const QString head = logger.path(QStringLiteral("head.txt"));
    // The logger's own exit code, through the pipe.
    QVERIFY(
        logger.run({ QStringLiteral("-c"), QStringLiteral("set -o pipefail; \"$1\" --output - --sessions | head -n 5 > \"$2\""),
                     QStringLiteral("bash"), kDemo, head },
                   30000));
    const QString err = logger.err();
    QVERIFY2(logger.process.exitCode() == 0, qPrintable(err));
    QFile out(head);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = out.readAll().split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0] + '\n', rowformat::csvHeader());
    for (int i = 1; i < 5; ++i) {
        SessionRow row;
        QVERIFY2(rowformat::parseCsvLine(lines[i] + '\n', &row), lines[i].constData());
    }
    QVERIFY2(err.contains(QStringLiteral(" rows (0 gaps) in ")), qPrintable(err));
    // With the rows on standard output there is no recording to put the summaries next to, so they
    // go to the default folder. The message tells the path.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Summaries: (\\S+)")).match(err);
    QVERIFY2(m.hasMatch(), qPrintable(err));
    QVERIFY(m.captured(1).startsWith(sessionsFolder(logger)));
    QFile summary(m.captured(1));
    QVERIFY(summary.open(QIODevice::ReadOnly));
    QVERIFY(QJsonDocument::fromJson(summary.readAll()).object().contains(QStringLiteral("sessions")));
}

// The signal comes alone here, while rows go to a file. By default SIGPIPE ends a process at once,
// which would show as CrashExit and could leave a cut row.
void TestTesters::sigpipeEndsLikeSigint()
{
    Logger logger;
    const QString file = logger.path(QStringLiteral("s.csv"));
    logger.process.setArguments({ QStringLiteral("--output"), file });
    logger.process.start();
    QVERIFY(logger.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(rowsIn(file) >= 3, 15000);
    ::kill(static_cast<pid_t>(logger.process.processId()), SIGPIPE);
    QVERIFY(logger.process.waitForFinished(10000));
    QCOMPARE(logger.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(logger.process.exitCode(), 0);
    QVERIFY(logger.err().contains(QStringLiteral(" rows (0 gaps) in ")));
    QCOMPARE(rowformat::readSessionFile(file).badLines, 0);
}

void TestTesters::prometheusScrapesEveryTester()
{
    const QString prometheus = QStandardPaths::findExecutable(QStringLiteral("prometheus"));
    if (prometheus.isEmpty())
        QSKIP("the prometheus server is not installed (Debian package prometheus; scripts/setup-deps.sh installs it)");
    Logger logger;
    const quint16 metricsPort = freePort();
    const QString folder = logger.path(QStringLiteral("rows"));
    logger.process.setArguments({ QStringLiteral("--sim-devices"), QStringLiteral("2"), QStringLiteral("--device"),
                                  QStringLiteral("all"), QStringLiteral("--output"), folder, QStringLiteral("--metrics"),
                                  QStringLiteral("127.0.0.1:%1").arg(metricsPort) });
    logger.process.start();
    QVERIFY(logger.process.waitForStarted());
    // The brace limits the match to samples, as the name in a HELP or TYPE line is followed by a
    // space. A count of 2 means both testers have delivered a voltage.
    QTRY_VERIFY_WITH_TIMEOUT(httpGet(metricsPort, "/metrics").count("ampliq_voltage_volts{") == 2, 20000);

    // Prometheus on loopback, with a configuration and data of its own.
    QTemporaryDir data;
    const quint16 webPort = freePort();
    QFile config(data.filePath(QStringLiteral("prometheus.yml")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                                "scrape_configs:\n  - job_name: ampliq\n    static_configs:\n"
                                "      - targets: ['127.0.0.1:%1']\n")
                     .arg(metricsPort)
                     .toUtf8());
    config.close();
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(prometheus, { QStringLiteral("--config.file=") + config.fileName(),
                               QStringLiteral("--storage.tsdb.path=") + data.filePath(QStringLiteral("tsdb")),
                               QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(webPort) });
    QVERIFY(server.waitForStarted());
    // A failing QVERIFY returns from the function, so a guard stops the server on each way out. It
    // is declared after server and therefore runs before the destructor of server.
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(10000))
            server.kill();
    });

    // Two scrapes of each series: a count over the last minute of 2 or more.
    const auto query = [webPort](const QByteArray& promql) {
        // The brackets of PromQL have to be percent-encoded in a URL. While the server does not
        // answer, the body is empty and so is the resulting array, which keeps the polling going.
        const QJsonObject answer
            = QJsonDocument::fromJson(httpGet(webPort, "/api/v1/query?query=" + QUrl::toPercentEncoding(promql))).object();
        return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("result")).toArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QJsonArray counts = query("count_over_time(ampliq_voltage_volts[1m])");
            int ready = 0;
            for (const QJsonValue& c : counts)
                ready += c.toObject().value(QStringLiteral("value")).toArray().at(1).toString().toDouble() >= 2 ? 1 : 0;
            return ready == 2;
        }(),
        60000);
    // Asked while the logger still runs, since a series goes stale once its target no longer
    // answers.
    const QJsonArray series = query("ampliq_voltage_volts");
    QByteArray log = server.readAll();
    QVERIFY2(series.size() == 2, log.constData());
    QSet<QString> devices;
    QMap<QString, double> values;
    for (const QJsonValue& v : series) {
        const QJsonObject o = v.toObject();
        const QString device = o.value(QStringLiteral("metric")).toObject().value(QStringLiteral("device")).toString();
        devices.insert(device);
        values.insert(device, o.value(QStringLiteral("value")).toArray().at(1).toString().toDouble());
    }
    QCOMPARE(devices, (QSet<QString> { QStringLiteral("APQ-SIM-000417"), QStringLiteral("APQ-SIM-000418") }));

    ::kill(static_cast<pid_t>(logger.process.processId()), SIGINT);
    QVERIFY(logger.process.waitForFinished(10000));
    QCOMPARE(logger.process.exitCode(), 0);
    // Each value Prometheus holds is one the tester sent, as its file has
    // it to the reading's three decimals.
    for (const QString& device : devices) {
        const QStringList files = QDir(folder).entryList({ QStringLiteral("*_") + device + QStringLiteral(".csv") });
        QCOMPARE(files.size(), 1);
        const rowformat::ParsedSession s = rowformat::readSessionFile(folder + QLatin1Char('/') + files.first());
        // 0.0005 is half a unit of the third decimal: 5.0123 from Prometheus matches 5.012 in the
        // file (0.0003 apart) but not 5.013 (0.0007 apart). hasValues() comes first, so rows
        // without values are passed over.
        bool seen = false;
        for (const SessionRow& r : s.rows)
            seen = seen || (r.hasValues() && qAbs(double(r.values[0]) - values.value(device)) < 0.0005);
        QVERIFY2(seen, qPrintable(QStringLiteral("%1: %2 V is in no row").arg(device).arg(values.value(device))));
        // And it is the demo's 5 V supply of the first 20 s.
        QVERIFY(qAbs(values.value(device) - 5.0) <= 0.03);
    }
}

void TestTesters::serviceCommandRecordsUntilStopped()
{
    // The command the user unit runs, with its instance and options filled
    // in as systemd would, on the simulated testers.
    QFile unit(QStringLiteral(AMPLIQ_SERVICE_TEMPLATE));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    QStringList command;
    // "ExecStart=" is 10 characters long. The rest is split at spaces, which works as long as no
    // argument in the unit contains one.
    for (const QByteArray& line : unit.readAll().split('\n'))
        if (line.startsWith("ExecStart="))
            command = QString::fromUtf8(line.mid(10)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(command.size() > 2);
    QCOMPARE(command.first(), QStringLiteral("\"@AMPLIQ_LOGGER_BIN@\""));
    const quint16 port = freePort();
    command.first() = kDemo;
    command.insert(1, QStringLiteral("--sim-devices=2"));
    command.replaceInStrings(QStringLiteral("%I"), QStringLiteral("all"));
    command.replaceInStrings(QStringLiteral("$AMPLIQ_LOGGER_ARGS"), QStringLiteral("--metrics=127.0.0.1:%1").arg(port));

    // The shell sends standard error to errFile, its $0, and sets JOURNAL_STREAM to the device and
    // inode of that file, as systemd does for the journal. The last exec replaces the shell and
    // keeps the process id, so the SIGTERM below reaches the logger itself.
    Logger logger(QStringLiteral("bash"));
    const QString errFile = logger.path(QStringLiteral("journal.txt"));
    // Standard error is "the journal": JOURNAL_STREAM names it.
    logger.process.setArguments(QStringList { QStringLiteral("-c"),
                                              QStringLiteral("exec 2>\"$0\"; export JOURNAL_STREAM=$(stat -c %d:%i \"$0\"); "
                                                             "exec \"$@\""),
                                              errFile }
                                + command);
    logger.process.start();
    QVERIFY(logger.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(httpGet(port, "/metrics").count("ampliq_rows_recorded_total{") == 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!httpGet(port, "/metrics").contains("ampliq_rows_recorded_total{device=\"APQ-SIM-000418\"} 0\n"),
                             20000);
    // systemctl stop sends SIGTERM.
    ::kill(static_cast<pid_t>(logger.process.processId()), SIGTERM);
    QVERIFY(logger.process.waitForFinished(10000));
    QCOMPARE(logger.process.exitCode(), 0);
    QCOMPARE(QDir(sessionsFolder(logger)).entryList({ QStringLiteral("*.csv") }).size(), 2);
    QCOMPARE(QDir(sessionsFolder(logger)).entryList({ QStringLiteral("*.sessions.json") }).size(), 2);
    QFile err(errFile);
    QVERIFY(err.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = err.readAll().split('\n');
    QVERIFY(lines.size() > 4);
    // journald stamps the lines; they carry no time of their own.
    const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));
    for (const QByteArray& line : lines)
        QVERIFY2(!stamped.match(QString::fromUtf8(line)).hasMatch(), line.constData());
    QVERIFY(lines.first().startsWith("Metrics on http://127.0.0.1:"));

    // On a terminal or into a file of one's own, the same lines say when.
    Logger plain;
    // Standard error is a plain pipe here, not the stream JOURNAL_STREAM would name, so the first
    // line must begin with a time.
    QVERIFY(plain.run({ QStringLiteral("--duration"), QStringLiteral("1") }));
    const QStringList plainLines = plain.err().split(QLatin1Char('\n'));
    QVERIFY2(stamped.match(plainLines.first()).hasMatch(), qPrintable(plainLines.first()));
}

QTEST_GUILESS_MAIN(TestTesters)
#include "tst_testers.moc"

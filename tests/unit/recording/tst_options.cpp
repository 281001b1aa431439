// The logger's command line: what each option turns into, the defaults,
// and what is refused with exit code 1 and the usage text.
#include "recording/LoggerOptions.h"
#include "recording/MetricsServer.h"

#include <QtTest>

// Feeds argument lists to logger::parse and compares the Parsed value that comes back: the options
// when the run may go on, or the exit code and text when it must end at once. Qt Test calls the
// private slots in the order they are declared, and each parse starts from a fresh list, so no
// options carry over between cases. Refused command lines and metrics addresses are tables, whose
// checking slot runs once for each row. The address table goes straight to
// MetricsServer::parseAddress, while some rows of the refusal table meet the same rules through
// --metrics.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void accepted();
    // Qt Test pairs this with refused() by the _data suffix alone. Rename one without the other
    // and the table is no longer used.
    void refused_data();
    void refused();
    void helpAndVersion();
    void deviceAndList();
    void metricsAddress_data();
    void metricsAddress();
};

namespace {
// The logger:: in the call is needed: a plain parse(args) in here would call this helper again
// without end. The list is taken by value, so the caller's copy keeps its contents.
logger::Parsed parse(QStringList args)
{
    // The first entry stands for the program name and is not read as an argument. Without it,
    // parse({ "--list" }) would lose its only option.
    args.prepend(QStringLiteral("ampliq-logger"));
    return logger::parse(args);
}
} // namespace

void TestOptions::defaults()
{
    const logger::Parsed p = parse({});
    QVERIFY(!p.exitNow);
    const logger::Options& o = p.options;
    QCOMPARE(o.mode, logger::Options::Mode::Record);
    QVERIFY(o.output.isEmpty()); // the recorder's default place
    QCOMPARE(o.format, rowformat::Format::Csv);
    // Zero cannot be asked for, since refused() has a row for --duration 0, so 0.0 here can only
    // mean that the option was left out.
    QCOMPARE(o.durationS, 0.0);
    QCOMPARE(o.waitS, 10.0);
    QVERIFY(!o.sessions);
    // The defaults keep the rule that given values must keep: stop, 0.02, is not above start,
    // 0.05.
    QCOMPARE(o.thresholds.startAboveA, 0.05);
    QCOMPARE(o.thresholds.stopBelowA, 0.02);
    // QCOMPARE wants the same type on both sides, hence the qint64 casts on these millisecond
    // fields.
    QCOMPARE(o.thresholds.startHoldMs, qint64(2000));
    QCOMPARE(o.thresholds.stopHoldMs, qint64(10000));
    QCOMPARE(o.thresholds.gapLimitMs, qint64(60000));
    QVERIFY(!o.quiet);
    // The default rate is read from an export because --rate belongs to that mode.
    QCOMPARE(parse({ QStringLiteral("--export-sr"), QStringLiteral("o.sr"), QStringLiteral("s.csv") }).options.rateHz, 10);

    const logger::Parsed report = parse({ QStringLiteral("--report"), QStringLiteral("r.pdf"), QStringLiteral("s.csv") });
    QVERIFY2(!report.exitNow, qPrintable(report.err));
    QCOMPARE(report.options.mode, logger::Options::Mode::Report);
    QCOMPARE(report.options.reportPath, QStringLiteral("r.pdf"));
    // The report's input file lands in exportSource, the same field that --export-sr fills, so a
    // change to that field touches both modes.
    QCOMPARE(report.options.exportSource, QStringLiteral("s.csv"));
    QCOMPARE(report.options.reportSession, 0); // the whole recording
    // --lang takes only zh or en, so Stored is what remains when the option is absent.
    QCOMPARE(report.options.language, logger::Options::Language::Stored);
    const logger::Parsed one
        = parse({ QStringLiteral("--report"), QStringLiteral("r.pdf"), QStringLiteral("--charge-session"), QStringLiteral("2"),
                  QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("s.csv") });
    QVERIFY2(!one.exitNow, qPrintable(one.err));
    QCOMPARE(one.options.reportSession, 2);
    QCOMPARE(one.options.language, logger::Options::Language::English);
}

// Each value given here differs from its default, so an option that is parsed but never stored
// fails its comparison.
void TestOptions::accepted()
{
    // --sessions has to be in the list, as the thresholds are refused without it, and 0.1 for stop
    // stays under 0.2 for start.
    logger::Parsed p = parse(
        { QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("jsonl"),
          QStringLiteral("--duration"), QStringLiteral("2.5"), QStringLiteral("--wait"), QStringLiteral("0"),
          QStringLiteral("--sessions"), QStringLiteral("--start-above"), QStringLiteral("0.2"), QStringLiteral("--stop-below"),
          QStringLiteral("0.1"), QStringLiteral("--gap-limit"), QStringLiteral("30.5"), QStringLiteral("--quiet") });
    QVERIFY2(!p.exitNow, qPrintable(p.err));
    QCOMPARE(p.options.output, QStringLiteral("-"));
    QCOMPARE(p.options.format, rowformat::Format::JsonLines);
    QCOMPARE(p.options.durationS, 2.5);
    // Zero is a valid wait, unlike a zero duration; the refusal table turns down a negative one.
    QCOMPARE(p.options.waitS, 0.0);
    QVERIFY(p.options.sessions);
    QCOMPARE(p.options.thresholds.startAboveA, 0.2);
    QCOMPARE(p.options.thresholds.stopBelowA, 0.1);
    // The option is in seconds and the field in milliseconds: 30.5 * 1000 = 30500. Cutting to
    // whole seconds first would give 30000.
    QCOMPARE(p.options.thresholds.gapLimitMs, qint64(30500));
    QVERIFY(p.options.quiet);

    p = parse({ QStringLiteral("--export-sr"), QStringLiteral("out.sr"), QStringLiteral("--rate"), QStringLiteral("250"),
                QStringLiteral("in.csv") });
    QVERIFY2(!p.exitNow, qPrintable(p.err));
    QCOMPARE(p.options.mode, logger::Options::Mode::ExportSigrok);
    QCOMPARE(p.options.exportPath, QStringLiteral("out.sr"));
    QCOMPARE(p.options.exportSource, QStringLiteral("in.csv"));
    QCOMPARE(p.options.rateHz, 250);
}

void TestOptions::refused_data()
{
    // Values are streamed in the order of the columns. The plain literals for message are stored
    // as QString, which is the type refused() fetches.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // This message names the option without its dashes, while the one for a missing value keeps
    // them. Both are compared to the letter.
    QTest::newRow("unknown option") << QStringList { "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("format") << QStringList { "--format", "xml" } << "--format must be csv or jsonl, not xml.";
    QTest::newRow("duration zero") << QStringList { "--duration", "0" } << "--duration must be a positive number of seconds.";
    QTest::newRow("duration text") << QStringList { "--duration", "soon" } << "--duration must be a positive number of seconds.";
    // The message shows that -1 is taken as the value of --wait and not as another option.
    QTest::newRow("negative wait") << QStringList { "--wait", "-1" } << "--wait must be a number of seconds.";
    QTest::newRow("threshold without sessions")
        << QStringList { "--start-above", "0.1" } << "--start-above, --stop-below and --gap-limit need --sessions.";
    QTest::newRow("stop above start") << QStringList { "--sessions", "--start-above", "0.1", "--stop-below", "0.2" }
                                      << "--stop-below must not be above --start-above.";
    // Only the sign rule can answer here: 0 is below the default start of 0.05, so the order of
    // the two thresholds is fine.
    QTest::newRow("zero threshold") << QStringList { "--sessions", "--stop-below", "0" }
                                    << "--start-above, --stop-below and --gap-limit must be positive numbers.";
    QTest::newRow("stray argument") << QStringList { "file.csv" } << "Unexpected argument: file.csv";
    QTest::newRow("rate without export") << QStringList { "--rate", "5" } << "--rate belongs to --export-sr.";
    QTest::newRow("fractional rate") << QStringList { "--export-sr", "o.sr", "--rate", "0.5", "s.csv" }
                                     << "--rate must be a whole number of hertz from 1 to 1000000.";
    QTest::newRow("export without a session")
        << QStringList { "--export-sr", "o.sr" } << "--export-sr needs exactly one session file to convert.";
    // An empty value is not a missing one: this row passes "" after --output, the next passes
    // nothing, and each has its own message.
    QTest::newRow("empty output") << QStringList { "--output", "" } << "--output needs a file name or -.";
    QTest::newRow("missing value") << QStringList { "--output" } << "Missing value after '--output'.";
    // A lone space counts as empty.
    QTest::newRow("empty device") << QStringList { "--device", " " } << "--device needs an identity, a path or all (see --list).";
    // Each half is accepted alone; only the pair is refused, since several files cannot share one
    // stream.
    QTest::newRow("all to stdout") << QStringList { "--device", "all", "--output", "-" }
                                   << "--device all writes one file per tester: --output must name a folder, not -.";
    QTest::newRow("metrics without port") << QStringList { "--metrics", "127.0.0.1" }
                                          << "--metrics needs ADDRESS:PORT or PORT, not 127.0.0.1.";
    QTest::newRow("metrics port zero") << QStringList { "--metrics", "127.0.0.1:0" }
                                       << "--metrics needs ADDRESS:PORT or PORT, not 127.0.0.1:0.";
    QTest::newRow("metrics host name") << QStringList { "--metrics", "example.org:9100" }
                                       << "--metrics needs ADDRESS:PORT or PORT, not example.org:9100.";
    QTest::newRow("metrics bare v6") << QStringList { "--metrics", "::1:9100" }
                                     << "--metrics needs ADDRESS:PORT or PORT, not ::1:9100.";
    QTest::newRow("report without file") << QStringList { "--report", "r.pdf" }
                                         << "--report needs exactly one session file to report on.";
    QTest::newRow("report of two files") << QStringList { "--report", "r.pdf", "a.csv", "b.csv" }
                                         << "--report needs exactly one session file to report on.";
    QTest::newRow("report empty name") << QStringList { "--report", "", "a.csv" }
                                       << "--report needs the name of the PDF to write.";
    QTest::newRow("report session zero") << QStringList { "--report", "r.pdf", "--charge-session", "0", "a.csv" }
                                         << "--charge-session must be a charge session's number, 1 or more.";
    QTest::newRow("report session text") << QStringList { "--report", "r.pdf", "--charge-session", "two", "a.csv" }
                                         << "--charge-session must be a charge session's number, 1 or more.";
    QTest::newRow("report language") << QStringList { "--report", "r.pdf", "--lang", "fr", "a.csv" }
                                     << "--lang must be zh or en, not fr.";
    QTest::newRow("language without report")
        << QStringList { "--lang", "en" } << "--charge-session and --lang belong to --report.";
    // Two rules are broken here, as a.csv is also a stray argument when recording. The expected
    // text fixes which check speaks first.
    QTest::newRow("session without report") << QStringList { "--sessions", "--charge-session", "1", "a.csv" }
                                            << "--charge-session and --lang belong to --report.";
}

void TestOptions::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const logger::Parsed p = parse(args);
    QVERIFY(p.exitNow);
    QCOMPARE(p.exitCode, int(logger::ExitBadArguments));
    // Help and version text arrives in out; a refusal speaks through err only.
    QVERIFY(p.out.isEmpty());
    // Two lines: what is wrong, and where the help is.
    QCOMPARE(p.err, message + QStringLiteral("\nTry 'ampliq-logger --help' for more information.\n"));
}

void TestOptions::helpAndVersion()
{
    const logger::Parsed help = parse({ QStringLiteral("--help") });
    // exitNow only says that there is nothing left to run; the exit code of 0 tells this apart
    // from a refusal.
    QVERIFY(help.exitNow);
    QCOMPARE(help.exitCode, 0);
    // Fragments are searched for, so the wording between them may change. The first one spans a
    // line break, so wrapping the list of exit codes elsewhere fails the test.
    for (const char* text :
         { "0 done, 1 bad arguments, 2 no instrument within the wait time,\n3 file error", "it sends nothing to the instrument",
           "--export-sr <OUT.sr>", "--sessions", "--start-above <A>", "--stop-below <A>", "--gap-limit <S>", "--wait <SECONDS>",
           "--duration <SECONDS>", "--format <csv|jsonl>", "--output <FILE|->", "--quiet", "--report <OUT.pdf>",
           "as OUT.pdf and the same page as OUT.png", "--charge-session <N>", "--lang <zh|en>" })
        QVERIFY2(help.out.contains(QLatin1String(text)), text);
    // This must come before the parse that prints it. The setting belongs to the whole process and
    // stays for the slots that follow.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.4"));
    const logger::Parsed version = parse({ QStringLiteral("--version") });
    QVERIFY(version.exitNow);
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.contains(QStringLiteral("1.1.4")));
}

void TestOptions::deviceAndList()
{
    // A null and an empty QString compare equal, so either passes.
    QCOMPARE(parse({}).options.device, QString());
    const logger::Parsed one = parse({ QStringLiteral("--device"), QStringLiteral("APQ-SIM-000418") });
    QVERIFY2(!one.exitNow, qPrintable(one.err));
    QCOMPARE(one.options.device, QStringLiteral("APQ-SIM-000418"));
    QVERIFY(!one.options.allDevices());
    const logger::Parsed all
        = parse({ QStringLiteral("--device"), QStringLiteral("all"), QStringLiteral("--output"), QStringLiteral("/tmp/lab") });
    QVERIFY2(!all.exitNow, qPrintable(all.err));
    QVERIFY(all.options.allDevices());
    QCOMPARE(all.options.output, QStringLiteral("/tmp/lab"));
    QCOMPARE(parse({ QStringLiteral("--list") }).options.mode, logger::Options::Mode::List);
    const logger::Parsed help = parse({ QStringLiteral("--help") });
    for (const char* text : { "--list", "--device <ID|PATH|all>", "--metrics <ADDRESS:PORT>", "4 the metrics address" })
        QVERIFY2(help.out.contains(QLatin1String(text)), text);
}

// Where ok is false, the address and port are only fillers, since metricsAddress() returns before
// it compares them.
void TestOptions::metricsAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    // Nothing but an address listens beyond loopback.
    QTest::newRow("port alone") << "9100" << true << "127.0.0.1" << 9100;
    QTest::newRow("loopback") << "127.0.0.1:9101" << true << "127.0.0.1" << 9101;
    // localhost is the one name accepted; the example.org row shows that other names are refused.
    QTest::newRow("localhost") << "localhost:9102" << true << "127.0.0.1" << 9102;
    QTest::newRow("colon port") << ":9103" << true << "127.0.0.1" << 9103;
    QTest::newRow("every address") << "0.0.0.0:9104" << true << "0.0.0.0" << 9104;
    QTest::newRow("v6 loopback") << "[::1]:9105" << true << "::1" << 9105;
    QTest::newRow("no port") << "127.0.0.1" << false << "" << 0;
    // One more than a quint16 can hold: a bare cast would turn 65536 into 0.
    QTest::newRow("port too big") << "127.0.0.1:65536" << false << "" << 0;
    QTest::newRow("port text") << "127.0.0.1:http" << false << "" << 0;
    QTest::newRow("name") << "example.org:9100" << false << "" << 0;
    // The whole text also reads as one IPv6 address, so where the port begins is unclear. Brackets
    // settle it, as in the v6 loopback row.
    QTest::newRow("unbracketed v6") << "::1:9100" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
}

void TestOptions::metricsAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, address);
    QFETCH(int, port);
    QHostAddress parsedAddress;
    quint16 parsedPort = 0;
    QCOMPARE(MetricsServer::parseAddress(text, &parsedAddress, &parsedPort), ok);
    // After a refusal the two outputs are not looked at, so the test sets no rule for what they
    // then hold.
    if (!ok)
        return;
    // Comparing QHostAddress values and not text leaves the spelling of an address out of it.
    QCOMPARE(parsedAddress, QHostAddress(address));
    QCOMPARE(int(parsedPort), port);
}

// Creates a QCoreApplication and no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"

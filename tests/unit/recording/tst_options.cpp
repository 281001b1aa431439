// The logger's command line: what each option turns into, the defaults,
// and what is refused with exit code 1 and the usage text.
#include "recording/LoggerOptions.h"

#include <QtTest>

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void accepted();
    void refused_data();
    void refused();
    void helpAndVersion();
};

namespace {
logger::Parsed parse(QStringList args)
{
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
    QCOMPARE(o.durationS, 0.0);
    QCOMPARE(o.waitS, 10.0);
    QVERIFY(!o.sessions);
    QCOMPARE(o.thresholds.startAboveA, 0.05);
    QCOMPARE(o.thresholds.stopBelowA, 0.02);
    QCOMPARE(o.thresholds.startHoldMs, qint64(2000));
    QCOMPARE(o.thresholds.stopHoldMs, qint64(10000));
    QCOMPARE(o.thresholds.gapLimitMs, qint64(60000));
    QVERIFY(!o.quiet);
    QCOMPARE(parse({ QStringLiteral("--export-sr"), QStringLiteral("o.sr"), QStringLiteral("s.csv") }).options.rateHz, 10);
}

void TestOptions::accepted()
{
    logger::Parsed p = parse(
        { QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("--format"), QStringLiteral("jsonl"),
          QStringLiteral("--duration"), QStringLiteral("2.5"), QStringLiteral("--wait"), QStringLiteral("0"),
          QStringLiteral("--sessions"), QStringLiteral("--start-above"), QStringLiteral("0.2"), QStringLiteral("--stop-below"),
          QStringLiteral("0.1"), QStringLiteral("--gap-limit"), QStringLiteral("30.5"), QStringLiteral("--quiet") });
    QVERIFY2(!p.exitNow, qPrintable(p.err));
    QCOMPARE(p.options.output, QStringLiteral("-"));
    QCOMPARE(p.options.format, rowformat::Format::JsonLines);
    QCOMPARE(p.options.durationS, 2.5);
    QCOMPARE(p.options.waitS, 0.0);
    QVERIFY(p.options.sessions);
    QCOMPARE(p.options.thresholds.startAboveA, 0.2);
    QCOMPARE(p.options.thresholds.stopBelowA, 0.1);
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
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList { "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("format") << QStringList { "--format", "xml" } << "--format must be csv or jsonl, not xml.";
    QTest::newRow("duration zero") << QStringList { "--duration", "0" } << "--duration must be a positive number of seconds.";
    QTest::newRow("duration text") << QStringList { "--duration", "soon" } << "--duration must be a positive number of seconds.";
    QTest::newRow("negative wait") << QStringList { "--wait", "-1" } << "--wait must be a number of seconds.";
    QTest::newRow("threshold without sessions")
        << QStringList { "--start-above", "0.1" } << "--start-above, --stop-below and --gap-limit need --sessions.";
    QTest::newRow("stop above start") << QStringList { "--sessions", "--start-above", "0.1", "--stop-below", "0.2" }
                                      << "--stop-below must not be above --start-above.";
    QTest::newRow("zero threshold") << QStringList { "--sessions", "--stop-below", "0" }
                                    << "--start-above, --stop-below and --gap-limit must be positive numbers.";
    QTest::newRow("stray argument") << QStringList { "file.csv" } << "Unexpected argument: file.csv";
    QTest::newRow("rate without export") << QStringList { "--rate", "5" } << "--rate belongs to --export-sr.";
    QTest::newRow("fractional rate") << QStringList { "--export-sr", "o.sr", "--rate", "0.5", "s.csv" }
                                     << "--rate must be a whole number of hertz from 1 to 1000000.";
    QTest::newRow("export without a session")
        << QStringList { "--export-sr", "o.sr" } << "--export-sr needs exactly one session file to convert.";
    QTest::newRow("empty output") << QStringList { "--output", "" } << "--output needs a file name or -.";
    QTest::newRow("missing value") << QStringList { "--output" } << "Missing value after '--output'.";
}

void TestOptions::refused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const logger::Parsed p = parse(args);
    QVERIFY(p.exitNow);
    QCOMPARE(p.exitCode, int(logger::ExitBadArguments));
    QVERIFY(p.out.isEmpty());
    QVERIFY2(p.err.startsWith(message + QStringLiteral("\n\nUsage: ")), qPrintable(p.err));
}

void TestOptions::helpAndVersion()
{
    const logger::Parsed help = parse({ QStringLiteral("--help") });
    QVERIFY(help.exitNow);
    QCOMPARE(help.exitCode, 0);
    for (const char* text :
         { "0 done, 1 bad arguments, 2 no instrument within the wait time,\n3 file error", "it sends nothing to the instrument",
           "--export-sr <OUT.sr>", "--sessions", "--start-above <A>", "--stop-below <A>", "--gap-limit <S>", "--wait <SECONDS>",
           "--duration <SECONDS>", "--format <csv|jsonl>", "--output <FILE|->", "--quiet" })
        QVERIFY2(help.out.contains(QLatin1String(text)), text);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.4"));
    const logger::Parsed version = parse({ QStringLiteral("--version") });
    QVERIFY(version.exitNow);
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.contains(QStringLiteral("1.1.4")));
}

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"

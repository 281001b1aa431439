/*
 * Runs the two logs and the curve archive against a temporary documents folder, a clock that
 * stands still until a test moves it, and a debug flag. LogEnv holds these and passes them on
 * through a LinkEnvironment whose callbacks read its fields when called, so a test can change date
 * or flag between two lines. The log tests read the day's file back; the archive tests write a
 * recording and load it again, or give the loader a damaged or missing file. Write failures come
 * from a file standing where a folder must go, or the reverse.
 */
#include "device/CurveArchive.h"
#include "device/DeviceLog.h"
#include "device/LinkLog.h"

#include <QtTest>

// The callbacks in env capture this, so a LogEnv must outlive the logs made from it and must not
// be copied: a copy would still read the clock and flag of the first object.
struct LogEnv
{
    QTemporaryDir dir;
    // A tenth of a second before midnight, so adding 200 ms is enough to change the date in the
    // file names.
    QDateTime now = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59, 900));
    bool debug = false;
    LinkEnvironment env;

    LogEnv()
    {
        env.documentsRoot = dir.path() + QStringLiteral("/Ampliq");
        env.clock = [this] { return now; };
        // True for the debug key alone; a log that asked for another setting would find it off.
        env.flag = [this](const QString& key) { return key == linkkeys::usbDebugEnabled() && debug; };
    }
    // A file that can't be opened gives an empty list, the same as an empty file. Skipping empty
    // parts keeps the newline after the last entry from adding an element.
    QStringList lines(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Creates the parent folders, then an empty plain file under the folder's own name, so a later
    // mkpath for it fails whatever the user's rights.
    void blockFolder(const QString& folder) const
    {
        QDir().mkpath(QFileInfo(folder).path());
        QFile f(folder);
        f.open(QIODevice::WriteOnly);
    }
};

class TestLogsCurves : public QObject
{
    Q_OBJECT
private slots:
    void linkLogFollowsDebugFlagPerLine();
    void logsSplitAtMidnight();
    void deviceLogKeepsFiveHundredNewestInMemoryAndAllInFile();
    void logsSkipUnwritableFolder();

    void csvNumber_data();
    void csvNumber();
    void csvMatchesExampleLines();
    void archiveRoundTrip();
    void loadRefusesBadArchives_data();
    void loadRefusesBadArchives();
    void loadFillsMissingKeys();
    void archiveFolderThatCannotBeMadeFails();
};

void TestLogsCurves::linkLogFollowsDebugFlagPerLine()
{
    LogEnv e;
    LinkLog log(e.env);
    log.append(QStringLiteral("not written"));
    QVERIFY(!QFile::exists(log.filePathFor(e.now)));
    QVERIFY(!QDir(e.env.logFolder()).exists() || QDir(e.env.logFolder()).isEmpty());

    // The flag is looked up at each append, not at construction: of the three lines only the
    // middle one, written while it is on, reaches the file.
    e.debug = true;
    log.append(QStringLiteral("HID TX: len=0 "));
    e.debug = false;
    log.append(QStringLiteral("dropped again"));
    QCOMPARE(e.lines(log.filePathFor(e.now)), QStringList { QStringLiteral("[2026-03-09 23:59:59.900] HID TX: len=0 ") });
    QVERIFY(log.filePathFor(e.now).endsWith(QStringLiteral("/Logs/hid_link_20260309.log")));
}

void TestLogsCurves::logsSplitAtMidnight()
{
    LogEnv e;
    e.debug = true;
    LinkLog link(e.env);
    DeviceLog device(e.env);
    link.append(QStringLiteral("before"));
    device.append(QStringLiteral("line before"));
    const QDateTime before = e.now;
    e.now = e.now.addMSecs(200); // 00:00:00.100 next day
    link.append(QStringLiteral("after"));
    device.append(QStringLiteral("line after"));

    // Link lines are stamped to the millisecond, device lines to the second.
    QCOMPARE(e.lines(link.filePathFor(before)), QStringList { "[2026-03-09 23:59:59.900] before" });
    QCOMPARE(e.lines(link.filePathFor(e.now)), QStringList { "[2026-03-10 00:00:00.100] after" });
    QCOMPARE(e.lines(device.filePathFor(before)), QStringList { "[2026-03-09 23:59:59] line before" });
    QCOMPARE(e.lines(device.filePathFor(e.now)), QStringList { "[2026-03-10 00:00:00] line after" });
    QVERIFY(device.filePathFor(e.now).endsWith(QStringLiteral("/Logs/device_log_20260310.txt")));
}

void TestLogsCurves::deviceLogKeepsFiveHundredNewestInMemoryAndAllInFile()
{
    LogEnv e;
    e.now = QDateTime(QDate(2026, 3, 9), QTime(12, 0));
    DeviceLog log(e.env);
    for (int i = 1; i <= 501; ++i)
        log.append(QStringLiteral("line %1").arg(i));
    QCOMPARE(log.entries().size(), 500);
    QCOMPARE(log.entries().first().toMap().value("message").toString(), QStringLiteral("line 501"));
    QCOMPARE(log.entries().last().toMap().value("message").toString(), QStringLiteral("line 2"));
    QCOMPARE(log.entries().first().toMap().value("dateTime").toString(), QStringLiteral("2026-03-09 12:00:00"));
    QCOMPARE(log.last(), QStringLiteral("[2026-03-09 12:00:00] line 501"));
    QCOMPARE(e.lines(log.filePathFor(e.now)).size(), 501);
}

void TestLogsCurves::logsSkipUnwritableFolder()
{
    LogEnv e;
    e.debug = true;
    e.blockFolder(e.env.logFolder());
    LinkLog link(e.env);
    DeviceLog device(e.env);
    link.append(QStringLiteral("x"));
    device.append(QStringLiteral("still kept"));
    // The entry stays in memory although it can't be saved, and the blocking file is still a plain
    // file afterwards.
    QCOMPARE(device.entries().size(), 1);
    QVERIFY(QFileInfo(e.env.logFolder()).isFile());
}

void TestLogsCurves::csvNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("interval") << 0.08 << "0.08";
    QTest::newRow("product") << 2 * 0.08 << "0.16";
    QTest::newRow("integer") << 3.0 << "3";
    // Six significant digits, not six decimals: 5.1234567 keeps one digit before the point and
    // five after it.
    QTest::newRow("six digits") << 5.1234567 << "5.12346";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("tiny") << 1e-7 << "1e-07";
    QTest::newRow("huge") << 12345678.0 << "1.23457e+07";
}

void TestLogsCurves::csvNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(curve::csvNumber(value), text);
}

void TestLogsCurves::csvMatchesExampleLines()
{
    curve::Recording r;
    r.voltage = { 1, 2, 3 };
    // One value fewer than the voltages: the third row is still written, with 0 as its current.
    // Time is index times interval, so that row gets 2 * 0.08 = 0.16.
    r.current = { 0.5, 0.5 };
    r.sampleIntervalSec = 0.08;
    QCOMPARE(curve::csvText(r), QByteArray("index,time_sec,voltage,current\r\n"
                                           "0,0,1,0.5\r\n"
                                           "1,0.08,2,0.5\r\n"
                                           "2,0.16,3,0\r\n"));
}

void TestLogsCurves::archiveRoundTrip()
{
    LogEnv e;
    e.now = QDateTime(QDate(2026, 1, 31), QTime(14, 5, 9));
    curve::Recording r;
    // Text that is no number becomes 0 rather than being dropped, which keeps later samples at
    // their own index.
    r.voltage = curve::toNumbers({ 5.01, 5.02, QStringLiteral("x") });
    r.current = curve::toNumbers({ 1.5, 1.25 });
    r.sampleIntervalSec = 0.08;
    r.deviceId = QStringLiteral("APQ-1");
    const curve::ArchiveResult written = curve::writeArchive(e.env.curveFolder(), r, e.now);
    QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
    QCOMPARE(written.path, e.env.curveFolder() + QStringLiteral("/curve_20260131_140509.json"));

    QFile json(written.path);
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QByteArray raw = json.readAll();
    QVERIFY(raw.contains("\"created_at\": \"2026-01-31T14:05:09\""));
    QVERIFY(raw.indexOf("created_at") < raw.indexOf("voltage_samples")); // alphabetical keys
    QVERIFY(QFile::exists(e.env.curveFolder() + QStringLiteral("/curve_20260131_140509.csv")));

    const curve::LoadResult loaded = curve::loadArchive(written.path);
    QVERIFY(loaded.error.isEmpty());
    const QVariantMap m = loaded.archive;
    QCOMPARE(m.value("filePath").toString(), written.path);
    QCOMPARE(m.value("createdAt").toString(), QStringLiteral("2026-01-31T14:05:09"));
    QCOMPARE(m.value("deviceId").toString(), QStringLiteral("APQ-1"));
    QCOMPARE(m.value("deviceVersion").toString(), QString());
    QCOMPARE(m.value("sampleIntervalSec").toDouble(), 0.08);
    QCOMPARE(m.value("voltageSamples").toList(), (QVariantList { 5.01, 5.02, 0.0 }));
    QCOMPARE(m.value("currentSamples").toList(), (QVariantList { 1.5, 1.25 }));
}

void TestLogsCurves::loadRefusesBadArchives_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    QTest::newRow("array") << QByteArray("[1,2,3]") << "Invalid curve archive: %1";
    QTest::newRow("not json") << QByteArray("{\"a\":") << "Invalid curve archive: %1";
    QTest::newRow("missing") << QByteArray() << "Failed to open curve archive: %1";
}

void TestLogsCurves::loadRefusesBadArchives()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.json"));
    // Empty content marks the row for a missing file: nothing is created, so the open itself
    // fails.
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const curve::LoadResult r = curve::loadArchive(path);
    QVERIFY(r.archive.isEmpty());
    QCOMPARE(r.error, error.arg(path));
}

void TestLogsCurves::loadFillsMissingKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.json"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(R"({"voltage_samples": [1, "two", null, 4]})");
    f.close();
    const QVariantMap m = curve::loadArchive(path).archive;
    QCOMPARE(m.value("createdAt").toString(), QString());
    QCOMPARE(m.value("sampleIntervalSec").toDouble(), 0.0);
    // The text and the null each turn into 0, so 4 keeps index 3.
    QCOMPARE(m.value("voltageSamples").toList(), (QVariantList { 1.0, 0.0, 0.0, 4.0 }));
    QVERIFY(m.value("currentSamples").toList().isEmpty());
    // value() gives an empty list for an absent key too; this line shows that the key is really
    // there.
    QVERIFY(m.contains("currentSamples"));
}

void TestLogsCurves::archiveFolderThatCannotBeMadeFails()
{
    LogEnv e;
    e.blockFolder(e.env.curveFolder());
    const curve::ArchiveResult r = curve::writeArchive(e.env.curveFolder(), curve::Recording(), e.now);
    QVERIFY(r.path.isEmpty());
    QCOMPARE(r.error, QStringLiteral("Failed to create archive directory: %1").arg(e.env.curveFolder()));

    // A folder where the JSON file must go: the write fails, nothing else.
    LogEnv e2;
    // mkpath makes the curve folder on the way, so the folder step succeeds and the failure comes
    // from the JSON path, which is itself a directory.
    QVERIFY(QDir().mkpath(e2.env.curveFolder() + QLatin1Char('/') + curve::archiveFileName(e2.now)));
    const curve::ArchiveResult r2 = curve::writeArchive(e2.env.curveFolder(), curve::Recording(), e2.now);
    QVERIFY(r2.path.isEmpty());
    QVERIFY(r2.error.startsWith(QStringLiteral("Failed to write curve archive: ")));
}

QTEST_GUILESS_MAIN(TestLogsCurves)
#include "tst_logs_curves.moc"

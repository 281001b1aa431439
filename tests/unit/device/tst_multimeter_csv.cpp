// The multimeter records' CSV export: the fields as a spreadsheet reads
// them back, and what a failed write leaves behind (nothing).
#include "device/MultimeterCsv.h"
#include "tests/common/TmpfsMount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Tests the CSV export in three layers: the text of a single field, the split of a record into
// time, value, unit and mode, and whole files written by exportRecords(). The helpers here build
// records shaped like the multimeter history and look at what is on disk. Whole files are read
// back by Python's csv module, so writer and reader don't share code. Failures are provoked on
// small mounted file systems, where the folder's entries or the earlier file are compared before
// and after the export.
QVariantMap record(const QString& dateTime, const QString& key, const QString& value)
{
    QVariantMap r;
    r.insert(QStringLiteral("id"), dateTime + key);
    r.insert(QStringLiteral("dateTime"), dateTime);
    // All four value keys are present and empty at first; the insert after the loop replaces one
    // of them, so a record has at most one measured value.
    for (const char* k : { "VoltageValue", "ResistanceValue", "CapacitanceValue", "DiodeValue" })
        r.insert(QLatin1String(k), QString());
    r.insert(key, value);
    return r;
}

// Times repeat after 60 records, and ids with them, but the resistance differs: record 65 has
// second 05 and "65.000 kΩ".
QVariantList manyRecords(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(record(QStringLiteral("2026-03-09 12:00:%1").arg(i % 60, 2, 10, QLatin1Char('0')),
                           QStringLiteral("ResistanceValue"), QStringLiteral("%1.000 kΩ").arg(i)));
    return list;
}

// Every entry of a folder, hidden ones (a temporary file) included.
QStringList entriesOf(const QString& folder)
{
    // Returns names only, sorted by QDir's default order, so two lists can be compared directly. A
    // change inside an existing file doesn't show here.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The marker keeps an absent file distinct from an empty one, which a plain empty array would not.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name, which then runs once
// per row.
class TestMultimeterCsv : public QObject
{
    Q_OBJECT
private slots:
    void field_data();
    void field();
    void rowsTakeTheValueOfTheirMode_data();
    void rowsTakeTheValueOfTheirMode();
    void fileReadsBackInAStandardReader();
    void failedWritesLeaveNothing_data();
    void failedWritesLeaveNothing();
    void fullDiskKeepsTheFileThatWasThere();
};

void TestMultimeterCsv::field_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "kΩ"
                           << "kΩ";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "1,5 V"
                           << "\"1,5 V\"";
    // An inner quote is doubled and the whole field is then wrapped in quotes.
    QTest::newRow("quote") << "k\"Ω"
                           << "\"k\"\"Ω\"";
    // Two quotes become four by doubling, and the enclosing pair makes six.
    QTest::newRow("quotes only") << "\"\""
                                 << "\"\"\"\"\"\"";
    QTest::newRow("line feed") << "a\nb"
                               << "\"a\nb\"";
    // A lone carriage return forces quotes too, as it could otherwise be taken for the end of a
    // row.
    QTest::newRow("carriage return inside") << "a\rb"
                                            << "\"a\rb\"";
    QTest::newRow("leading blank") << " V"
                                   << "\" V\"";
    QTest::newRow("trailing blank") << "V "
                                    << "\"V \"";
    // A leading minus or plus alone is no reason for the apostrophe: text that is a number as a
    // whole stays as it is, so a spreadsheet can calculate with it. "-V" further down does get
    // one.
    QTest::newRow("negative number stays a number") << "-1.234"
                                                    << "-1.234";
    QTest::newRow("plus number stays a number") << "+0.5"
                                                << "+0.5";
    // The apostrophe in front keeps a spreadsheet from evaluating the text as a formula.
    QTest::newRow("formula") << "=1+2"
                             << "'=1+2";
    // Both rules apply, and the apostrophe ends up inside the quotes, so it is part of the field a
    // reader gets.
    QTest::newRow("formula with a comma") << "=SUM(A1,A2)"
                                          << "\"'=SUM(A1,A2)\"";
    QTest::newRow("at sign") << "@cmd"
                             << "'@cmd";
    QTest::newRow("minus text") << "-V"
                                << "'-V";
    // A leading tab gets the apostrophe but no quotes, unlike the leading blank above.
    QTest::newRow("tab start") << "\tV"
                               << "'\tV";
    QTest::newRow("mode with a slash") << "diode/buzzer"
                                       << "diode/buzzer";
}

void TestMultimeterCsv::field()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(multimetercsv::field(text), written);
}

void TestMultimeterCsv::rowsTakeTheValueOfTheirMode_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("mode");
    QTest::newRow("voltage") << "VoltageValue"
                             << "5.017V"
                             << "5.017"
                             << "V"
                             << "voltage";
    // The blank between number and unit is dropped, and "47.10" keeps its last zero, so the number
    // is handled as text.
    QTest::newRow("resistance") << "ResistanceValue"
                                << "47.10 kΩ"
                                << "47.10"
                                << "kΩ"
                                << "resistance";
    QTest::newRow("capacitance") << "CapacitanceValue"
                                 << "10.2 µF"
                                 << "10.2"
                                 << "µF"
                                 << "capacitance";
    // The unit is V, as for a voltage, so the mode has to come from the key that holds the value.
    QTest::newRow("diode or buzzer") << "DiodeValue"
                                     << "0.612V"
                                     << "0.612"
                                     << "V"
                                     << "diode/buzzer";
    // Without a number to split off, the whole text goes into the value column and the unit stays
    // empty.
    QTest::newRow("no leading number") << "VoltageValue"
                                       << "LOW"
                                       << "LOW"
                                       << ""
                                       << "voltage";
    // A record with four empty values still gives a row with its time, but no mode.
    QTest::newRow("no value") << "VoltageValue"
                              << ""
                              << ""
                              << ""
                              << "";
}

void TestMultimeterCsv::rowsTakeTheValueOfTheirMode()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    QFETCH(QString, mode);
    const auto rows = multimetercsv::rows({ record(QStringLiteral("2026-03-09 12:00:01"), key, value) });
    // Checked before rows[0] is used: a failed QCOMPARE returns from the test, so an empty list is
    // never indexed.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].time, QStringLiteral("2026-03-09 12:00:01"));
    QCOMPARE(rows[0].value, number);
    QCOMPARE(rows[0].unit, unit);
    QCOMPARE(rows[0].mode, mode);
}

// What Python's csv module (a reader written by others) makes of the file:
// the same fields, in the same order, the header first.
void TestMultimeterCsv::fileReadsBackInAStandardReader()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");
    QTemporaryDir dir;
    // The records run from newest to oldest, and that order must be kept. The first unit holds a
    // comma and quotes; the last value splits into "-1.2" and "=V,x", which needs both the
    // apostrophe and the quotes.
    const QVariantList records = {
        record(QStringLiteral("2026-03-09 12:00:03"), QStringLiteral("CapacitanceValue"), QStringLiteral("10.2 µF, \"x\"")),
        record(QStringLiteral("2026-03-09 12:00:02"), QStringLiteral("ResistanceValue"), QStringLiteral("47.10 kΩ")),
        record(QStringLiteral("2026-03-09 12:00:01"), QStringLiteral("VoltageValue"), QStringLiteral("-1.2 =V,x")),
    };
    const QString path = dir.filePath(QStringLiteral("records.csv"));
    const multimetercsv::Result result = multimetercsv::exportRecords(path, records);
    QCOMPARE(int(result.status), int(multimetercsv::Status::Written));
    // The header line is not counted.
    QCOMPARE(result.rowCount, 3);
    QVERIFY(!contentOf(path).startsWith("\xEF\xBB\xBF")); // no byte order mark

    QProcess reader;
    // json.dumps writes characters outside ASCII as escapes by default, so µ and Ω come through
    // the pipe whatever the child's locale is.
    reader.start(python, { QStringLiteral("-c"),
                           QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f))))\n"),
                           path });
    QVERIFY(reader.waitForFinished(60000));
    QCOMPARE(reader.exitCode(), 0);
    // Output that isn't valid JSON becomes an empty array here and fails the comparison below.
    const QJsonArray read = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
    // The reader takes the quotes off again, but the apostrophe is part of the data and stays:
    // "'=V,x".
    const QJsonArray expected
        = QJsonDocument::fromJson(QStringLiteral("["
                                                 "[\"time\",\"value\",\"unit\",\"mode\"],"
                                                 "[\"2026-03-09 12:00:03\",\"10.2\",\"µF, \\\"x\\\"\",\"capacitance\"],"
                                                 "[\"2026-03-09 12:00:02\",\"47.10\",\"kΩ\",\"resistance\"],"
                                                 "[\"2026-03-09 12:00:01\",\"-1.2\",\"'=V,x\",\"voltage\"]"
                                                 "]")
                                      .toUtf8())
              .array();
    QCOMPARE(read, expected);
}

void TestMultimeterCsv::failedWritesLeaveNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("read-only folder") << "read-only" << int(multimetercsv::Status::NotWritable);
    QTest::newRow("a file where the folder should be") << "file-in-the-way" << int(multimetercsv::Status::NotWritable);
    QTest::newRow("a folder where the file should be") << "folder-in-the-way" << int(multimetercsv::Status::NotWritable);
    // Only this row expects DiskFull; the three ways of blocking the path share NotWritable.
    QTest::newRow("full disk") << "full" << int(multimetercsv::Status::DiskFull);
}

void TestMultimeterCsv::failedWritesLeaveNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    // Declared before the mount inside it, so it is destroyed after it.
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("disk"));
    QString target = folder + QStringLiteral("/records.csv");
    // Root (CI) writes into any folder whatever its mode: a read-only mount
    // is what refuses it.
    TmpfsMount disk(folder, 256);
    REQUIRE_TMPFS(disk);
    if (kind == QLatin1String("read-only")) {
        // A remount changes the flags of the file system already mounted at the folder, so source
        // and type can be null.
        QVERIFY2(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0,
                 std::strerror(errno));
    } else if (kind == QLatin1String("file-in-the-way")) {
        // A plain file named sub makes sub/records.csv unreachable, because no folder can be made
        // under that name.
        QFile blocker(folder + QStringLiteral("/sub"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        target = folder + QStringLiteral("/sub/records.csv");
    } else if (kind == QLatin1String("folder-in-the-way")) {
        // The target's own name is taken by a folder, which an exported file can't replace.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("records.csv")));
    } else {
        // Some room is left, so the export can begin and runs out partway. A thousand rows of
        // about 44 bytes each don't fit.
        QVERIFY(disk.fillLeaving(8 * 1024));
    }
    // Taken after the preparation, so the blocking entries and whatever fills the disk belong to
    // the expected state.
    const QStringList before = entriesOf(folder);

    const multimetercsv::Result result = multimetercsv::exportRecords(target, manyRecords(1000));
    QVERIFY2(int(result.status) == status, qPrintable(result.detail));
    QVERIFY(!result.detail.isEmpty());
    // A partial records.csv or a leftover temporary file would show up as an additional name.
    QCOMPARE(entriesOf(folder), before);
}

// A file exported before and exported again onto a full disk: still the
// first export, whole.
void TestMultimeterCsv::fullDiskKeepsTheFileThatWasThere()
{
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("disk"));
    TmpfsMount disk(folder, 512);
    REQUIRE_TMPFS(disk);
    const QString target = folder + QStringLiteral("/records.csv");
    // Ten rows fit easily and give the earlier file that the second export must not damage.
    QCOMPARE(int(multimetercsv::exportRecords(target, manyRecords(10)).status), int(multimetercsv::Status::Written));
    const QByteArray first = contentOf(target);
    // Eleven line ends: the header and ten rows, the last row included.
    QCOMPARE(first.count("\r\n"), 11);
    QVERIFY(disk.fillLeaving(8 * 1024));
    QCOMPARE(int(multimetercsv::exportRecords(target, manyRecords(1000)).status), int(multimetercsv::Status::DiskFull));
    // Compares the bytes, since a truncated or half-replaced file would still have the right name.
    QCOMPARE(contentOf(target), first);
    // The filter leaves out whatever fills the disk and would still list a leftover whose name
    // contains "records".
    QCOMPARE(entriesOf(folder).filter(QStringLiteral("records")), QStringList { QStringLiteral("records.csv") });
}

QTEST_GUILESS_MAIN(TestMultimeterCsv)
#include "tst_multimeter_csv.moc"

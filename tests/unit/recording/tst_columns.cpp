// The column store of a recording: which files open and what they hold
// (headers of older builds, unknown and reordered columns, gaps, empty and
// cut-off files), and two recordings set side by side.
#include "recording/RecordingColumns.h"
#include "recording/RecordingCompare.h"
#include "recording/RowFormat.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using recordingtest::gap;
using recordingtest::row;

namespace {

// A session file as the recorder writes it.
QByteArray written(const QVector<SessionRow>& rows)
{
    // Rows go out in the order given, unsorted, so a test can put a row at 200 ms before one at
    // 100 ms and see how the loader takes it.
    QByteArray out = rowformat::fileStart(rowformat::Format::Csv);
    for (const SessionRow& r : rows)
        rowformat::appendCsv(out, r);
    return out;
}

// Rows every 100 ms for `seconds` at 5 V and `amps`, from `fromMs`.
QVector<SessionRow> steady(qint64 fromMs, int seconds, float amps)
{
    QVector<SessionRow> rows;
    // Both ends are included, so a stretch has seconds * 10 + 1 rows: 2 s gives 21 rows, 1 s gives
    // 11. The expected row counts and charges below rest on this.
    for (qint64 t = 0; t <= seconds * 1000; t += 100)
        rows.append(row(fromMs + t, 5.0f, amps));
    return rows;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates, so a path used again holds just the new bytes. The file closes when f
    // leaves scope, before the caller loads it.
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Each test writes its own CSV files into the shared temporary folder and loads them back through
// RecordingColumns::load(). Qt Test pairs files() and overlay() with their _data() functions by
// name and runs them once per data row, so renaming one of a pair means renaming the other.
class TestColumns : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the remaining tests, which all need the folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void files_data();
    void files();
    void rowLookup();
    void arraysSizedToTheFile();
    void overlay_data();
    void overlay();

private:
    QTemporaryDir m_dir;
};

void TestColumns::files_data()
{
    // The values streamed into each newRow() must follow this column order and these exact types,
    // which is why voltages are written as 5.0 and not 5.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("stretches");
    QTest::addColumn<int>("badLines");
    QTest::addColumn<double>("lastVoltage");
    QTest::addColumn<double>("lastPower");
    QTest::addColumn<bool>("powerDerived");

    // 21 rows at 1 A, a mark, then 11 rows at 2 A: 32 rows in two stretches, the last at 5 V x 2 A
    // = 10 W. The mark itself is not counted as a row.
    QVector<SessionRow> withGap = steady(0, 2, 1.0f);
    withGap.append(gap(2100));
    withGap.append(steady(5000, 1, 2.0f));
    QTest::newRow("recorder's layout, one gap") << written(withGap) << true << 32 << 2 << 0 << 5.0 << 10.0 << false;

    QVector<SessionRow> twoMarks = steady(0, 1, 1.0f);
    twoMarks << gap(1200) << gap(1300);
    twoMarks.append(steady(3000, 1, 1.0f));
    QTest::newRow("two marks make one gap") << written(twoMarks) << true << 22 << 2 << 0 << 5.0 << 5.0 << false;

    // Written before the power and event columns existed: power is V x I,
    // a row without values is the gap.
    QTest::newRow("old header without power and event") << QByteArray("elapsed_ms,time,main_voltage_V,main_current_A\r\n"
                                                                      "0,2026-12-18T18:29:23.000+01:00,5,1\r\n"
                                                                      "100,2026-12-18T18:29:23.100+01:00,5,1.5\r\n"
                                                                      "200,2026-12-18T18:29:23.200+01:00,,\r\n"
                                                                      "900,2026-12-18T18:29:23.900+01:00,9,2\r\n")
                                                        << true << 3 << 2 << 0 << 9.0 << 18.0 << true;
    // Plain \n line ends load as well as the \r\n of the case above. The power column is present
    // here, so powerDerived stays false.
    QTest::newRow("no time column") << QByteArray(
        "elapsed_ms,main_voltage_V,main_current_A,main_power_W\n0,5,1,5\n100,5.5,1,5.5\n")
                                    << true << 2 << 1 << 0 << 5.5 << 5.5 << false;
    // Text in cable_id and a filled or empty future_x must not make a line count as bad.
    QTest::newRow("unknown columns ignored") << QByteArray(
        "elapsed_ms,cable_id,main_voltage_V,main_current_A,main_power_W,future_x\n0,c7,5,1,5,abc\n100,c7,12,0.5,6,\n")
                                             << true << 2 << 1 << 0 << 12.0 << 6.0 << false;
    // Columns are found by header name, not by position. The middle line is a gap through its
    // event, so three lines give two rows in two stretches.
    QTest::newRow("reordered columns") << QByteArray(
        "main_power_W,main_current_A,event,elapsed_ms,main_voltage_V\n5,1,,0,5\n,,disconnected,50,\n20,2,,100,10\n")
                                       << true << 2 << 2 << 0 << 10.0 << 20.0 << false;
    // No content at all is an empty recording, not an error, unlike a header that lacks a needed
    // column. The NaN values are placeholders: files() returns before comparing them when there
    // are no rows.
    QTest::newRow("empty file") << QByteArray() << true << 0 << 0 << 0 << qQNaN() << qQNaN() << false;
    QTest::newRow("header only") << rowformat::csvHeader() << true << 0 << 0 << 0 << qQNaN() << qQNaN() << false;

    // Of the 11 rows written, the last loses its end: it counts as one bad line and the 10 before
    // it are kept.
    QByteArray cut = written(steady(0, 1, 1.0f));
    cut.chop(40);
    QTest::newRow("last line cut off") << cut << true << 10 << 1 << 1 << 5.0 << 5.0 << false;

    // Only the row at 100 ms is dropped, since it follows 200 ms. The row at 300 ms is accepted
    // again, so the last voltage is 8 and the stretch is not split.
    QByteArray backwards = written({ row(0, 5, 1), row(200, 6, 1), row(100, 7, 1), row(300, 8, 1) });
    QTest::newRow("row back in time skipped") << backwards << true << 3 << 1 << 1 << 8.0 << 8.0 << false;

    QTest::newRow("no current column") << QByteArray("elapsed_ms,main_voltage_V\n0,5\n") << false << 0 << 0 << 0 << qQNaN()
                                       << qQNaN() << false;
}

void TestColumns::files()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    QFETCH(int, rows);
    QFETCH(int, stretches);
    QFETCH(int, badLines);
    QFETCH(double, lastVoltage);
    QFETCH(double, lastPower);
    QFETCH(bool, powerDerived);

    // The row's tag becomes the file name, so each case has its own file as long as the tags
    // differ.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".csv");
    QVERIFY(writeFile(path, content));
    RecordingColumns r;
    QCOMPARE(r.load(path), opens);
    // A refused file is checked for its error text alone; the counts in its data row are not used.
    if (!opens) {
        QVERIFY(r.error().contains(QLatin1String("missing columns")));
        return;
    }
    QCOMPARE(r.error(), QString());
    QCOMPARE(r.rowCount(), rows);
    QCOMPARE(int(r.stretchStarts().size()), stretches);
    // n stretches have n - 1 gaps between them; the max keeps the expectation at 0 for a file with
    // no stretch.
    QCOMPARE(int(r.gaps().size()), std::max(0, stretches - 1));
    QCOMPARE(int(r.badLines()), badLines);
    QCOMPARE(r.powerDerived(), powerDerived);
    QCOMPARE(int(r.voltage().size()), rows);
    QCOMPARE(int(r.current().size()), rows);
    QCOMPARE(int(r.power().size()), rows);
    // back() on an empty array is undefined, so recordings without rows stop here.
    if (rows == 0)
        return;
    QCOMPARE(double(r.voltage().back()), lastVoltage);
    QCOMPARE(double(r.power().back()), lastPower);
    QVERIFY(std::is_sorted(r.seconds().begin(), r.seconds().end()));
    // Every gap lies between the last row of one stretch and the first of the next.
    for (std::size_t k = 1; k < r.stretchStarts().size(); ++k) {
        // Marks are not stored as rows, so the row before a stretch's first is the last of the
        // previous stretch. In the one-gap case stretch 1 starts at row 21 and the gap runs from
        // 2.0 s to 5.0 s, not from the mark at 2.1 s.
        const int first = r.stretchStarts()[k];
        QCOMPARE(r.gaps()[k - 1].toS, r.seconds()[std::size_t(first)]);
        QCOMPARE(r.gaps()[k - 1].fromS, r.seconds()[std::size_t(first - 1)]);
    }
}

void TestColumns::rowLookup()
{
    QVector<SessionRow> rows = steady(0, 1, 1.0f); // 0 .. 1.0 s
    rows.append(gap(1100));
    rows.append(steady(4000, 1, 1.0f)); // 4.0 .. 5.0 s
    const QString path = m_dir.filePath(QStringLiteral("lookup.csv"));
    QVERIFY(writeFile(path, written(rows)));
    RecordingColumns r;
    QVERIFY(r.load(path));
    QCOMPARE(r.rowCount(), 22);
    // Times outside the recording clamp to the first or last row.
    QCOMPARE(r.nearestRow(-5), 0);
    QCOMPARE(r.nearestRow(0.04), 0);
    QCOMPARE(r.nearestRow(0.06), 1);
    // Inside the gap the nearer edge wins, with the middle at 2.5 s: 2.4 is 1.4 s from row 10 and
    // 1.6 s from row 11, and 2.6 is the reverse.
    QCOMPARE(r.nearestRow(2.4), 10);
    QCOMPARE(r.nearestRow(2.6), 11);
    QCOMPARE(r.nearestRow(99), 21);
    QCOMPARE(r.lowerBound(4.0), 11);
    QCOMPARE(r.stretchOf(10), 0);
    QCOMPARE(r.stretchOf(11), 1);
    // The end is the index of the stretch's last row, not one past it.
    QCOMPARE(r.stretchEnd(0), 10);
    QCOMPARE(r.stretchEnd(1), 21);
    QVERIFY(!r.inGap(0.5));
    QVERIFY(r.inGap(2.0));
    QVERIFY(!r.inGap(4.5));
    // The gap adds no charge: 1 A over two stretches of 1 s each.
    QVERIFY2(std::fabs(r.chargeMah() - 2000.0 / 3600.0) < 1e-9, qPrintable(QString::number(r.chargeMah())));
}

void TestColumns::arraysSizedToTheFile()
{
    // Sized once from the first rows: no doubling left a near-empty half.
    const QString path = m_dir.filePath(QStringLiteral("sized.csv"));
    // 3000 s at ten rows a second, plus the closing row, gives 30001 rows.
    QVERIFY(writeFile(path, written(steady(0, 3000, 0.5f))));
    RecordingColumns r;
    QVERIFY(r.load(path));
    QCOMPARE(r.rowCount(), 30001);
    // One double and three floats take 20 bytes a row, about 600 kB here. The check allows 10 % on
    // top; the lower bound catches a memoryBytes() that leaves an array out.
    const double used = double(r.rowCount()) * (sizeof(double) + 3 * sizeof(float));
    QVERIFY2(r.memoryBytes() < used * 1.1, qPrintable(QString::number(r.memoryBytes() / used)));
    QVERIFY(r.memoryBytes() >= used);
}

void TestColumns::overlay_data()
{
    QTest::addColumn<qint64>("idleBMs");
    QTest::addColumn<double>("offsetS");
    QTest::newRow("both start charging at once") << qint64(0) << 0.0;
    // The second waited 12 s before the charger took current.
    QTest::newRow("second starts later") << qint64(12000) << -12.0;
}

void TestColumns::overlay()
{
    QFETCH(qint64, idleBMs);
    QFETCH(double, offsetS);
    // 1.0 A and 1.5 A for 60 s at 5 V, on the recording's own clock.
    QVector<SessionRow> b;
    // Idle rows stop one step before idleBMs, where steady() begins, so no time stamp appears
    // twice. With 0 the loop adds nothing.
    for (qint64 t = 0; t < idleBMs; t += 100)
        b.append(row(t, 5.0f, 0.0f));
    b.append(steady(idleBMs, 60, 1.5f));
    const QString pa = m_dir.filePath(QStringLiteral("a.csv"));
    const QString pb = m_dir.filePath(QStringLiteral("b.csv"));
    QVERIFY(writeFile(pa, written(steady(0, 60, 1.0f))));
    QVERIFY(writeFile(pb, written(b)));
    RecordingColumns a, bb;
    QVERIFY(a.load(pa));
    QVERIFY(bb.load(pb));
    // The idle lead at 0 A must not count as a session of its own.
    QCOMPARE(a.sessions().size(), 1);
    QCOMPARE(bb.sessions().size(), 1);
    const RecordingComparison c = compareRecordings(a, bb);
    // Second minus first: 1.5 A for 60 s is 25 mAh, 1 A is 16.67 mAh, so 8.33 mAh. The bound is
    // tight enough to notice the step from 0 A at 11.9 s to 1.5 A at 12.0 s, which as a trapezoid
    // would add 0.02 mAh.
    QVERIFY2(std::fabs(c.chargeDiffMah() - 8.33) <= 0.01, qPrintable(QString::number(c.chargeDiffMah())));
    QVERIFY2(std::fabs(c.energyDiffWh() - 5.0 * 0.5 / 60.0) < 1e-6, qPrintable(QString::number(c.energyDiffWh())));
    QVERIFY2(std::fabs(c.chargeMahA - 1000.0 / 60.0) < 1e-6, qPrintable(QString::number(c.chargeMahA)));
    // The offset is negative when the second recording has to move earlier to line up with the
    // first: charging from 12 s against 0 s gives -12.
    QCOMPARE(c.offsetS, offsetS);
}

QTEST_GUILESS_MAIN(TestColumns)
#include "tst_columns.moc"

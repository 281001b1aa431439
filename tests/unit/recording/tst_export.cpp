// The sigrok session export: resampling, the metadata, and the round trip
// through the real sigrok-cli (Debian's), not through a reader of ours.
#include "device/MeasurementChannels.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"
#include "recording/SigrokExport.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <KZip>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstring>

using recordingtest::gap;
using recordingtest::row;

namespace {

// The write counts as good only if the byte count it returns is that of the whole buffer, so a
// short write makes the caller's QVERIFY fail before any export runs. An existing file at the path
// is replaced, as WriteOnly truncates.
bool writeSession(const QString& path, const QVector<SessionRow>& rows)
{
    QByteArray out = rowformat::csvHeader();
    for (const SessionRow& r : rows)
        rowformat::appendCsv(out, r);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// The data lines of `sigrok-cli -O csv`: 14 comma-separated numbers.
QVector<QVector<double>> sigrokCsvRows(const QByteArray& output)
{
    QVector<QVector<double>> rows;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> f = line.trimmed().split(',');
        // Lines with another field count are passed over, so comments and blank lines around the
        // data do no harm. A line that happens to have 14 fields but holds words gets this far and
        // is dropped by the `all` flag below.
        if (f.size() != packet::kMeasurementValueCount)
            continue;
        QVector<double> values;
        bool all = true;
        for (const QByteArray& v : f) {
            bool ok = false;
            const double d = v == "nan" ? std::nan("") : v.toDouble(&ok);
            all = all && (ok || v == "nan");
            values.append(d);
        }
        if (all)
            rows.append(values);
    }
    return rows;
}

} // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each table row and fetches its columns
// by name.
class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void resampleHoldsTheLastRowAndGapsAreNaN_data();
    void resampleHoldsTheLastRowAndGapsAreNaN();
    void metadataNamesEveryChannelAfterTheCount();
    void archiveHoldsTheFormatEntries();
    void sigrokCliReadsBackTheRecordedValues();
    void refusedRatesAndMissingFiles();
    void handMadeSessionFiles_data();
    void handMadeSessionFiles();
    void chunksFollowEachOtherInNumberOrder();
};

// The sample grid starts at the first row's time and has one point every 1000 / rate ms. Each
// point takes the newest row at or before it, and the number of samples is span * rate / 1000,
// rounded up, plus one.
void TestExport::resampleHoldsTheLastRowAndGapsAreNaN_data()
{
    QTest::addColumn<QVector<SessionRow>>("rows");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QVector<float>>("voltage"); // NaN written as -1 here

    // At 10 Hz the points at 0, 100 and 200 ms see voltage 1. The row at 250 ms is replaced at 260
    // ms before the point at 300 ms, so 2 never shows and 3 holds up to 900 ms. The point at 1000
    // ms gets 4, which makes 11 samples.
    const QVector<SessionRow> uneven { row(0, 1, 0), row(250, 2, 0), row(260, 3, 0), row(1000, 4, 0) };
    QTest::newRow("10 Hz over uneven rows") << uneven << 10 << QVector<float> { 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 4 };
    QTest::newRow("1 Hz") << uneven << 1 << QVector<float> { 1, 4 };
    QTest::newRow("row exactly on a sample")
        << QVector<SessionRow> { row(0, 1, 0), row(100, 2, 0), row(200, 3, 0) } << 10 << QVector<float> { 1, 2, 3 };
    // The gap at 150 ms blanks the points at 200, 300 and 400 ms. The row at 420 ms ends it, but
    // the next point is at 500 ms and already belongs to the row with voltage 6, so 5 does not
    // appear.
    QTest::newRow("gap until the next row") << QVector<SessionRow> { row(0, 1, 0), gap(150), row(420, 5, 0), row(500, 6, 0) }
                                            << 10 << QVector<float> { 1, 1, -1, -1, -1, 6 };
    // The only row is at 70 ms and still gives one sample, since time counts from the first row
    // and not from zero.
    QTest::newRow("one row") << QVector<SessionRow> { row(70, 9, 0) } << 10 << QVector<float> { 9 };
    // The last row between two samples still gets one: the sample after it.
    QTest::newRow("last row between samples")
        << QVector<SessionRow> { row(0, 1, 0), row(950, 2, 0) } << 10 << QVector<float> { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2 };
    // A last row 1 ms past a point needs a whole further sample: a span of 101 ms at 10 Hz is 1.01
    // periods, rounded up to 2, plus one gives 3 samples.
    QTest::newRow("last row just after a sample")
        << QVector<SessionRow> { row(0, 1, 0), row(100, 2, 0), row(101, 3, 0) } << 10 << QVector<float> { 1, 2, 3 };
}

void TestExport::resampleHoldsTheLastRowAndGapsAreNaN()
{
    QFETCH(QVector<SessionRow>, rows);
    QFETCH(int, rate);
    QFETCH(QVector<float>, voltage);
    const sigrokexport::Channels channels = sigrokexport::resample(rows, rate);
    // Only the voltage channel is compared by value. NaN is unequal to itself under ==, so it is
    // swapped for -1 as in the table, which works because no row there has a negative voltage.
    QVector<float> got = channels[0];
    for (float& v : got)
        if (std::isnan(v))
            v = -1;
    QCOMPARE(got, voltage);
    // The other channels must be as long as the voltage channel, gaps included, or the same sample
    // number would mean different times in different channels.
    for (const auto& c : channels)
        QCOMPARE(c.size(), voltage.size());
}

void TestExport::metadataNamesEveryChannelAfterTheCount()
{
    const QByteArray m = sigrokexport::metadataText(10);
    QVERIFY(m.startsWith("[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=10 Hz\ntotal analog=14\n"));
    // The search for the channel keys starts from the position of the count. The startsWith()
    // above has passed by now, so this is not -1, and a key that is not found (-1) fails the `at >
    // last` test below just like one out of order.
    int last = m.indexOf("total analog=");
    for (const measurement::Channel& c : measurement::kChannels) {
        // The newline in front ties the key to the start of a line, and the one behind makes the
        // whole name match, so a longer name with the same beginning does not pass. The index
        // counts from 0 and the keys from 1.
        const QByteArray key = "\nanalog" + QByteArray::number(c.index + 1) + "=" + measurement::columnName(c).toLatin1() + "\n";
        const int at = m.indexOf(key);
        QVERIFY2(at > last, key.constData());
        last = at;
    }
    // Both keys describe logic channels in a sigrok session. This one has analog channels only.
    QVERIFY(!m.contains("total probes"));
    QVERIFY(!m.contains("unitsize"));
}

void TestExport::archiveHoldsTheFormatEntries()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    // Two rows 100 ms apart at 10 Hz fall on two neighbouring points, so each channel holds
    // exactly the two recorded values.
    QVERIFY(writeSession(csv, { row(0, 5.0f, 1.0f), row(100, 5.5f, 1.5f) }));
    const QString sr = dir.filePath(QStringLiteral("out.sr"));
    const sigrokexport::Result r = sigrokexport::exportSession(csv, sr, 10);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.samples, qint64(2));

    KZip zip(sr);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const KArchiveDirectory* root = zip.directory();
    QStringList expected { QStringLiteral("version"), QStringLiteral("metadata") };
    for (int c = 1; c <= 14; ++c)
        expected << QStringLiteral("analog-1-%1-1").arg(c);
    // Both lists are sorted, as text order differs from number order: analog-1-10-1 comes before
    // analog-1-2-1. Once they compare equal, the entries fetched by name below are known to exist,
    // and the casts never work on a null pointer.
    QStringList entries = root->entries();
    entries.sort();
    expected.sort();
    QCOMPARE(entries, expected);
    QCOMPARE(static_cast<const KArchiveFile*>(root->entry(QStringLiteral("version")))->data(), QByteArray("2"));
    // The entry name reads device, channel, chunk, each counted from 1. Channel 2 is therefore
    // values[1], the current.
    const QByteArray current = static_cast<const KArchiveFile*>(root->entry(QStringLiteral("analog-1-2-1")))->data();
    QCOMPARE(current, QByteArray::fromHex("0000803f0000c03f")); // 1.0f, 1.5f little-endian

    const QJsonObject side = QJsonDocument::fromJson([&] {
                                 QFile f(r.sidecarPath);
                                 f.open(QIODevice::ReadOnly);
                                 return f.readAll();
                             }())
                                 .object();
    QCOMPARE(r.sidecarPath, dir.filePath(QStringLiteral("out.channels.json")));
    const QJsonArray list = side.value(QStringLiteral("channels")).toArray();
    QCOMPARE(list.size(), 14);
    // Position 3 in the list is values[3], the slot that row() fills from its mah argument, so the
    // sidecar must keep the order of the values array.
    QCOMPARE(list[3].toObject().value(QStringLiteral("unit")).toString(), QStringLiteral("mAh"));
    QCOMPARE(list[3].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("main_capacity_mAh"));
    QCOMPARE(side.value(QStringLiteral("samplerate_hz")).toInt(), 10);
}

void TestExport::sigrokCliReadsBackTheRecordedValues()
{
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        QSKIP("sigrok-cli is not installed (scripts/setup-deps.sh installs it)");
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    // Values with all the digits a float has, a gap, rows 100 ms apart.
    QVector<SessionRow> rows;
    // Thirty rows at 0 to 2900 ms meet a 10 Hz grid exactly, so sample k is row k and the values
    // can be compared without any holding in between. Channels 4 to 13 get c * 1.1 + k, which
    // gives each channel its own fraction, so swapped channels or shifted samples show up as wrong
    // values.
    for (int k = 0; k < 30; ++k) {
        SessionRow r = row(k * 100, 5.0f + k * 0.0123457f, 0.987654f - k * 0.01f, k * 0.0277778f);
        for (int c = 4; c < 14; ++c)
            r.values[c] = static_cast<float>(c) * 1.1f + k;
        // The gap takes the place of row 20. Row 21 follows one period later, so just one sample
        // turns into NaN.
        rows.append(k == 20 ? gap(k * 100) : r);
    }
    QVERIFY(writeSession(csv, rows));
    const QString sr = dir.filePath(QStringLiteral("out.sr"));
    QVERIFY(sigrokexport::exportSession(csv, sr, 10).error.isEmpty());

    QProcess show;
    show.start(sigrok, { QStringLiteral("-i"), sr, QStringLiteral("--show") });
    QVERIFY(show.waitForFinished(20000));
    const QByteArray shown = show.readAllStandardOutput();
    QVERIFY2(shown.contains("Samplerate: 10"), shown.constData());
    QVERIFY2(shown.contains("Analog sample count: 30"), shown.constData());
    QVERIFY(shown.contains("- main_current_A: analog"));

    QProcess p;
    p.start(sigrok, { QStringLiteral("-i"), sr, QStringLiteral("-O"), QStringLiteral("csv") });
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QVector<QVector<double>> back = sigrokCsvRows(p.readAllStandardOutput());
    QCOMPARE(back.size(), 30);
    for (int k = 0; k < 30; ++k) {
        for (int c = 0; c < 14; ++c) {
            const double got = back[k][c];
            // All 14 channels must be NaN in the gap, not only voltage and current.
            if (k == 20) {
                QVERIFY2(std::isnan(got), qPrintable(QStringLiteral("sample %1 channel %2").arg(k).arg(c)));
                continue;
            }
            // sigrok-cli prints 6 significant digits: equal to that.
            const double want = rows[k].values[static_cast<std::size_t>(c)];
            // The allowance is relative above 1 and absolute below it. For 43.3 it is about
            // 2.2e-4, while rounding to 6 digits moves the value by at most 5e-5. For values near
            // zero the fixed 5e-6 keeps it from shrinking to nothing.
            QVERIFY2(qAbs(got - want) <= 5e-6 * qMax(1.0, qAbs(want)),
                     qPrintable(QStringLiteral("sample %1 channel %2: %3 vs %4").arg(k).arg(c).arg(got).arg(want)));
        }
    }
}

void TestExport::refusedRatesAndMissingFiles()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    QVERIFY(writeSession(csv, { row(0, 5.0f, 1.0f) }));
    // The session file itself is good, so the rate of 0 is the only possible cause of the refusal.
    // No output may be left behind.
    QVERIFY(!sigrokexport::exportSession(csv, dir.filePath(QStringLiteral("a.sr")), 0).error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.sr"))));
    const sigrokexport::Result missing
        = sigrokexport::exportSession(dir.filePath(QStringLiteral("none.csv")), dir.filePath(QStringLiteral("b.sr")), 10);
    QVERIFY(missing.error.startsWith(QStringLiteral("Cannot read session file")));
    QFile notSession(dir.filePath(QStringLiteral("other.csv")));
    QVERIFY(notSession.open(QIODevice::WriteOnly));
    notSession.write("index,time_sec,voltage,current\r\n0,0,1,0.5\r\n");
    // Closing writes out the buffered bytes, so the export finds the header whose columns it must
    // reject and not an empty file.
    notSession.close();
    QVERIFY(sigrokexport::exportSession(notSession.fileName(), dir.filePath(QStringLiteral("c.sr")), 10)
                .error.startsWith(QStringLiteral("Not a session file")));
    const sigrokexport::Result unwritable
        = sigrokexport::exportSession(csv, dir.filePath(QStringLiteral("no/such/folder/d.sr")), 10);
    QVERIFY(unwritable.error.startsWith(QStringLiteral("Cannot write")));
}

namespace {

QByteArray header()
{
    return rowformat::csvHeader();
}

// A measurement line of the written layout at elapsed ms with voltage v.
QByteArray line(qint64 elapsedMs, float v)
{
    // row() adds the elapsed time to a wall clock of about 1.8e12 ms, which would overflow a
    // signed 64-bit number for the largest times used below. It is therefore called with 0 and the
    // elapsed time is set afterwards.
    SessionRow r = row(0, v, 0.5f);
    r.elapsedMs = elapsedMs; // the wall clock stays put: only elapsed_ms is extreme
    QByteArray out;
    rowformat::appendCsv(out, r);
    return out;
}

} // namespace

void TestExport::handMadeSessionFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("samples"); // -1: refused
    QTest::addColumn<float>("lastVoltage");
    QTest::addColumn<qint64>("badLines");
    QTest::addColumn<qint64>("firstBadLine");
    QTest::addColumn<QString>("message"); // in the error, or in the warning when exported

    // Times far apart: the product of span and rate leaves 64 bits.
    QTest::newRow("huge elapsed_ms") << header() + line(0, 1) + line(9223372036854775000LL, 2) << 10 << qint64(-1) << 0.0f
                                     << qint64(0) << qint64(0)
                                     << QStringLiteral(
                                            "Line 3 (elapsed_ms 9223372036854775000) lies too far after the first row");
    // Here the subtraction alone, before any multiplying by the rate, leaves the signed 64-bit
    // range. The rows are in rising order, so the refusal must come from the distance and not from
    // the check for rows that go back.
    QTest::newRow("span beyond 64 bits") << header() + line(-9223372036854775000LL, 1) + line(9223372036854775000LL, 2) << 1
                                         << qint64(-1) << 0.0f << qint64(0) << qint64(0) << QStringLiteral("lies too far after");
    QTest::newRow("more samples than the bound")
        << header() + line(0, 1) + line(sigrokexport::kMaxSamples * 1000, 2) << 1 << qint64(-1) << 0.0f << qint64(0) << qint64(0)
        << QStringLiteral("more than %1 samples per channel").arg(sigrokexport::kMaxSamples);
    // 2 ms at 1,000,000 samples a second are 2000 periods, plus one for the first point.
    QTest::newRow("just within the bound at 1 MHz")
        << header() + line(0, 1) + line(2, 2) << 1000000 << qint64(2001) << 2.0f << qint64(0) << qint64(0) << QString();

    // Lines that do not parse are skipped and said: how many, the first.
    QByteArray nul = line(100, 2);
    nul[3] = '\0';
    QByteArray nul2 = line(300, 4);
    nul2[10] = '\0';
    QTest::newRow("NUL bytes in two rows") << header() + line(0, 1) + nul + line(200, 3) + nul2 + line(400, 5) << 10 << qint64(5)
                                           << 5.0f << qint64(2) << qint64(3)
                                           << QStringLiteral("Skipped 2 lines that do not parse (the first is line 3)");
    QTest::newRow("cut last line") << header() + line(0, 1) + line(100, 2) + line(200, 3).left(20) << 10 << qint64(2) << 2.0f
                                   << qint64(1) << qint64(4) << QStringLiteral("Skipped 1 line that does not parse (line 4)");
    // A row that parses but goes back in time refuses the whole file, unlike a line that does not
    // parse, which is only skipped.
    QTest::newRow("backwards row") << header() + line(0, 1) + line(100, 2) + line(50, 3) + line(200, 4) << 10 << qint64(-1)
                                   << 0.0f << qint64(0) << qint64(0)
                                   << QStringLiteral("Line 4 goes back in time (elapsed_ms 50 after 100 on line 3)");

    // Columns by name.
    QTest::newRow("LF line ends, older layout without time and event")
        << QByteArray("elapsed_ms,main_voltage_V,main_current_A\n0,5.1,0.5\n100,5.2,0.5\n150,,\n250,5.3,0.4\n") << 10 << qint64(4)
        << 5.3f << qint64(0) << qint64(0) << QString();
    QTest::newRow("unknown extra column, columns reordered")
        << QByteArray("note,main_current_A,elapsed_ms,main_voltage_V,event\r\nx,0.5,0,5.1,\r\ny,0.5,100,5.4,\r\n") << 10
        << qint64(2) << 5.4f << qint64(0) << qint64(0) << QString();
    // The event column is absent too but is not named in the message: only elapsed_ms, voltage and
    // current are required.
    QTest::newRow("required columns missing")
        << QByteArray("elapsed_ms,time,main_voltage_V\n0,2026-12-18T18:29:23.000+00:00,5\n") << 10 << qint64(-1) << 0.0f
        << qint64(0) << qint64(0) << QStringLiteral("Not a session file (missing columns: main_current_A)");
    // The content is written to a file named s.csv like the others, so the format has to be told
    // from the content. The unknown key is ignored, and 250 ms at 10 Hz round up to 3 periods and
    // 4 samples.
    QTest::newRow("JSON Lines without the newer keys")
        << QByteArray("{\"elapsed_ms\":0,\"main_voltage_V\":5,\"main_current_A\":1}\n"
                      "{\"elapsed_ms\":250,\"main_voltage_V\":6,\"main_current_A\":1,\"extra\":true}\n")
        << 10 << qint64(4) << 6.0f << qint64(0) << qint64(0) << QString();
    QTest::newRow("JSON Lines missing a required key")
        << QByteArray("{\"elapsed_ms\":0,\"main_current_A\":1}\n") << 10 << qint64(-1) << 0.0f << qint64(0) << qint64(0)
        << QStringLiteral("Not a session file (missing columns: main_voltage_V)");
}

void TestExport::handMadeSessionFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rate);
    QFETCH(qint64, samples);
    QFETCH(float, lastVoltage);
    QFETCH(qint64, badLines);
    QFETCH(qint64, firstBadLine);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("s.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const QString sr = dir.filePath(QStringLiteral("s.sr"));
    const sigrokexport::Result r = sigrokexport::exportSession(f.fileName(), sr, rate);
    if (samples < 0) {
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QVERIFY(!QFileInfo::exists(sr));
        // A refusal may not leave a partly written file either. The pattern finds names that
        // continue after s.sr, and the Hidden flag includes hidden files. The input s.csv does not
        // match it.
        QVERIFY(QDir(dir.path()).entryList({ QStringLiteral("s.sr*") }, QDir::Files | QDir::Hidden).isEmpty());
        return;
    }
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.samples, samples);
    QCOMPARE(r.badLines, badLines);
    QCOMPARE(r.firstBadLine, firstBadLine);
    if (message.isEmpty())
        QVERIFY(r.warning.isEmpty());
    else
        QVERIFY2(r.warning.startsWith(message), qPrintable(r.warning));

    // What the archive holds: every sample, the last one the last row's.
    KZip zip(sr);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    QByteArray voltage;
    // Chunks are read from 1 up to the first number without an entry. A hole in the numbering
    // would end the loop early and then fail the size check below.
    for (int chunk = 1;; ++chunk) {
        const auto* e = zip.directory()->entry(QStringLiteral("analog-1-1-%1").arg(chunk));
        if (!e)
            break;
        voltage += static_cast<const KArchiveFile*>(e)->data();
    }
    QCOMPARE(qint64(voltage.size()), samples * 4);
    float last = 0;
    // The bytes are copied because their address need not be aligned for a float. The size check
    // above ensures that there are at least four, as each exported case expects two samples or
    // more.
    std::memcpy(&last, voltage.constData() + voltage.size() - 4, 4);
    QCOMPARE(last, lastVoltage);
}

void TestExport::chunksFollowEachOtherInNumberOrder()
{
    // More samples than one chunk: the channel's entries continue where
    // the previous one ended, and sigrok-cli counts them all.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    // At 100 Hz a sample lasts 10 ms, so this span gives kSamplesPerChunk + 10 periods and one
    // more sample than that: a full first chunk and 11 samples in the second. Three rows are
    // enough, since resampling repeats each one until the next.
    const qint64 last = (sigrokexport::kSamplesPerChunk + 10) * 10LL; // ms at 100 Hz
    QVERIFY(writeSession(csv, { row(0, 1.0f, 0.1f), row(last / 2, 2.0f, 0.2f), row(last, 3.0f, 0.3f) }));
    const QString sr = dir.filePath(QStringLiteral("s.sr"));
    const sigrokexport::Result r = sigrokexport::exportSession(csv, sr, 100);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.samples, qint64(sigrokexport::kSamplesPerChunk) + 11);
    KZip zip(sr);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    for (int c = 1; c <= 14; ++c) {
        const auto* one = static_cast<const KArchiveFile*>(zip.directory()->entry(QStringLiteral("analog-1-%1-1").arg(c)));
        const auto* two = static_cast<const KArchiveFile*>(zip.directory()->entry(QStringLiteral("analog-1-%1-2").arg(c)));
        // Checked before the sizes are read, so a channel without a second chunk fails the test
        // and does not crash it.
        QVERIFY(one && two);
        QCOMPARE(one->size(), qint64(sigrokexport::kSamplesPerChunk) * 4);
        QCOMPARE(two->size(), qint64(11) * 4);
    }
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    // The skip stands after the archive checks, so those run on a machine without sigrok-cli too.
    // Only the count by the outside program is left out there.
    if (sigrok.isEmpty())
        QSKIP("sigrok-cli is not installed (scripts/setup-deps.sh installs it)");
    QProcess show;
    show.start(sigrok, { QStringLiteral("-i"), sr, QStringLiteral("--show") });
    QVERIFY(show.waitForFinished(20000));
    const QByteArray shown = show.readAllStandardOutput();
    QVERIFY2(shown.contains("Analog sample count: " + QByteArray::number(r.samples)), shown.constData());
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"

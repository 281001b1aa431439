// The sigrok session export: resampling, the metadata, and the round trip
// through the real sigrok-cli (Debian's), not through a reader of ours.
#include "device/MeasurementChannels.h"
#include "recording/RowFormat.h"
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

using recordingtest::gap;
using recordingtest::row;

namespace {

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
};

void TestExport::resampleHoldsTheLastRowAndGapsAreNaN_data()
{
    QTest::addColumn<QVector<SessionRow>>("rows");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QVector<float>>("voltage"); // NaN written as -1 here

    const QVector<SessionRow> uneven { row(0, 1, 0), row(250, 2, 0), row(260, 3, 0), row(1000, 4, 0) };
    QTest::newRow("10 Hz over uneven rows") << uneven << 10 << QVector<float> { 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 4 };
    QTest::newRow("1 Hz") << uneven << 1 << QVector<float> { 1, 4 };
    QTest::newRow("row exactly on a sample")
        << QVector<SessionRow> { row(0, 1, 0), row(100, 2, 0), row(200, 3, 0) } << 10 << QVector<float> { 1, 2, 3 };
    QTest::newRow("gap until the next row") << QVector<SessionRow> { row(0, 1, 0), gap(150), row(420, 5, 0), row(500, 6, 0) }
                                            << 10 << QVector<float> { 1, 1, -1, -1, -1, 6 };
    QTest::newRow("one row") << QVector<SessionRow> { row(70, 9, 0) } << 10 << QVector<float> { 9 };
}

void TestExport::resampleHoldsTheLastRowAndGapsAreNaN()
{
    QFETCH(QVector<SessionRow>, rows);
    QFETCH(int, rate);
    QFETCH(QVector<float>, voltage);
    const sigrokexport::Channels channels = sigrokexport::resample(rows, rate);
    QVector<float> got = channels[0];
    for (float& v : got)
        if (std::isnan(v))
            v = -1;
    QCOMPARE(got, voltage);
    for (const auto& c : channels)
        QCOMPARE(c.size(), voltage.size());
}

void TestExport::metadataNamesEveryChannelAfterTheCount()
{
    const QByteArray m = sigrokexport::metadataText(10);
    QVERIFY(m.startsWith("[global]\nsigrok version=0.5.2\n\n[device 1]\nsamplerate=10 Hz\ntotal analog=14\n"));
    int last = m.indexOf("total analog=");
    for (const measurement::Channel& c : measurement::kChannels) {
        const QByteArray key = "\nanalog" + QByteArray::number(c.index + 1) + "=" + measurement::columnName(c).toLatin1() + "\n";
        const int at = m.indexOf(key);
        QVERIFY2(at > last, key.constData());
        last = at;
    }
    QVERIFY(!m.contains("total probes"));
    QVERIFY(!m.contains("unitsize"));
}

void TestExport::archiveHoldsTheFormatEntries()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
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
    QStringList entries = root->entries();
    entries.sort();
    expected.sort();
    QCOMPARE(entries, expected);
    QCOMPARE(static_cast<const KArchiveFile*>(root->entry(QStringLiteral("version")))->data(), QByteArray("2"));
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
    for (int k = 0; k < 30; ++k) {
        SessionRow r = row(k * 100, 5.0f + k * 0.0123457f, 0.987654f - k * 0.01f, k * 0.0277778f);
        for (int c = 4; c < 14; ++c)
            r.values[c] = static_cast<float>(c) * 1.1f + k;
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
            if (k == 20) {
                QVERIFY2(std::isnan(got), qPrintable(QStringLiteral("sample %1 channel %2").arg(k).arg(c)));
                continue;
            }
            // sigrok-cli prints 6 significant digits: equal to that.
            const double want = rows[k].values[static_cast<std::size_t>(c)];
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
    QVERIFY(!sigrokexport::exportSession(csv, dir.filePath(QStringLiteral("a.sr")), 0).error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.sr"))));
    const sigrokexport::Result missing
        = sigrokexport::exportSession(dir.filePath(QStringLiteral("none.csv")), dir.filePath(QStringLiteral("b.sr")), 10);
    QVERIFY(missing.error.startsWith(QStringLiteral("Cannot read session file")));
    QFile notSession(dir.filePath(QStringLiteral("other.csv")));
    QVERIFY(notSession.open(QIODevice::WriteOnly));
    notSession.write("index,time_sec,voltage,current\r\n0,0,1,0.5\r\n");
    notSession.close();
    QVERIFY(sigrokexport::exportSession(notSession.fileName(), dir.filePath(QStringLiteral("c.sr")), 10)
                .error.startsWith(QStringLiteral("Not a session file")));
    const sigrokexport::Result unwritable
        = sigrokexport::exportSession(csv, dir.filePath(QStringLiteral("no/such/folder/d.sr")), 10);
    QVERIFY(unwritable.error.startsWith(QStringLiteral("Cannot write")));
}

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"

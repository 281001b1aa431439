// The report of a recording: the PDF read back by the real pdftotext and
// pdffonts (poppler), the PNG's pixels where the layout puts the plots, the
// chart's columns, and the logger's --report from the outside (exit codes,
// messages, the files it leaves).
#include "app/Resources.h"
#include "recording/LoggerOptions.h"
#include "recording/RecordingReport.h"
#include "recording/ReportChart.h"
#include "recording/ReportData.h"
#include "recording/ReportFont.h"
#include "recording/RowFormat.h"
#include "recording/SessionReport.h"
#include "tests/common/TestEnv.h"
#include "tests/common/TmpfsMount.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using recordingtest::gap;
using recordingtest::row;

namespace {

// Builds one synthetic recording with two known charges, has reports written from it, and checks
// them against numbers worked out independently of the report code. initTestCase writes the
// recording and runs the same rows through ChargeSessionTracker; the other tests share that file
// and those summaries, so it has to succeed first. Reports are made in three ways: by a direct
// report::write call, through RecordingReport, and by starting the logger as a separate process.
// The column, range and file name tests work on plain values and need no recording. In a request,
// session 0 stands for the whole recording and a higher number for one charge.
const rowformat::FileHeader kTester { QStringLiteral("APQ-SIM-000418"), QStringLiteral("1-4.2"),
                                      QStringLiteral("Ampliq Simulated Tester") };

// 10 rows a second: idle 20 s, a first charge of 2 A at 5.1 V for 600 s,
// idle, the tester away from 660 s to 700 s, a second charge of 1.5 A at
// 9 V for 300 s, idle to the end (1029.9 s).
QVector<SessionRow> twoCharges()
{
    // The loop runs t in milliseconds from 0 to 1029900. The first charge covers 20000 to 619900,
    // which is 6000 rows, and the second 700000 to 999900, which is 3000 rows. The tests below
    // hard-code these times, so a change here also changes expected durations, charges and pixel
    // positions.
    QVector<SessionRow> rows;
    for (qint64 t = 0; t < 1030000; t += 100) {
        // Both bounds are strict: 660000 passes on to become the gap row, and 700000 is the first
        // row after it, already part of the second charge.
        if (t > 660000 && t < 700000)
            continue;
        if (t == 660000) {
            rows << gap(t);
            continue;
        }
        float v = 5.0f;
        float i = 0.0f;
        if (t >= 20000 && t < 620000) {
            v = 5.1f;
            i = 2.0f;
        } else if (t >= 700000 && t < 1000000) {
            v = 9.0f;
            i = 1.5f;
        }
        rows << row(t, v, i);
    }
    return rows;
}

bool writeRecording(const QString& path, const QVector<SessionRow>& rows, const rowformat::FileHeader& header = kTester)
{
    // Goes through the program's own CSV writer, so the test file follows whatever format the
    // reader is built for. The file is put together in memory and written at once; the caller has
    // to check the result.
    QByteArray out = rowformat::fileStart(rowformat::Format::Csv, header);
    for (const SessionRow& r : rows)
        rowformat::appendCsv(out, r);
    return writeTestFile(path, out);
}

// The charge sessions as the recorder's tracker finds them in the rows.
QVector<ChargeSummary> trackerSessions(const QVector<SessionRow>& rows)
{
    ChargeSessionTracker tracker;
    QVector<ChargeSummary> found;
    for (const SessionRow& r : rows) {
        if (const auto s = tracker.addRow(r))
            found << *s;
    }
    // The rows may end while a session is still open, in which case no addRow call has returned
    // it; finish() is asked once after the last row.
    if (const auto s = tracker.finish())
        found << *s;
    return found;
}

QString pdfText(const QString& pdf)
{
    // The final "-" sends the text to standard output. A failure is returned as text and not
    // reported here: a caller's check for an expected string then fails and prints the reason. A
    // check that some string is absent would pass on such text, so look for an expected one first.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sum of the differences in red, green and blue, from 0 for equal colours to 765 for black against
// white; alpha is left out.
int colourDistance(QRgb a, const QColor& b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// Pixels of rect (clipped to the image) within a small distance of colour.
int pixelsOf(const QImage& image, const QRect& rect, const QColor& colour)
{
    // QRect's right() and bottom() are the last pixels inside, hence the <= in both loops. A
    // rectangle wholly outside the image counts 0. The limit of 40 lets slightly blended edge
    // pixels count: 13 off in each channel gives 39 and counts, 14 off gives 42 and does not.
    int n = 0;
    const QRect r = rect & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += colourDistance(image.pixel(x, y), colour) < 40 ? 1 : 0;
    }
    return n;
}

QString loggerExecutable()
{
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    return QStringLiteral(AMPLIQ_LOGGER_EXE);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs a test once for each row of the
// matching _data slot. If initTestCase fails or skips, none of the other tests run.
class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfReadsBack_data();
    void pdfReadsBack();
    void pngShowsTheCurves_data();
    void pngShowsTheCurves();
    void columnsKeepLowHighAndGaps_data();
    void columnsKeepLowHighAndGaps();
    void valueRangeReads_data();
    void valueRangeReads();
    void fileNames();
    void qmlFaceWritesBothFiles_data();
    void qmlFaceWritesBothFiles();
    void fullDiskKeepsTheOldReport();
    void commandLine_data();
    void commandLine();
    void commandLineLanguage_data();
    void commandLineLanguage();

private:
    // Lives as long as the test object, so files written here by one test are still there for the
    // next; tests that need an empty folder make their own.
    QTemporaryDir m_dir;
    QString m_recording;
    // Found from the rows in memory, not read back from the file, so it can serve as the reference
    // for what a report says.
    QVector<ChargeSummary> m_sessions;
};

void TestReport::initTestCase()
{
    initAmpliqResources();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: bash scripts/setup-deps.sh");
    // The steps below write into this folder, so a folder that could not be created stops the
    // whole run here.
    QVERIFY(m_dir.isValid());
    m_recording = m_dir.filePath(QStringLiteral("session_20261218_182923.csv"));
    const QVector<SessionRow> rows = twoCharges();
    QVERIFY(writeRecording(m_recording, rows));
    m_sessions = trackerSessions(rows);
    // The reference itself: two charges of 2 A for 600 s and 1.5 A for 300 s.
    QCOMPARE(m_sessions.size(), 2);
    // One mAh is 3.6 ampere-seconds: 2 A for 600 s is 1200 / 3.6 = 333.3 mAh, and 1.5 A for 300 s
    // is 125 mAh. A row of 0.1 s at 2 A is worth about 0.06 mAh, so the tolerance of 2 mAh
    // forgives a few rows at a session's edges but not a wrong unit.
    QVERIFY(std::abs(m_sessions[0].chargeMah - 2.0 * 600 / 3.6) < 2.0);
    QVERIFY(std::abs(m_sessions[1].chargeMah - 1.5 * 300 / 3.6) < 2.0);
}

void TestReport::pdfReadsBack_data()
{
    // The duration tells the cases apart. The whole recording lasts 1029.9 s, which is 17 min 9.9
    // s and is expected as 00:17:09, the fraction dropped and not rounded up. The second charge
    // lasts 300 s, expected as 00:05:00.
    QTest::addColumn<int>("session");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QStringList>("texts");
    // Whole recording: its span from the first row to the last.
    QTest::newRow("recording zh") << 0 << false << "00:17:09"
                                  << QStringList { "充电报告", "整个记录", "测试仪", "时长", "电量", "能量", "充电会话" };
    QTest::newRow("recording en") << 0 << true << "00:17:09"
                                  << QStringList { "Charge report", "Whole recording", "Tester",        "Duration",
                                                   "Charge",        "Energy",          "Sessions found" };
    QTest::newRow("session 2 zh") << 2 << false << "00:05:00" << QStringList { "充电报告", "第 2 个充电会话" };
    QTest::newRow("session 2 en") << 2 << true << "00:05:00" << QStringList { "Charge session 2 of 2" };
}

void TestReport::pdfReadsBack()
{
    QFETCH(int, session);
    QFETCH(bool, english);
    QFETCH(QString, duration);
    QFETCH(QStringList, texts);
    report::Request request;
    request.source = m_recording;
    request.session = session;
    request.language = english ? report::Language::English : report::Language::Chinese;
    // Session and language are both part of the name, as in 2_en.pdf, so the rows sharing m_dir
    // never read each other's output.
    request.pdfPath = m_dir.filePath(QStringLiteral("%1_%2.pdf").arg(session).arg(english ? "en" : "zh"));
    const report::Result r = report::write(request);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.pngPath, report::pngPathFor(request.pdfPath));
    QVERIFY(QFileInfo::exists(r.pngPath));

    // The summary's numbers as the recorder's summary shows them: the
    // tracker's mAh with 3 decimals, Wh with 4, the duration as hh:mm:ss.
    double mah = 0;
    double wh = 0;
    for (const ChargeSummary& s : qAsConst(m_sessions)) {
        // For the whole recording both sessions add up, about 333.3 + 125 = 458.3 mAh and 1.7 +
        // 1.125 = 2.825 Wh. The idle rows carry 0 A, so they add nothing that this sum would lack.
        if (session == 0 || s.index == session) {
            mah += s.chargeMah;
            wh += s.energyWh;
        }
    }
    const QString text = pdfText(request.pdfPath);
    // Also expects the tester's identity from the file's header and the recording's bare file
    // name, without its folder.
    texts << QString::number(mah, 'f', 3) + QStringLiteral(" mAh") << QString::number(wh, 'f', 4) + QStringLiteral(" Wh")
          << duration << kTester.device << kTester.product << kTester.port << QFileInfo(m_recording).fileName();
    for (const QString& t : qAsConst(texts))
        QVERIFY2(text.contains(t), qPrintable(QStringLiteral("\"%1\" not in the PDF's text:\n%2").arg(t, text)));
    // The other language's title is not there.
    QVERIFY(!text.contains(english ? QStringLiteral("充电报告") : QStringLiteral("Charge report")));

    // One font, embedded: the program's own subset under the report's
    // family, whatever the machine has installed; a reader without CJK
    // fonts shows the same glyphs.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), { request.pdfPath });
    QVERIFY(fonts.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two heading lines and then one line per font, so three lines mean at least
    // one font; the loop starts after the heading.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('\n'))));
    for (const QString& line : lines.mid(2)) {
        // name type encoding emb sub uni object ID
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counted from the end because a type such as "CID TrueType" is two words and shifts
        // everything after it. The object ID takes the last two fields, before it stand uni, sub
        // and emb, so emb is at size - 5: in a line of 9 fields that is field 4.
        QVERIFY2(f.size() >= 7 && f.at(f.size() - 5) == QLatin1String("yes"), qPrintable(line));
        // Font names in a PDF carry no spaces, so they are taken out of the family's name before
        // comparing.
        QVERIFY2(line.startsWith(reportfont::family().remove(QLatin1Char(' '))), qPrintable(line));
    }
}

void TestReport::pngShowsTheCurves_data()
{
    QTest::addColumn<int>("session");
    QTest::newRow("recording") << 0;
    QTest::newRow("session 1") << 1;
}

void TestReport::pngShowsTheCurves()
{
    QFETCH(int, session);
    report::Request request;
    request.source = m_recording;
    request.session = session;
    request.pdfPath = m_dir.filePath(QStringLiteral("png_%1.pdf").arg(session));
    const report::Result r = report::write(request);
    QVERIFY2(r.ok, qPrintable(r.error));
    const QImage image(r.pngPath);
    // The page has the same size for a whole recording and for a single session.
    QCOMPARE(image.size(), QSize(report::Layout::kWidth, report::Layout::kHeight));

    const report::Layout l = report::Layout::page();
    const QRectF plots[] = { l.voltagePlot, l.currentPlot, l.powerPlot };
    const QColor colours[] = { report::voltageColour(), report::currentColour(), report::powerColour() };
    for (int i = 0; i < 3; ++i) {
        // toAlignedRect grows the plot outwards to whole pixels; taking 2 pixels off each side
        // keeps the plot's border out of the count.
        const QRect inside = plots[i].toAlignedRect().adjusted(2, 2, -2, -2);
        // A curve across the whole width leaves at least a pixel a column.
        const int own = pixelsOf(image, inside, colours[i]);
        // The total is compared, not each column by itself: in the whole recording the 40 s gap
        // leaves about 4% of the width without a curve, and the curve's thickness elsewhere makes
        // up for it.
        QVERIFY2(own >= inside.width(), qPrintable(QStringLiteral("plot %1: %2 pixels of its colour").arg(i).arg(own)));
        // ... and none of the other two curves' colours.
        for (int j = 0; j < 3; ++j) {
            // This depends on the three colours lying further apart than the tolerance in
            // pixelsOf. Choosing two similar curve colours would fail here even with a correct
            // drawing.
            if (j != i)
                QCOMPARE(pixelsOf(image, inside, colours[j]), 0);
        }
    }
    // Outside the plots the page is bare: the left margin and the room
    // between the strips.
    const QRect margin(0, 0, 40, image.height());
    // Each pixel has to match, so anything drawn in the leftmost 40 pixels, at any height, fails.
    QCOMPARE(pixelsOf(image, margin, report::background()), margin.width() * margin.height());
    // Leaves 2 pixels free below the voltage plot and 2 above the current plot, which is why 4
    // comes off the height.
    const QRect between = QRectF(l.voltagePlot.left(), l.voltagePlot.bottom() + 2, l.voltagePlot.width(),
                                 l.currentPlot.top() - l.voltagePlot.bottom() - 4)
                              .toAlignedRect();
    QCOMPARE(pixelsOf(image, between, report::background()), between.width() * between.height());

    if (session == 0) {
        // The tester was away from 660 s to 700 s of 1029.9 s: no curve there.
        const QRectF v = l.voltagePlot;
        // Maps time to a position linearly over the plot's width. 662 s and 698 s lie 2 s inside
        // the gap at either end, so the width of the line where the curve stops and starts again
        // does not count as a curve in the gap.
        const double x0 = v.left() + 662.0 / 1029.9 * v.width();
        const double x1 = v.left() + 698.0 / 1029.9 * v.width();
        // Rounding the left edge up and the right edge down keeps the strip within those 2 s
        // limits.
        const QRect away(qCeil(x0), qRound(v.top()) + 2, qFloor(x1) - qCeil(x0), qRound(v.height()) - 4);
        QCOMPARE(pixelsOf(image, away, report::voltageColour()), 0);
        // ... while the same width before it holds the curve.
        QVERIFY(pixelsOf(image, away.translated(-away.width() * 2, 0), report::voltageColour()) >= away.width());
    }
}

void TestReport::columnsKeepLowHighAndGaps_data()
{
    // A start at row 0 is the beginning of the data and yields no break.
    QTest::addColumn<QVector<float>>("values"); // one row every 0.1 s from 0
    QTest::addColumn<QVector<int>>("starts");   // the rows that begin a stretch after a gap
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected"); // per column: low..high, "-" unused, "|" a break before it
    QTest::newRow("one row a column") << QVector<float> { 1, 2, 3, 4 } << QVector<int> { 0 } << 4 << "1..1 2..2 3..3 4..4";
    // The span is 0.799 s over 2 columns, so rows at 0 to 0.3 s go to the first (1, 5, 2, 7,
    // giving 1..7) and rows at 0.4 to 0.7 s to the second (3, 0, 9, 4, giving 0..9).
    QTest::newRow("many rows a column") << QVector<float> { 1, 5, 2, 7, 3, 0, 9, 4 } << QVector<int> { 0 } << 2 << "1..7 0..9";
    // The columns are about 0.05 s wide, so the row at 0.1 s falls into the third; columns without
    // a row stay unused and are not filled from their neighbours.
    QTest::newRow("fewer rows than columns") << QVector<float> { 1, 2 } << QVector<int> { 0 } << 4 << "1..1 - 2..2 -";
    // Row 2, at 0.2 s, begins a stretch and is also the first row of the second column, so the
    // break goes before that column.
    QTest::newRow("gap between columns") << QVector<float> { 1, 2, 3, 4, 5, 6 } << QVector<int> { 0, 2 } << 3
                                         << "1..2 |3..4 5..6";
    // Too small to see at this width: the columns join.
    QTest::newRow("gap inside a column") << QVector<float> { 1, 2, 3, 4, 5, 6 } << QVector<int> { 0, 1 } << 2 << "1..3 4..6";
    QTest::newRow("several gaps") << QVector<float> { 1, 2, 3, 4 } << QVector<int> { 0, 1, 2, 3 } << 4
                                  << "1..1 |2..2 |3..3 |4..4";
}

void TestReport::columnsKeepLowHighAndGaps()
{
    QFETCH(QVector<float>, values);
    QFETCH(QVector<int>, starts);
    QFETCH(int, width);
    QFETCH(QString, expected);
    std::vector<double> t;
    std::vector<float> v;
    for (int i = 0; i < values.size(); ++i) {
        t.push_back(i * 0.1);
        v.push_back(values[i]);
    }
    // The series passed to columns() holds pointers to t, v and this vector, so all three have to
    // outlive the call.
    const std::vector<int> stretchStarts(starts.begin(), starts.end());
    // The span ends a step past the last row, so each column takes the
    // same number of rows.
    const std::vector<reportchart::Column> cols
        = reportchart::columns({ &t, &v, &stretchStarts, QString(), QColor() }, 0, values.size() * 0.1 - 0.001, width);
    QStringList got;
    for (const reportchart::Column& c : cols) {
        // Writes a column in the notation of the expected string, so one comparison covers use,
        // breaks and values together.
        got << (!c.used ? QStringLiteral("-")
                        : (c.breakBefore ? QStringLiteral("|") : QString()) + QStringLiteral("%1..%2").arg(c.low).arg(c.high));
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestReport::valueRangeReads_data()
{
    QTest::addColumn<double>("low"); // of the values
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("fromAtMost"); // the strip's range holds [fromAtMost, toAtLeast]
    QTest::addColumn<double>("toAtLeast");
    // The upper limit on the span keeps the first two checks honest: a huge range would hold any
    // values and still draw them as a flat line.
    QTest::addColumn<double>("spanAtMost");
    // A charge from nothing starts the axis at zero.
    QTest::newRow("from zero") << 0.0 << 2.0 << 0.0 << 2.0 << 2.5;
    // With at most 1.0 for the span, the axis cannot begin at zero; otherwise a change from 4.9 to
    // 5.2 would hardly show.
    QTest::newRow("mostly above half") << 4.9 << 5.2 << 4.9 << 5.2 << 1.0;
    // Noise on a steady 9 V is a thin line, not a full strip: a tenth of the value at least.
    QTest::newRow("steady with noise") << 8.98 << 9.02 << 8.55 << 9.45 << 1.1;
    // Equal values at zero still need a range of some height, at least up to 0.5 here, or there
    // would be nothing to scale by.
    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << 0.5 << 1.5;
    QTest::newRow("negative") << -1.0 << -0.9 << -1.0 << -0.9 << 0.5;
}

void TestReport::valueRangeReads()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, fromAtMost);
    QFETCH(double, toAtLeast);
    QFETCH(double, spanAtMost);
    // Only the outer two columns are filled, with the low and the high value; the middle one stays
    // as constructed and must not disturb the range.
    std::vector<reportchart::Column> cols(3);
    cols[0] = { true, false, float(low), float(low), float(low), float(low) };
    cols[2] = { true, false, float(high), float(high), float(high), float(high) };
    double from = 0;
    double to = 0;
    reportchart::valueRange(cols, &from, &to);
    // The values went through float, which puts 5.2 about 2e-7 below its double; the allowance of
    // 1e-6 absorbs that.
    QVERIFY2(from <= fromAtMost + 1e-6 && to >= toAtLeast - 1e-6 && to - from <= spanAtMost,
             qPrintable(QStringLiteral("%1 .. %2").arg(from).arg(to)));
}

void TestReport::fileNames()
{
    // The default the page offers: beside the recording.
    QCOMPARE(report::defaultPdfPath(QStringLiteral("/data/Sessions/session_20261218_182923.csv"), 0),
             QStringLiteral("/data/Sessions/session_20261218_182923_report.pdf"));
    QCOMPARE(report::defaultPdfPath(QStringLiteral("/data/Sessions/session_20261218_182923.csv"), 3),
             QStringLiteral("/data/Sessions/session_20261218_182923_session3_report.pdf"));
    QCOMPARE(report::pngPathFor(QStringLiteral("/x/r.pdf")), QStringLiteral("/x/r.png"));
    // The suffix is replaced whatever its case, and a path without one gets .png appended. These
    // are operations on the text alone; none of the paths has to exist.
    QCOMPARE(report::pngPathFor(QStringLiteral("/x/r.PDF")), QStringLiteral("/x/r.png"));
    QCOMPARE(report::pngPathFor(QStringLiteral("/x/r")), QStringLiteral("/x/r.png"));
}

void TestReport::qmlFaceWritesBothFiles_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::newRow("path, Chinese") << false << 0 << "充电报告";
    QTest::newRow("file URL, English") << true << 1 << "Charge report";
}

void TestReport::qmlFaceWritesBothFiles()
{
    QFETCH(bool, asUrl);
    QFETCH(int, language);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chosen.pdf"));
    RecordingReport face;
    QCOMPARE(RecordingReport::defaultFileName(m_recording, 0), QStringLiteral("session_20261218_182923_report.pdf"));
    QCOMPARE(RecordingReport::defaultPath(m_recording, 2),
             m_dir.filePath(QStringLiteral("session_20261218_182923_session2_report.pdf")));
    QVERIFY(!face.save(m_recording, 0, QStringLiteral("http://127.0.0.1/r.pdf"), language)); // no local file
    // A refused destination must not leave the object busy, or the real save below would be turned
    // down as a second one.
    QVERIFY(!face.busy());

    // The spies are set up after the refused call, so they count only what the accepted saves
    // emit.
    QSignalSpy busy(&face, &RecordingReport::busyChanged);
    QSignalSpy finished(&face, &RecordingReport::finished);
    const QString destination = asUrl ? QUrl::fromLocalFile(pdf).toString() : pdf;
    QCOMPARE(RecordingReport::pngPathFor(destination), dir.filePath(QStringLiteral("chosen.png")));
    QVERIFY(face.save(m_recording, 0, destination, language));
    QVERIFY(face.busy());
    QVERIFY(!face.save(m_recording, 0, destination, language)); // one at a time
    // wait() runs the event loop, through which the result of the save arrives; save() itself
    // returns before the report is done.
    QVERIFY(finished.wait(60000));
    QVERIFY(!face.busy());
    // Two changes: to busy when the save began and back when it ended.
    QCOMPARE(busy.count(), 2);
    // takeFirst() also empties the spy, so first() further down is the failed save's signal and
    // not this one. The arguments are success, PDF path, PNG path and error text.
    const QList<QVariant> args = finished.takeFirst();
    QVERIFY2(args.at(0).toBool(), qPrintable(args.at(3).toString()));
    // The signal carries a plain local path even when the destination was given as a file URL.
    QCOMPARE(args.at(1).toString(), pdf);
    QCOMPARE(args.at(2).toString(), dir.filePath(QStringLiteral("chosen.png")));
    QVERIFY(pdfText(pdf).contains(title));
    QVERIFY(!QImage(dir.filePath(QStringLiteral("chosen.png"))).isNull());

    // A failure comes the same way, with the reason.
    QVERIFY(face.save(dir.filePath(QStringLiteral("none.csv")), 0, pdf, language));
    QVERIFY(finished.wait(60000));
    QVERIFY(!finished.first().at(0).toBool());
    QVERIFY(finished.first().at(3).toString().contains(QStringLiteral("none.csv")));
}

void TestReport::fullDiskKeepsTheOldReport()
{
    const QString folder = m_dir.filePath(QStringLiteral("small"));
    TmpfsMount disk(folder, 16);
    // Mounting may not be possible on this machine; the test then skips and tells why, as an
    // ordinary folder would not run out of space.
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.reason()));
    const QString pdf = folder + QStringLiteral("/r.pdf");
    // The old report is small enough to fit, so the failure comes from the new report and not from
    // this preparation.
    QVERIFY(writeTestFile(pdf, "the report of yesterday"));
    report::Request request;
    request.source = m_recording;
    request.pdfPath = pdf;
    const report::Result r = report::write(request);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(QStringLiteral("Cannot write ") + pdf), qPrintable(r.error));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Byte for byte the old content: a writer that opened r.pdf and emptied it before running out
    // of space would fail here.
    QCOMPARE(f.readAll(), QByteArray("the report of yesterday"));
    // No temporary file left behind, no PNG of a report that failed.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("r.pdf") });
}

void TestReport::commandLine_data()
{
    QTest::addColumn<QStringList>("args"); // {dir} is the test's folder, {rec} the recording
    // 0 stands for a report written, 1 for a command line that cannot be used, and 3 for a
    // recording that cannot be reported on or an output that cannot be written.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // in standard error
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << QStringList { "--report", "{dir}/cli.pdf", "{rec}" } << 0
                             << "Wrote {dir}/cli.pdf and {dir}/cli.png" << true;
    QTest::newRow("one session") << QStringList { "--report", "{dir}/cli.pdf", "--charge-session", "2", "{rec}" } << 0
                                 << "Wrote {dir}/cli.pdf" << true;
    // An empty message is stricter than the others: standard error has to be completely empty, not
    // just contain the text.
    QTest::newRow("quiet") << QStringList { "--quiet", "--report", "{dir}/cli.pdf", "{rec}" } << 0 << "" << true;
    QTest::newRow("missing file") << QStringList { "--report", "{dir}/cli.pdf", "{dir}/nothing.csv" } << 3 << "{dir}/nothing.csv"
                                  << false;
    QTest::newRow("not a recording") << QStringList { "--report", "{dir}/cli.pdf", "{dir}/notes.txt" } << 3 << "{dir}/notes.txt"
                                     << false;
    QTest::newRow("no rows") << QStringList { "--report", "{dir}/cli.pdf", "{dir}/empty.csv" } << 3
                             << "{dir}/empty.csv holds no rows: there is nothing to report." << false;
    // The recording holds two charges, so 3 is the first number past the end.
    QTest::newRow("no such session") << QStringList { "--report", "{dir}/cli.pdf", "--charge-session", "3", "{rec}" } << 3
                                     << "{rec} has no charge session 3 (it has 2)." << false;
    // notes.txt is an ordinary file, so no file can be created below it, whatever rights the user
    // running the test has.
    QTest::newRow("unwritable output") << QStringList { "--report", "{dir}/notes.txt/cli.pdf", "{rec}" } << 3
                                       << "Cannot write {dir}/notes.txt/cli.pdf" << false;
    QTest::newRow("no recording named") << QStringList { "--report", "{dir}/cli.pdf" } << 1
                                        << "--report needs exactly one session file to report on." << false;
    QTest::newRow("bad language") << QStringList { "--report", "{dir}/cli.pdf", "--lang", "de", "{rec}" } << 1
                                  << "--lang must be zh or en, not de." << false;
}

void TestReport::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, written);
    // A new folder for each row: a cli.pdf found at the end can only come from this run of the
    // logger.
    QTemporaryDir dir;
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("notes.txt")), "shopping list\nmilk\n"));
    // A valid heading with nothing after it, which separates a recording without rows from a file
    // that is no recording.
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("empty.csv")), rowformat::csvHeader()));
    // Takes its string by value, so the row's text stays as it is; the same placeholders work in
    // arguments and in expected messages.
    auto fill
        = [&](QString s) { return s.replace(QStringLiteral("{dir}"), dir.path()).replace(QStringLiteral("{rec}"), m_recording); };
    for (QString& a : args)
        a = fill(a);
    QProcess logger;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the logger to a home without settings, so the outcome does not depend on the user's
    // own.
    env.insert(QStringLiteral("HOME"), dir.path());
    logger.setProcessEnvironment(env);
    logger.start(loggerExecutable(), args);
    QVERIFY(logger.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(logger.readAllStandardError());
    // Checked before the exit code, which means something only if the process ended normally and
    // did not crash.
    QCOMPARE(logger.exitStatus(), QProcess::NormalExit);
    QVERIFY2(logger.exitCode() == exitCode, qPrintable(err));
    if (message.isEmpty())
        QCOMPARE(err, QString());
    else
        QVERIFY2(err.contains(fill(message)), qPrintable(err));
    const QString pdf = dir.filePath(QStringLiteral("cli.pdf"));
    // A failed run must leave neither file, and a successful one both.
    QCOMPARE(QFileInfo::exists(pdf), written);
    QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("cli.png"))), written);
    if (written) {
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        QCOMPARE(QImage(dir.filePath(QStringLiteral("cli.png"))).width(), report::Layout::kWidth);
    }
}

void TestReport::commandLineLanguage_data()
{
    QTest::addColumn<QStringList>("extra");
    // In the stored setting 0 is Chinese and 1 English. The two rows with --lang store the
    // opposite language, so they pass only if the option wins over the setting.
    QTest::addColumn<int>("stored"); // the program's setting; -1: no settings file
    QTest::addColumn<QString>("title");
    QTest::newRow("default") << QStringList() << -1 << "充电报告";
    QTest::newRow("program set to English") << QStringList() << 1 << "Charge report";
    QTest::newRow("program set to Chinese") << QStringList() << 0 << "充电报告";
    QTest::newRow("asked for English") << QStringList { "--lang", "en" } << 0 << "Charge report";
    QTest::newRow("asked for Chinese") << QStringList { "--lang", "zh" } << 1 << "充电报告";
}

void TestReport::commandLineLanguage()
{
    QFETCH(QStringList, extra);
    QFETCH(int, stored);
    QFETCH(QString, title);
    QTemporaryDir home;
    const QString docs = home.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(docs));
    if (stored >= 0) {
        QSettings ini(docs + QStringLiteral("/Ampliq/Ampliq.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("system/language"), stored);
        // Forces the file onto the disk now, as the logger reads it from another process; the
        // status then shows whether that worked.
        ini.sync();
        QCOMPARE(ini.status(), QSettings::NoError);
    }
    // The logger's own reading of the setting, and the program's file as
    // the logger finds it from the outside.
    logger::Options options;
    options.language = extra.isEmpty()                       ? logger::Options::Language::Stored
                       : extra.last() == QLatin1String("en") ? logger::Options::Language::English
                                                             : logger::Options::Language::Chinese;
    // Checks the decision inside this process first, so a failure here points to the reading of
    // the setting and a later one to the way the logger finds the file.
    QCOMPARE(logger::reportInEnglish(options, docs), title == QLatin1String("Charge report"));

    QProcess logger;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // On Linux Qt looks in this folder for user-dirs.dirs, which can move the documents folder
    // elsewhere. Without the variable the lookup follows HOME, where the test has put its
    // Documents.
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    logger.setProcessEnvironment(env);
    const QString pdf = home.filePath(QStringLiteral("r.pdf"));
    // The language option, if there is one, stands between the report's path and the recording,
    // which comes last.
    logger.start(loggerExecutable(), QStringList { QStringLiteral("--report"), pdf } + extra + QStringList { m_recording });
    QVERIFY(logger.waitForFinished(120000));
    QVERIFY2(logger.exitCode() == 0, logger.readAllStandardError().constData());
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(title), qPrintable(text));
}

int main(int argc, char** argv)
{
    // Comes before the application object and the tests, so neither can look up a user folder
    // earlier.
    isolateUserFolders();
    // Drawing text and loading fonts need a QGuiApplication; a QCoreApplication is not enough. It
    // is declared before the test object and therefore outlives it.
    QGuiApplication app(argc, argv);
    TestReport tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_report.moc"

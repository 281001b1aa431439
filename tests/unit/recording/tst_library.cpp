// The recordings of a Sessions folder as the recordings page gets them:
// what a scan finds in each file, the notes beside them, what a delete
// removes (and refuses), and the exports read back with the project's
// reader and with the real sigrok-cli.
#include "recording/ChargeSessions.h"
#include "recording/MeasurementRecorder.h"
#include "recording/RecordingExport.h"
#include "recording/RecordingLibrary.h"
#include "recording/RecordingScan.h"
#include "recording/RowFormat.h"
#include "recording/SessionReader.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

using recordingtest::gap;
using recordingtest::row;

namespace {

constexpr qint64 kWall0 = 1797618563000; // the helpers' wall time of elapsed 0

// A recording of `seconds` at 10 rows a second with current i, a gap of
// gapMs after half of it when gapMs > 0, started at wall time wall0.
QVector<SessionRow> profile(int seconds, float i, qint64 gapMs = 0, qint64 wall0 = kWall0)
{
    QVector<SessionRow> rows;
    qint64 t = 0;
    for (int k = 0; k < seconds * 10; ++k) {
        // With seconds 30 and gapMs 3000 the gap row lands at 15000 ms and the next measurement at
        // 18000. The 300th measurement is then at 32900 instead of 29900. The gap row is extra, so
        // the vector holds 301 entries.
        if (gapMs > 0 && k == seconds * 5) {
            rows.append(gap(t));
            t += gapMs;
        }
        // Amperes times milliseconds over 3600 gives mAh: 1 A for 3600 ms makes 1. As t also runs
        // over the gap, the charge jumps there as if the current had gone on: 1.5 A over 3000 ms
        // adds 1.25.
        SessionRow r = row(t, 5.0f, i, float(i * t / 3600.0));
        r.wallMs = wall0 + t;
        rows.append(r);
        t += 100;
    }
    // Runs over the finished vector so that the gap row, which the loop above appends without a
    // wall time of its own, follows the same clock as the measurements.
    for (SessionRow& r : rows)
        r.wallMs = wall0 + r.elapsedMs;
    return rows;
}

// Writes the file through the project's own row formatter, so what a test reads back went through
// the same text form as the rowformat code gives. False when the file can't be opened or takes
// fewer bytes than given.
bool writeRows(const QString& path, const QVector<SessionRow>& rows, rowformat::Format format = rowformat::Format::Csv)
{
    QByteArray out = rowformat::fileStart(format);
    for (const SessionRow& r : rows)
        rowformat::append(out, r, format);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

// For files whose exact bytes matter, such as side files, broken recordings and edited copies. An
// existing file is replaced, and f closes it on return.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A file that can't be opened comes back as an empty array, the same as an empty file, so
// existence is checked apart from this where it matters.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sessions a fresh tracker finds in the rows, as the recorder would.
QVector<ChargeSummary> trackerSessions(const QVector<SessionRow>& rows)
{
    QVector<ChargeSummary> found;
    ChargeSessionTracker tracker;
    // Each tracker call may or may not hand back a completed session, so every result goes through
    // here and the empty ones are dropped.
    const auto keep = [&found](const std::optional<ChargeSummary>& s) {
        if (s)
            found.append(*s);
    };
    // A row without values, such as the gap row, is told to the tracker as a disconnection at its
    // elapsed time, not as a measurement of zero.
    for (const SessionRow& r : rows)
        keep(r.hasValues() ? tracker.addRow(r) : tracker.disconnected(r.elapsedMs));
    // The tracker's clock is brought to the last row before finish() takes what is still open. The
    // rows must not be empty, as last() needs an element.
    keep(tracker.tick(rows.last().elapsedMs));
    keep(tracker.finish());
    return found;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the content.
// An entry without a name would show as an empty string.
QStringList names(const QVariantList& recordings)
{
    QStringList list;
    for (const QVariant& r : recordings)
        list.append(r.toMap().value(QStringLiteral("name")).toString());
    return list;
}

// Runs one refresh to its end. The wait only sees signals emitted after it begins, so the scan
// must already be marked as running when refresh() returns; the next change is then its end. False
// if no scan starts or it takes more than 20 s.
bool scanned(RecordingLibrary& library)
{
    QSignalSpy done(&library, &RecordingLibrary::scanningChanged);
    library.refresh();
    return library.scanning() && done.wait(20000) && !library.scanning();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and the
// test of the same name then runs once for each row of it. The tests keep no fields: folders and
// libraries are locals, so a test's temporary files go when it returns.
class TestLibrary : public QObject
{
    Q_OBJECT
private slots:
    // Called once before the first test. From then on Qt's settings and data locations point to
    // its test directories, not to those of the user running the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void scanFindsRowsGapsAndTheRecordersSessions_data();
    void scanFindsRowsGapsAndTheRecordersSessions();
    void listIsNewestFirstAndFollowsTheFolder();
    void noteIsOneCleanLineBesideTheFile_data();
    void noteIsOneCleanLineBesideTheFile();
    void deleteRemovesTheRecordingAndItsSideFilesOnly();
    void actionsRefuseWhatIsNotAListedRecording();
    void exportReadsBackInEveryFormat_data();
    void exportReadsBackInEveryFormat();
    void exportReportsProgressAndStopsWhenAsked();
    void libraryExportRunsOnTheWorkerAndCanBeCancelled();
    void defaultFolderIsTheRecordersPlace();
    void anotherFolderChosenDuringAScanShowsOnlyItsOwn();
    void aFileReadOnceIsNotReadAgainUntilItChanges();
    void refusalsAreInTheInterfaceLanguage_data();
    void refusalsAreInTheInterfaceLanguage();
};

void TestLibrary::scanFindsRowsGapsAndTheRecordersSessions_data()
{
    // The columns carry the recording's shape instead of expected results; the test works those
    // out. The format goes as int and is cast back where it is used.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<float>("current");
    QTest::addColumn<qint64>("gapMs");
    QTest::addColumn<int>("format");
    QTest::newRow("csv, one session") << 30 << 1.0f << qint64(0) << int(rowformat::Format::Csv);
    QTest::newRow("csv, a 3 s gap") << 30 << 1.5f << qint64(3000) << int(rowformat::Format::Csv);
    // 20 s make 200 measurements. The gap begins at 10000 ms, the rows go on at 13000 and the last
    // one is at 22900.
    QTest::newRow("json lines, a gap") << 20 << 0.5f << qint64(3000) << int(rowformat::Format::JsonLines);
    // The voltage stays at 5 V in these 100 rows, so this row shows that voltage without current
    // opens no session.
    QTest::newRow("no current, no session") << 10 << 0.0f << qint64(0) << int(rowformat::Format::Csv);
}

void TestLibrary::scanFindsRowsGapsAndTheRecordersSessions()
{
    QFETCH(int, seconds);
    QFETCH(float, current);
    QFETCH(qint64, gapMs);
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString path
        = dir.filePath(format == int(rowformat::Format::Csv) ? QStringLiteral("s.csv") : QStringLiteral("s.jsonl"));
    const QVector<SessionRow> rows = profile(seconds, current, gapMs);
    QVERIFY(writeRows(path, rows, rowformat::Format(format)));

    // A direct call on the test's own thread: no library, worker or event loop is involved, and
    // the result is complete on return.
    const RecordingInfo info = recordingfiles::scan(path);
    QCOMPARE(info.error, QString());
    // Only measurements count as rows. In the 30 s case with a gap the file holds 301 entries and
    // this must still be 300, with the other one in gaps.
    QCOMPARE(info.rows, qint64(seconds * 10));
    QCOMPARE(info.gaps, gapMs > 0 ? 1 : 0);
    QCOMPARE(info.startWallMs, kWall0);
    // The duration is the elapsed time of the last row, not rows times interval: 300 rows without
    // a gap give 29900 ms, not 30000.
    QCOMPARE(info.durationMs, rows.last().elapsedMs);
    QCOMPARE(info.sizeBytes, QFileInfo(path).size());
    QCOMPARE(info.badLines, qint64(0));
    // The expected sessions come from the tracker run over the rows in memory, so the scan of the
    // file has to agree with it value for value.
    const QVector<ChargeSummary> want = trackerSessions(rows);
    QCOMPARE(info.sessions.size(), want.size());
    // A 3 s gap doesn't split a session: the cases with one still expect a single session. The
    // size is checked before the loop below, which indexes both lists by the same k.
    QCOMPARE(info.sessions.size(), current > 0 ? 1 : 0);
    for (int k = 0; k < want.size(); ++k) {
        QCOMPARE(info.sessions[k].chargeMah, want[k].chargeMah);
        QCOMPARE(info.sessions[k].energyWh, want[k].energyWh);
        QCOMPARE(info.sessions[k].startWallMs, want[k].startWallMs);
        // The currents in the table, 1, 1.5 and 0.5, are exact as floats, so widening them to
        // double loses nothing.
        QCOMPARE(info.sessions[k].current.peak, double(current));
    }
}

void TestLibrary::listIsNewestFirstAndFollowsTheFolder()
{
    QTemporaryDir dir;
    // File names against their start times: the list goes by the times.
    QVERIFY(writeRows(dir.filePath(QStringLiteral("b.csv")), profile(5, 1.0f, 0, kWall0 + 60000)));
    // This one starts 120 s after c.jsonl and b.csv 60 s after it, so newest first means a, b, c
    // whatever the order of writing.
    QVERIFY(writeRows(dir.filePath(QStringLiteral("a.csv")), profile(5, 1.0f, 0, kWall0 + 120000)));
    QVERIFY(writeRows(dir.filePath(QStringLiteral("c.jsonl")), profile(5, 1.0f, 0, kWall0), rowformat::Format::JsonLines));
    // Not recordings: summaries, notes, an export of sigrok's.
    QVERIFY(writeText(dir.filePath(QStringLiteral("a.sessions.json")), "{}"));
    QVERIFY(writeText(dir.filePath(QStringLiteral("x.sr")), "PK"));
    // It has the extension of a recording but no readable content. Such a file isn't skipped but
    // listed with an error, which is why the count below is 4 and not 3.
    QVERIFY(writeText(dir.filePath(QStringLiteral("broken.csv")), "not a session\n"));

    RecordingLibrary library;
    QSignalSpy changed(&library, &RecordingLibrary::recordingsChanged);
    library.setFolder(dir.path());
    QCOMPARE(library.folder(), dir.path());
    // The scan reports back through the event loop, which this macro keeps running while it polls.
    // Both conditions are needed: idle alone doesn't show that the files were listed.
    QTRY_VERIFY_WITH_TIMEOUT(!library.scanning() && library.count() == 4, 20000);
    const QVariantList list = library.recordings();
    // The unreadable file has no start but its own time (now): first.
    QCOMPARE(names(list), QStringList({ QStringLiteral("broken.csv"), QStringLiteral("a.csv"), QStringLiteral("b.csv"),
                                        QStringLiteral("c.jsonl") }));
    QVERIFY(!list.at(0).toMap().value(QStringLiteral("error")).toString().isEmpty());
    const QVariantMap a = list.at(1).toMap();
    QCOMPARE(a.value(QStringLiteral("file")).toString(), dir.filePath(QStringLiteral("a.csv")));
    // profile() gives 10 rows a second, so 5 s make 50.
    QCOMPARE(a.value(QStringLiteral("rows")).toDouble(), 50.0);
    QCOMPARE(a.value(QStringLiteral("startMs")).toDouble(), double(kWall0 + 120000));
    QCOMPARE(a.value(QStringLiteral("sessions")).toList().size(), 1);
    const QVariantMap session = a.value(QStringLiteral("sessions")).toList().at(0).toMap();
    // The keys of a session's map are looked up by name, so a renamed one would only show as a
    // missing value at run time. Each is checked, and the failing key is printed.
    for (const char* key :
         { "startMs", "durationMs", "chargeMah", "energyWh", "voltageMean", "voltagePeak", "currentMean", "currentPeak" })
        QVERIFY2(session.contains(QLatin1String(key)), key);
    QCOMPARE(session.value(QStringLiteral("currentPeak")).toDouble(), 1.0);

    // A file that grows is read again; one that is added appears.
    QVERIFY(writeRows(dir.filePath(QStringLiteral("b.csv")), profile(8, 1.0f, 0, kWall0 + 60000)));
    QVERIFY(writeRows(dir.filePath(QStringLiteral("d.csv")), profile(5, 1.0f, 0, kWall0 + 90000)));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("broken.csv"))));
    QVERIFY(scanned(library));
    // d.csv starts at +90 s, between a.csv at +120 s and b.csv at +60 s, so it goes in second
    // although it was written last. The removed file is gone from the list.
    QCOMPARE(names(library.recordings()), QStringList({ QStringLiteral("a.csv"), QStringLiteral("d.csv"), QStringLiteral("b.csv"),
                                                        QStringLiteral("c.jsonl") }));
    // b.csv went from 5 s to 8 s, so 80 rows here prove that the new content was read and the
    // earlier 50 not kept.
    QCOMPARE(library.recordings().at(2).toMap().value(QStringLiteral("rows")).toDouble(), 80.0);

    // The file being recorded is marked.
    library.setActiveFile(dir.filePath(QStringLiteral("d.csv")));
    // No refresh comes between, so the mark must be in the list as soon as setActiveFile()
    // returns.
    QCOMPARE(library.recordings().at(1).toMap().value(QStringLiteral("active")).toBool(), true);
    QCOMPARE(library.recordings().at(0).toMap().value(QStringLiteral("active")).toBool(), false);
}

void TestLibrary::noteIsOneCleanLineBesideTheFile_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("65 W charger, short cable") << QStringLiteral("65 W charger, short cable");
    QTest::newRow("chinese") << QStringLiteral("快充头 A") << QStringLiteral("快充头 A");
    // Blanks at the ends go, and a run of them inside becomes one.
    QTest::newRow("blanks at the ends") << QStringLiteral("  two  blanks  ") << QStringLiteral("two blanks");
    // The literal is split because \x takes all the hex digits that follow: "\x01d" would be the
    // single character 0x1d. Each run of breaks, tabs or control characters turns into one blank,
    // so \r\t gives one and not two.
    QTest::newRow("line breaks and controls") << QStringLiteral("a\nb\r\tc\x01"
                                                                "d")
                                              << QStringLiteral("a b c d");
    // A note is text, never a place: it lands in the note file like any other.
    QTest::newRow("a path") << QStringLiteral("../../outside.csv") << QStringLiteral("../../outside.csv");
    // The note is cut, not refused. The row holds only while kMaxNoteChars is at most 200, the
    // length of the input.
    QTest::newRow("too long") << QString(200, QLatin1Char('x')) << QString(recordingfiles::kMaxNoteChars, QLatin1Char('x'));
    QTest::newRow("empty removes") << QString() << QString();
    QTest::newRow("only blanks removes") << QStringLiteral(" \n ") << QString();
}

void TestLibrary::noteIsOneCleanLineBesideTheFile()
{
    QFETCH(QString, note);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    QVERIFY(writeRows(path, profile(3, 1.0f)));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 1, 20000);
    // Gives every row something to replace or remove. Without it the two rows that remove a note
    // would pass with no note ever written.
    QVERIFY(library.setNote(path, QStringLiteral("an earlier note")));
    // Created after the first setNote(), so it counts the signals of the second alone: one change,
    // one signal.
    QSignalSpy changed(&library, &RecordingLibrary::recordingsChanged);
    QVERIFY(library.setNote(path, note));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(library.recordings().at(0).toMap().value(QStringLiteral("note")).toString(), stored);
    // The file is read apart from the library, so the list and the disk are both shown to hold the
    // cleaned text.
    QCOMPARE(recordingfiles::readNote(path), stored);
    // The suffix goes after the whole file name, extension included: s.csv has s.csv.note. Two
    // recordings with the same base name therefore keep separate notes. An emptied note leaves no
    // file, not an empty one.
    QCOMPARE(QFileInfo::exists(path + QStringLiteral(".note")), !stored.isEmpty());
    // Nothing else was written: the recording and (maybe) its note.
    QStringList expected { QStringLiteral("s.csv") };
    if (!stored.isEmpty())
        expected.append(QStringLiteral("s.csv.note"));
    // entryList() sorts by name, which puts s.csv before s.csv.note, the order in which expected
    // was built.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
    // Matters for the row whose note looks like a path: it must not have made directories either.
    QVERIFY(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // Another library on the folder (the next start of the program) reads it.
    RecordingLibrary again;
    again.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, 20000);
    QCOMPARE(again.recordings().at(0).toMap().value(QStringLiteral("note")).toString(), stored);
}

void TestLibrary::deleteRemovesTheRecordingAndItsSideFilesOnly()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("session_1.csv"));
    const QString b = dir.filePath(QStringLiteral("session_2.csv"));
    const QString twinCsv = dir.filePath(QStringLiteral("session_3.csv"));
    const QString twinJsonl = dir.filePath(QStringLiteral("session_3.jsonl"));
    for (const QString& p : { a, b, twinCsv, twinJsonl })
        QVERIFY(writeRows(p, profile(3, 1.0f)));
    // twinJsonl is left out because its summary has the same path as that of twinCsv; one write
    // serves both.
    for (const QString& p : { a, b, twinCsv })
        QVERIFY(writeText(MeasurementRecorder::summaryPathFor(p), "{}"));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 4, 20000);
    QVERIFY(library.setNote(a, QStringLiteral("first")));
    QVERIFY(library.setNote(b, QStringLiteral("second")));
    QVERIFY(library.setNote(twinCsv, QStringLiteral("twin")));

    QVERIFY(library.remove(a));
    // Everything that belongs to the first recording must be gone: the file, its note and its
    // summary. The loop after it checks the same three of its neighbour, so a match by a shared
    // name prefix would be noticed.
    for (const QString& p : { a, a + QStringLiteral(".note"), MeasurementRecorder::summaryPathFor(a) })
        QVERIFY2(!QFileInfo::exists(p), qPrintable(p));
    for (const QString& p : { b, b + QStringLiteral(".note"), MeasurementRecorder::summaryPathFor(b) })
        QVERIFY2(QFileInfo::exists(p), qPrintable(p));
    // The list shrinks within remove() itself; no scan is awaited here.
    QCOMPARE(library.count(), 3);
    QVERIFY(!names(library.recordings()).contains(QStringLiteral("session_1.csv")));

    // The summaries named after a base two recordings share stay while the
    // other is there.
    QVERIFY(library.remove(twinCsv));
    QVERIFY(!QFileInfo::exists(twinCsv));
    // The note carries the full name of the deleted file, so it isn't shared with the .jsonl twin
    // and goes, unlike the summary.
    QVERIFY(!QFileInfo::exists(twinCsv + QStringLiteral(".note")));
    QVERIFY(QFileInfo::exists(MeasurementRecorder::summaryPathFor(twinCsv)));
    QVERIFY(QFileInfo::exists(twinJsonl));

    // The file being recorded is not deleted.
    library.setActiveFile(b);
    QSignalSpy failed(&library, &RecordingLibrary::actionFailed);
    // A refusal shows in two ways, false from the call and one actionFailed signal, and leaves the
    // file on disk.
    QVERIFY(!library.remove(b));
    QCOMPARE(failed.count(), 1);
    QVERIFY(QFileInfo::exists(b));
}

void TestLibrary::actionsRefuseWhatIsNotAListedRecording()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    const QString other = outside.filePath(QStringLiteral("other.csv"));
    QVERIFY(writeRows(path, profile(3, 1.0f)));
    QVERIFY(writeRows(other, profile(3, 1.0f)));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 1, 20000);
    QSignalSpy failed(&library, &RecordingLibrary::actionFailed);
    // This path begins with the library's folder but leads out of it through "..", as both
    // temporary folders have the same parent. Comparing the start of the path would let it pass.
    const QString dotted
        = dir.filePath(QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/other.csv"));
    // A real recording elsewhere, the same one by a detour, an empty path and the folder itself.
    // Four paths with three actions each make the 12 failures counted below.
    for (const QString& p : { other, dotted, QString(), dir.path() }) {
        QVERIFY2(!library.remove(p), qPrintable(p));
        QVERIFY2(!library.setNote(p, QStringLiteral("x")), qPrintable(p));
        QVERIFY2(!library.exportRecording(p, QStringLiteral("csv"), outside.filePath(QStringLiteral("e.csv"))), qPrintable(p));
    }
    QCOMPARE(failed.count(), 12);
    QVERIFY(QFileInfo::exists(other));
    // Neither a note beside the foreign file nor an e.csv has appeared, so the refusals came
    // before anything was written.
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files), QStringList { QStringLiteral("other.csv") });
    // Unknown format, a destination that is no local file, the recording itself.
    QVERIFY(!library.exportRecording(path, QStringLiteral("xlsx"), outside.filePath(QStringLiteral("e.xlsx"))));
    QVERIFY(!library.exportRecording(path, QStringLiteral("csv"), QStringLiteral("http://127.0.0.1/e.csv")));
    // The two refusals above add one signal each to the 12.
    QCOMPARE(failed.count(), 14);
    const QByteArray before = readAll(path);
    QSignalSpy finished(&library, &RecordingLibrary::exportFinished);
    // Unlike the refusals above, this one is accepted by the call and fails afterwards through
    // exportFinished, so a true return only means that the export was started.
    QVERIFY(library.exportRecording(path, QStringLiteral("csv"), QUrl::fromLocalFile(path).toString()));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // The bytes are compared because the target is also the source: opening it for writing would
    // already have emptied the recording.
    QCOMPARE(readAll(path), before);
}

void TestLibrary::exportReadsBackInEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("sourceFormat");
    // Source and target format vary separately, so the same format on both sides, both conversions
    // between the text formats and the sigrok file are covered.
    QTest::newRow("csv from csv") << QStringLiteral("csv") << int(rowformat::Format::Csv);
    QTest::newRow("json lines from csv") << QStringLiteral("jsonl") << int(rowformat::Format::Csv);
    QTest::newRow("csv from json lines") << QStringLiteral("csv") << int(rowformat::Format::JsonLines);
    QTest::newRow("sigrok from csv") << QStringLiteral("sr") << int(rowformat::Format::Csv);
}

void TestLibrary::exportReadsBackInEveryFormat()
{
    QFETCH(QString, format);
    QFETCH(int, sourceFormat);
    QTemporaryDir dir;
    QTemporaryDir out;
    const QString source
        = dir.filePath(sourceFormat == int(rowformat::Format::Csv) ? QStringLiteral("s.csv") : QStringLiteral("s.jsonl"));
    // 120 measurements and one gap row. The gap is at 6000 ms, the rows go on at 9000 and the last
    // is at 14900.
    const QVector<SessionRow> rows = profile(12, 1.25f, 3000);
    QVERIFY(writeRows(source, rows, rowformat::Format(sourceFormat)));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 1, 20000);
    const QString name = library.exportFileName(source, format);
    QCOMPARE(name, QStringLiteral("s.") + format);
    const QString target = out.filePath(name);
    QSignalSpy finished(&library, &RecordingLibrary::exportFinished);
    QVERIFY(library.exportRecording(source, format, QUrl::fromLocalFile(target).toString()));
    // Checked before the event loop runs again: the library must count as exporting from the
    // moment the call returns.
    QVERIFY(library.exporting());
    QVERIFY(finished.wait(20000));
    // exportFinished carries success, target, message and cancelled, in that order. The message is
    // compared first so that a failed export prints its reason and not just a false flag.
    QCOMPARE(finished.at(0).at(2).toString(), QString());
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // The target went in as a file URL and is reported back as a plain local path.
    QCOMPARE(finished.at(0).at(1).toString(), target);
    QVERIFY(!library.exporting());
    QCOMPARE(library.exportProgress(), 1.0);

    if (format != QLatin1String("sr")) {
        rowformat::SessionReader reader;
        QVERIFY2(reader.open(target), qPrintable(reader.error()));
        QCOMPARE(reader.isJson(), format == QLatin1String("jsonl"));
        SessionRow r;
        int n = 0;
        while (reader.next(&r)) {
            // The gap row is read back like the others, so n runs over all 121 entries and the
            // event comparison shows that the gap was kept.
            QCOMPARE(r.elapsedMs, rows[n].elapsedMs);
            QCOMPARE(r.event, rows[n].event);
            QCOMPARE(r.values, rows[n].values);
            ++n;
        }
        QCOMPARE(n, rows.size());
        QCOMPARE(reader.badLines(), qint64(0));
        return;
    }
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    // Skips only this table row, after the library's own part of the export has been checked. The
    // text formats have returned above and don't need the tool.
    if (sigrok.isEmpty())
        QSKIP("sigrok-cli is not installed (scripts/setup-deps.sh installs it)");
    QProcess show;
    show.start(sigrok, { QStringLiteral("-i"), target, QStringLiteral("--show") });
    QVERIFY(show.waitForFinished(20000));
    const QByteArray shown = show.readAllStandardOutput();
    QCOMPARE(show.exitCode(), 0);
    QVERIFY2(shown.contains("Samplerate: 10"), shown.constData());
    // 120 rows 100 ms apart with a 3 s gap: 150 samples at 10 Hz.
    QVERIFY2(shown.contains("Analog sample count: 150"), shown.constData());
    // The sigrok export writes a second file, named after the target without its extension: s.sr
    // gets s.channels.json.
    QVERIFY(QFileInfo::exists(out.filePath(QStringLiteral("s.channels.json"))));
}

void TestLibrary::exportReportsProgressAndStopsWhenAsked()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("long.csv"));
    QVERIFY(writeRows(source, profile(3000, 1.0f))); // 30,000 rows
    // These exports call recordingexport directly and run on this thread, so the callback can
    // change locals without any locking.
    for (const recordingexport::Format f :
         { recordingexport::Format::Csv, recordingexport::Format::JsonLines, recordingexport::Format::Sigrok }) {
        const QString target = dir.filePath(QStringLiteral("out") + recordingexport::extension(f));
        QVector<double> seen;
        // The callback is both report and control: it gets the fraction done, and its return value
        // says whether to go on.
        const recordingexport::Result done = recordingexport::exportRecording(source, target, f, [&seen](double fraction) {
            seen.append(fraction);
            return true;
        });
        QCOMPARE(done.error, QString());
        QVERIFY2(seen.size() >= 5, qPrintable(QString::number(seen.size())));
        QCOMPARE(seen.first(), 0.0);
        for (int k = 1; k < seen.size(); ++k)
            QVERIFY(seen[k] >= seen[k - 1] && seen[k] <= 1.0);
        // The last report need not be 1.0; only progress beyond the middle is asked for. The
        // fractions may repeat but never fall.
        QVERIFY(seen.last() > 0.5);
        const QByteArray written = readAll(target);

        // Stopped half-way: the earlier export of that name stays whole and
        // no temporary file is left beside it.
        int calls = 0;
        // Calls 1 and 2 return true and the third false. The check for at least 5 reports above
        // makes sure that a third one comes before the export is done.
        const recordingexport::Result stopped
            = recordingexport::exportRecording(source, target, f, [&calls](double) { return ++calls < 3; });
        QVERIFY(stopped.cancelled);
        // A cancelled export has an error text too, so an empty error alone means success and the
        // flag tells the two kinds of failure apart.
        QVERIFY(!stopped.error.isEmpty());
        QCOMPARE(readAll(target), written);
        // Stopped before the first row, with nothing there before: no file.
        const QString fresh = dir.filePath(QStringLiteral("fresh") + recordingexport::extension(f));
        QVERIFY(recordingexport::exportRecording(source, fresh, f, [](double) { return false; }).cancelled);
        QVERIFY(!QFileInfo::exists(fresh));
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    // One finished export for each format, plus the channels file of the sigrok one. None of the
    // "fresh" names may be here, nor a channels file for them.
    QCOMPARE(left, QStringList({ QStringLiteral("long.csv"), QStringLiteral("out.channels.json"), QStringLiteral("out.csv"),
                                 QStringLiteral("out.jsonl"), QStringLiteral("out.sr") }));
}

void TestLibrary::libraryExportRunsOnTheWorkerAndCanBeCancelled()
{
    QTemporaryDir dir;
    QTemporaryDir out;
    const QString source = dir.filePath(QStringLiteral("s.csv"));
    QVERIFY(writeRows(source, profile(600, 1.0f)));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 1, 20000);
    // The worker waits at its first step until the test has pressed cancel.
    std::atomic<bool> held { true };
    std::atomic<int> steps { 0 };
    library.setExportStepHook([&] {
        ++steps;
        while (held.load())
            QThread::msleep(2);
    });
    QSignalSpy finished(&library, &RecordingLibrary::exportFinished);
    QSignalSpy exporting(&library, &RecordingLibrary::exportingChanged);
    const QString target = out.filePath(QStringLiteral("s.jsonl"));
    QVERIFY(library.exportRecording(source, QStringLiteral("jsonl"), target));
    QCOMPARE(library.exportSource(), source);
    // One at a time, and the recording being exported is not deleted.
    QVERIFY(!library.exportRecording(source, QStringLiteral("csv"), out.filePath(QStringLiteral("s.csv"))));
    QVERIFY(!library.remove(source));
    // The cancel is to meet a worker that is already inside a step, not one that hasn't begun.
    QTRY_COMPARE_WITH_TIMEOUT(steps.load(), 1, 20000);
    // The cancel must come before the release. The other way round the worker could take further
    // steps, or finish the file, before it saw the request.
    library.cancelExport();
    held = false;
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(3).toBool(), true);
    // Still 1: after the release the worker stopped without entering a second step.
    QCOMPARE(steps.load(), 1);
    QVERIFY(!QFileInfo::exists(target));
    // Hidden files are listed too, so a temporary file with a leading dot would be seen as well.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // One change for the start and one for the end. The refused second export must not add any.
    QCOMPARE(exporting.count(), 2);
    QVERIFY(QFileInfo::exists(source));
}

void TestLibrary::defaultFolderIsTheRecordersPlace()
{
    // The expected path is built from the same Qt location instead of a fixed string, so the test
    // doesn't depend on the user's home directory.
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    RecordingLibrary library;
    QCOMPARE(library.folder(), RecordingLibrary::defaultFolder());
    // Recorder and library each work out the folder on their own side. If they differed, new
    // recordings would not show up on the page.
    QCOMPARE(QFileInfo(MeasurementRecorder::defaultPath(QString(), kWall0, rowformat::Format::Csv)).absolutePath(),
             library.folder());
    QCOMPARE(library.folder(), docs + QStringLiteral("/Ampliq/Sessions"));
}

void TestLibrary::anotherFolderChosenDuringAScanShowsOnlyItsOwn()
{
    QTemporaryDir first;
    QTemporaryDir second;
    // Enough rows that the first scan is still running when the folder changes.
    for (int k = 0; k < 4; ++k)
        QVERIFY(writeRows(first.filePath(QStringLiteral("old_%1.csv").arg(k)), profile(3000, 1.0f)));
    QVERIFY(writeRows(second.filePath(QStringLiteral("new.csv")), profile(3, 1.0f)));
    RecordingLibrary library;
    QStringList seen;
    // Takes down the names at every change, not only at the end, as a late result of the first
    // folder could appear for a moment and be gone again.
    connect(&library, &RecordingLibrary::recordingsChanged, &library,
            [&] { seen.append(names(library.recordings()).join(QLatin1Char(','))); });
    library.setFolder(first.path());
    // Makes sure that the next call really meets a running scan; otherwise the test would pass
    // without trying the case.
    QVERIFY(library.scanning());
    library.setFolder(second.path());
    QTRY_VERIFY_WITH_TIMEOUT(!library.scanning() && library.count() == 1, 20000);
    QCOMPARE(names(library.recordings()), QStringList { QStringLiteral("new.csv") });
    for (const QString& list : qAsConst(seen))
        QVERIFY2(!list.contains(QStringLiteral("old_")), qPrintable(list));
}

// A new library (the page built again) takes an unchanged file from what
// the process read before: the same size and time mean the same content.
void TestLibrary::aFileReadOnceIsNotReadAgainUntilItChanges()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    QVERIFY(writeRows(path, profile(10, 1.0f)));
    // Builds a library for each call and drops it afterwards, so nothing can carry over inside the
    // object. -1 stands for a scan that didn't end in time, a value no case here expects; a
    // recording without a session would give 0.
    const auto peakCurrent = [&dir] {
        RecordingLibrary library;
        library.setFolder(dir.path());
        if (!QTest::qWaitFor([&] { return !library.scanning() && library.count() == 1; }, 20000))
            return -1.0;
        return library.recordings()
            .at(0)
            .toMap()
            .value(QStringLiteral("sessions"))
            .toList()
            .value(0)
            .toMap()
            .value(QStringLiteral("currentPeak"))
            .toDouble();
    };
    QCOMPARE(peakCurrent(), 1.0);
    // Other values, the same length and the same time: taken as unchanged.
    const QDateTime time = QFileInfo(path).lastModified();
    const QByteArray before = readAll(path);
    QByteArray after = before;
    // Every row goes from 1 A to 2 A with one digit changed for another, so the size stays. The
    // power stays at 5 as well; only the peak current is looked at.
    after.replace(",5,1,5,", ",5,2,5,"); // voltage, current, power
    QVERIFY(after != before);
    QCOMPARE(after.size(), before.size());
    QVERIFY(writeText(path, after));
    {
        QFile f(path);
        // ReadWrite leaves the content alone, where WriteOnly would empty the file.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // The file now says 2 A. Getting 1 shows that the earlier result was used.
    QCOMPARE(peakCurrent(), 1.0);
    // A new time: read again.
    {
        QFile f(path);
        // Nothing but the time differs from the step before, so the time alone must be enough to
        // have the file read again.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(time.addSecs(5), QFileDevice::FileModificationTime));
    }
    QCOMPARE(peakCurrent(), 2.0);
}

void TestLibrary::refusalsAreInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected"); // %1: the recording
    // Each row loads its catalogue as the page does when the language is
    // switched, so the rows also switch languages back and forth in one run.
    const QString cn = QStringLiteral(":/localization/gen_cn.qm");
    const QString en = QStringLiteral(":/localization/gen_en.qm");
    QTest::newRow("recorded cn") << cn << "delete recorded" << QStringLiteral("%1 正在记录中");
    QTest::newRow("recorded en") << en << "delete recorded" << QStringLiteral("%1 is being recorded");
    QTest::newRow("exported cn") << cn << "delete exported" << QStringLiteral("%1 正在导出中");
    QTest::newRow("exported en") << en << "delete exported" << QStringLiteral("%1 is being exported");
    QTest::newRow("itself cn") << cn << "export itself" << QStringLiteral("%1 就是这个记录本身，请选择其他文件");
    QTest::newRow("itself en") << en << "export itself" << QStringLiteral("%1 is the recording itself; choose another file");
    QTest::newRow("format cn") << cn << "export xlsx" << QStringLiteral("未知的导出格式：xlsx");
    QTest::newRow("format en") << en << "export xlsx" << QStringLiteral("Unknown export format: xlsx");
    QTest::newRow("cancelled cn") << cn << "export cancelled" << QStringLiteral("导出已取消");
    QTest::newRow("cancelled en") << en << "export cancelled" << QStringLiteral("Export cancelled");
}

void TestLibrary::refusalsAreInTheInterfaceLanguage()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, action);
    QFETCH(QString, expected);
    QTranslator translator;
    QVERIFY2(translator.load(catalogue), qPrintable(catalogue));
    // Has to be in place before the action, as the text is made while the library handles it.
    QCoreApplication::installTranslator(&translator);
    QTemporaryDir dir;
    QTemporaryDir out;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    QVERIFY(writeRows(path, profile(600, 1.0f)));
    RecordingLibrary library;
    library.setFolder(dir.path());
    QTRY_COMPARE_WITH_TIMEOUT(library.count(), 1, 20000);
    QSignalSpy failed(&library, &RecordingLibrary::actionFailed);
    QSignalSpy finished(&library, &RecordingLibrary::exportFinished);
    // The worker waits at its first step until the row lets it go.
    std::atomic<bool> held { true };
    library.setExportStepHook([&] {
        while (held.load())
            QThread::msleep(2);
    });
    QString message;
    if (action == QLatin1String("delete recorded")) {
        // No export is started in this branch, so the hook never runs and held can stay true.
        library.setActiveFile(path);
        QVERIFY(!library.remove(path));
        QCOMPARE(failed.count(), 1);
        message = failed.at(0).at(0).toString();
    } else if (action == QLatin1String("delete exported")) {
        QVERIFY(library.exportRecording(path, QStringLiteral("csv"), out.filePath(QStringLiteral("e.csv"))));
        QVERIFY(!library.remove(path));
        QCOMPARE(failed.count(), 1);
        message = failed.at(0).at(0).toString();
        // The message is already taken. The export is then let go and awaited, so none is running
        // when the library and the folders are destroyed.
        held = false;
        QVERIFY(finished.wait(20000));
    } else if (action == QLatin1String("export xlsx")) {
        QVERIFY(!library.exportRecording(path, QStringLiteral("xlsx"), out.filePath(QStringLiteral("e.xlsx"))));
        QCOMPARE(failed.count(), 1);
        message = failed.at(0).at(0).toString();
    } else {
        // Exporting onto itself and cancelling share this path: both are accepted by the call and
        // report their text through exportFinished.
        const bool itself = action == QLatin1String("export itself");
        const QString target = itself ? path : out.filePath(QStringLiteral("e.csv"));
        QVERIFY(library.exportRecording(path, QStringLiteral("csv"), target));
        if (!itself)
            library.cancelExport();
        held = false;
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        // Separates the two outcomes: only the export that was stopped counts as cancelled, the
        // refused one is a plain failure.
        QCOMPARE(finished.at(0).at(3).toBool(), !itself);
        message = finished.at(0).at(2).toString();
    }
    // Comes before the comparison, because a failing QCOMPARE returns from the function at once.
    QCoreApplication::removeTranslator(&translator);
    // The library names the recording by its full path. The cancelled and unknown format texts
    // have no %1, and arg() without a place marker would print a warning.
    QCOMPARE(message, expected.contains(QLatin1String("%1")) ? expected.arg(path) : expected);
}

// Starts a QCoreApplication without a GUI: enough for the event loop that the signals and waits
// need, and it runs on machines without a display.
QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"

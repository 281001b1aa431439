// What every writer of the program does when the disk fills up: each one is
// pointed at a small tmpfs mounted by the test, and must report its failure
// and leave the file that was there before whole.
#include "../firmware/FirmwareTestSupport.h"
#include "core/CheckedWrite.h"
#include "device/CurveArchive.h"
#include "device/DeviceLog.h"
#include "device/HidLink.h"
#include "device/MultimeterHistoryFile.h"
#include "firmware/SystemLog.h"
#include "platform/InstallerPlace.h"
#include "tests/common/AmpliqTestMain.h"
#include "tests/common/HttpFixture.h"
#include "tests/common/TestEnv.h"
#include "tests/common/TmpfsMount.h"
#include "tests/support/MessageCapture.h"
#include "update/CUpgradeControl.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>

namespace {

// An unopenable file yields a marker instead of empty bytes, so a stored file that a failed write
// removed differs from its earlier content, and a missing file is told apart from one cut to zero
// length.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files a failed QSaveFile may have left next to the target.
QStringList leftovers(const QString& folder, const QString& name)
{
    // The pattern needs a further dot after the full name, so the target itself never matches:
    // multimeter_history.json is skipped, multimeter_history.json.AbC123 is listed. Hidden files
    // are asked for too, since QDir leaves them out by default.
    return QDir(folder).entryList({ name + QStringLiteral(".*") }, QDir::Files | QDir::Hidden);
}

// Builds records with distinct ids such as 1.234V-0 and 1.234V-1. Two calls with the same count
// and values of equal length need the same room on disk, which lets a test judge the second save
// by the size of the first.
QVariantList records(int count, const QString& value)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QVariantMap r;
        r.insert(QStringLiteral("id"), QStringLiteral("%1-%2").arg(value).arg(i));
        r.insert(QStringLiteral("dateTime"), QStringLiteral("2026-03-09 12:00:00"));
        r.insert(QStringLiteral("VoltageValue"), value);
        r.insert(QStringLiteral("ResistanceValue"), QString());
        r.insert(QStringLiteral("CapacitanceValue"), QString());
        r.insert(QStringLiteral("DiodeValue"), QString());
        list.append(r);
    }
    return list;
}

// Both curves rise by a small step, so the samples differ and carry many digits. With 8000 samples
// the voltage ends at 5.983877 and the current at 3.067679; the sample count alone sets how large
// the archive gets.
curve::Recording recording(int samples)
{
    curve::Recording r;
    for (int i = 0; i < samples; ++i) {
        r.voltage.append(5.0 + i * 0.000123);
        r.current.append(0.5 + i * 0.000321);
    }
    r.sampleIntervalSec = 0.08;
    return r;
}

} // namespace

// Each test mounts its own tmpfs, uses up its room with fillLeaving() or with a download larger
// than the disk, and then checks both what the writer reports and what is left in the folder. The
// mount is a local object, so it must be declared before the objects that write to it: those are
// then destroyed first.
class TestFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void historyKeepsTheStoredFile();
    void curveArchive_data();
    void curveArchive();
    void curveArchiveThroughTheLink();
    void logLinesAreNeverCutInHalf();
    void settingsReportTheFailedWrite();
    void installerStopsAtTheFirstFailedWrite();
    void firmwareCacheRefusesTheImage();

private:
    // Holds the mount points and scratch folders. The tests share it, so each one uses its own
    // subfolder name.
    QTemporaryDir m_work;
    HttpFixture m_server;
};

// A failure here makes Qt Test skip the test functions, so none of them runs without a work folder
// or the HTTP fixture.
void TestFullDisk::initTestCase()
{
    QVERIFY(m_work.isValid());
    QVERIFY2(m_server.isRunning(), qPrintable(m_server.errorString()));
}

void TestFullDisk::historyKeepsTheStoredFile()
{
    TmpfsMount disk(m_work.filePath("history"), 512);
    REQUIRE_TMPFS(disk);
    MultimeterHistoryFile file(m_work.filePath("history/Database"));
    QVERIFY(file.save(records(1000, "1.234V")));
    const QByteArray stored = contentOf(file.path());
    // The stored size proves that the next save cannot succeed: it needs over 200000 bytes as
    // well, and only 60 * 1024 = 61440 are left.
    QVERIFY2(stored.size() > 200000, qPrintable(QString::number(stored.size())));

    QVERIFY(disk.fillLeaving(60 * 1024));
    QVERIFY(!file.save(records(1000, "5.678V")));
    QCOMPARE(contentOf(file.path()), stored);
    QCOMPARE(leftovers(m_work.filePath("history/Database"), "multimeter_history.json"), QStringList());
    // Equal bytes show that the file is untouched; loading shows that the writer still hands out
    // the old records after its failed save and not the 5.678V ones.
    const QVariantList loaded = file.load();
    QCOMPARE(loaded.size(), 1000);
    QCOMPARE(loaded.first().toMap().value("VoltageValue").toString(), QStringLiteral("1.234V"));
}

// Qt Test pairs this with curveArchive() by name and runs that test once for each row. The flag
// decides how much room is left before the second archive is written.
void TestFullDisk::curveArchive_data()
{
    QTest::addColumn<bool>("jsonFits");
    QTest::newRow("archive does not fit") << false;
    QTest::newRow("only the CSV does not fit") << true;
}

void TestFullDisk::curveArchive()
{
    QFETCH(bool, jsonFits);
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5, 9));
    const curve::Recording big = recording(8000);
    // The sizes the new files need, measured on a disk with room.
    const QString scratch = m_work.filePath(QStringLiteral("scratch%1").arg(int(jsonFits)));
    // The same recording and time are used again on the small disk, so this size is exactly what
    // the archive needs there.
    QVERIFY(curve::writeArchive(scratch, big, when).error.isEmpty());
    const qint64 jsonSize = QFileInfo(scratch + "/" + curve::archiveFileName(when)).size();
    QVERIFY(jsonSize > 100000);

    TmpfsMount disk(m_work.filePath(QStringLiteral("curves%1").arg(int(jsonFits))), 1024);
    REQUIRE_TMPFS(disk);
    const QString folder = m_work.filePath(QStringLiteral("curves%1/Curves").arg(int(jsonFits)));
    // An archive of the same second is there already: it must survive.
    const curve::ArchiveResult first = curve::writeArchive(folder, recording(3), when);
    QVERIFY(first.error.isEmpty() && first.csvError.isEmpty());
    QString csvPath = first.path;
    csvPath.replace(".json", ".csv");
    const QByteArray oldJson = contentOf(first.path);
    const QByteArray oldCsv = contentOf(csvPath);

    // With jsonFits the archive goes through and about 64 KiB remain for the CSV, roughly 8 bytes
    // for each of its 8000 samples, which is too little. Otherwise 16 KiB face an archive of more
    // than 100000 bytes, so already the first file fails.
    QVERIFY(disk.fillLeaving(jsonFits ? jsonSize + 64 * 1024 : 16 * 1024));
    const curve::ArchiveResult second = curve::writeArchive(folder, big, when);
    if (jsonFits) {
        // The archive is whole and kept; the CSV failure is reported with
        // the CSV's own path and the old CSV stays.
        QCOMPARE(second.path, first.path);
        QCOMPARE(second.error, QString());
        QCOMPARE(second.csvError, QStringLiteral("Failed to write curve archive: %1").arg(csvPath));
        QCOMPARE(contentOf(first.path).size(), jsonSize);
        QCOMPARE(curve::loadArchive(first.path).archive.value("voltageSamples").toList().size(), 8000);
    } else {
        // A failed archive returns no path, so a caller cannot take the old file of the same
        // second for the new one. The message still names the target.
        QCOMPARE(second.path, QString());
        QCOMPARE(second.error, QStringLiteral("Failed to write curve archive: %1").arg(first.path));
        QCOMPARE(contentOf(first.path), oldJson);
    }
    // The old CSV has to survive in both rows, whether its own write failed or the archive before
    // it did.
    QCOMPARE(contentOf(csvPath), oldCsv);
    QCOMPARE(leftovers(folder, curve::archiveFileName(when)), QStringList());
}

void TestFullDisk::curveArchiveThroughTheLink()
{
    HidLink* link = testToolbox()->hidLink();
    TmpfsMount disk(testDocumentsFolder() + "/Curves", 256);
    REQUIRE_TMPFS(disk);
    QVERIFY(disk.fillLeaving(8 * 1024));
    QVariantList voltage;
    QVariantList current;
    // 40000 values against 8 KiB: even a single byte for each value would not fit.
    for (int i = 0; i < 20000; ++i) {
        voltage << 5.0 + i * 1e-4;
        current << 0.25;
    }
    // The spies are read right after the call, with no event loop in between, so the link has to
    // report the failure before archiveCurrentCurve() returns.
    QSignalSpy errors(link, &HidLink::errorOccurred);
    QSignalSpy archived(link, &HidLink::curveArchived);
    QCOMPARE(link->archiveCurrentCurve(voltage, current, 0.08), QString());
    QCOMPARE(errors.count(), 1);
    const QString message = errors.at(0).at(0).toString();
    // The file name comes from the link's own clock, so only its form can be checked: eight digits
    // for the date and six for the time.
    QVERIFY2(
        QRegularExpression("^Failed to write curve archive: .*/Curves/curve_\\d{8}_\\d{6}\\.json$").match(message).hasMatch(),
        qPrintable(message));
    QCOMPARE(archived.count(), 0);
    QCOMPARE(QDir(testDocumentsFolder() + "/Curves").entryList({ "curve_*" }, QDir::Files), QStringList());
}

void TestFullDisk::logLinesAreNeverCutInHalf()
{
    TmpfsMount disk(m_work.filePath("logs"), 64);
    REQUIRE_TMPFS(disk);
    LinkEnvironment env;
    env.documentsRoot = m_work.filePath("logs/Ampliq");
    const QDateTime now(QDate(2026, 3, 9), QTime(12, 0, 0));
    // A fixed time keeps the log path the same for the whole test, so the file measured here is
    // the one that the later lines go to.
    env.clock = [now] { return now; };
    DeviceLog deviceLog(env);
    SystemLog systemLog(env.logFolder(), [] { return true; });
    systemLog.setClock([now] { return now; });

    // Lines up to a few bytes before a page end: with the disk full, the
    // next line's first bytes still fit into that page and the rest does not
    // (a short write).
    const QString devicePath = deviceLog.filePathFor(now);
    const QString systemPath = systemLog.filePath();
    const QString line(40, QLatin1Char('x'));
    // QFileInfo caches the size, so a new one is made for each round. The loop ends at 4016 bytes
    // or just above, leaving at most 80 in the page, while the text of the next line alone takes
    // 54 characters before anything the log adds.
    while (QFileInfo(devicePath).size() < 4096 - 80)
        deviceLog.append(line);
    while (QFileInfo(systemPath).size() < 4096 - 80)
        systemLog.write(line);
    const QByteArray deviceBefore = contentOf(devicePath);
    const QByteArray systemBefore = contentOf(systemPath);
    // No free page is left, but the last page of each log is already allocated and still takes
    // bytes up to its end.
    QVERIFY(disk.fillLeaving(0));
    // Several attempts in a row, because a remnant of one failed line would also show up when the
    // next one is written.
    for (int i = 0; i < 5; ++i) {
        deviceLog.append(QStringLiteral("does not fit %1").arg(i) + line);
        systemLog.write(QStringLiteral("does not fit %1").arg(i) + line);
    }
    QCOMPARE(contentOf(devicePath), deviceBefore);
    QCOMPARE(contentOf(systemPath), systemBefore);
    // Still kept in memory for the page.
    QVERIFY(deviceLog.last().contains("does not fit 4"));
}

void TestFullDisk::settingsReportTheFailedWrite()
{
    TmpfsMount disk(testDocumentsFolder(), 128);
    REQUIRE_TMPFS(disk);
    // Created after the mount, so that its file lies on the small disk; the path check below
    // confirms it.
    GenSettings settings(GenApplication::instance(), testToolbox());
    const QString path = settings.filePath();
    QVERIFY2(QDir::cleanPath(path).startsWith(testDocumentsFolder()), qPrintable(path));
    settings.setValue("apiPort", 9000, "sysSettings");
    QVERIFY(settings.lastWriteOk());
    const QByteArray before = contentOf(path);
    QVERIFY(before.contains("apiPort=9000"));

    QVERIFY(disk.fillLeaving(0));
    // The value alone is 65536 bytes, so the new content cannot fit into space the old file
    // already holds.
    settings.setValue("serverHost", QString(64 * 1024, QLatin1Char('h')), "sysSettings");
    QVERIFY(!settings.lastWriteOk());
    QCOMPARE(contentOf(path), before);
    QCOMPARE(leftovers(testDocumentsFolder(), "Ampliq.ini"), QStringList());

    // Room again: the next write gets through, the failure is not sticky.
    for (const QString& filler : QDir(testDocumentsFolder()).entryList({ ".filler*" }, QDir::Files | QDir::Hidden))
        QVERIFY(QFile::remove(testDocumentsFolder() + "/" + filler));
    // The whole 128 KiB disk is available again, enough even if the 64 KiB host value is written
    // along with this one.
    settings.setValue("docsPort", 8001, "sysSettings");
    QVERIFY(settings.lastWriteOk());
    QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(reread.value("sysSettings/docsPort").toInt(), 8001);
}

void TestFullDisk::installerStopsAtTheFirstFailedWrite()
{
    // The option limits the folder to its owner; the root of a tmpfs is otherwise open to every
    // user.
    TmpfsMount disk(installerFolder(), 1024, QStringLiteral("mode=0700"));
    REQUIRE_TMPFS(disk);
    // 8 MiB are offered to a 1 MiB disk, so the write must fail early in the download. The answer
    // below carries the true hash of this route, which rules out a wrong checksum as the cause.
    QVERIFY(m_server.setRoute("/files/setup.bin", QJsonObject { { "size", 8 * 1024 * 1024 } }));
    const QJsonObject answer { { "data", QJsonObject { { "need_update", true },
                                                       { "url", m_server.url("/files/setup.bin") },
                                                       { "latest_version", "9.0.0" },
                                                       { "sha256", m_server.sha256("/files/setup.bin") } } } };
    QVERIFY(
        m_server.setRoute("/api/check_version", QJsonObject { { "body", QString::fromUtf8(QJsonDocument(answer).toJson()) } }));
    CUpgradeControl control(UpdateEnvironment::manualOnly(), nullptr);
    control.checkUpdate(m_server.url("/api/check_version"));
    // The check runs asynchronously; startUpdate() may only follow once the address from the
    // answer has arrived.
    QTRY_COMPARE(control.downloadUrl(), m_server.url("/files/setup.bin"));

    MessageCapture messages;
    QSignalSpy status(&control, &CUpgradeControl::updateStatus);
    control.startUpdate(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && status.last().at(0).toInt() == CUpgradeControl::UPC_Access, 10000);
    // The partial file is gone at once, and the download did not go on.
    const QString installer = installerFolder() + "/" + installerFileName();
    QVERIFY(!QFileInfo::exists(installer));
    // Exactly one message: had the download gone on after the first failure, later chunks could
    // have failed and logged as well.
    QCOMPARE(messages.count("write failed"), 1);
    QList<int> seen;
    for (const auto& args : status)
        seen << args.at(0).toInt();
    QVERIFY(!seen.contains(CUpgradeControl::UPC_Finished));
    // At most 124 of the 1024 KiB may still be in use. This also catches a partial file that was
    // deleted but is still held open, since its space is not given back until it is closed.
    QVERIFY(disk.freeBytes() > 900 * 1024);
}

void TestFullDisk::firmwareCacheRefusesTheImage()
{
    FakeAppDir app;
    QVERIFY(app.addFelTool());
    const QString felLog = m_work.filePath("fel.log");
    qputenv("FAKE_FEL_LOG", felLog.toLocal8Bit());
    qputenv("FAKE_FEL_PROGRESS", "0,100");
    const QString sysfs = m_work.filePath("sys");
    QVERIFY(addUsbDevice(sysfs, "3-1", "1f3a", "efe8"));
    auto m = makeManager(app.path(), sysfs);

    // The manager has to exist first, because it names the cache folder that the disk is mounted
    // on.
    TmpfsMount disk(m->firmwareCacheDir(), 256);
    REQUIRE_TMPFS(disk);
    const auto file = [&](const QString& name) {
        return QJsonObject { { "url", m_server.url("/fw/" + name) }, { "name", name } };
    };
    const QJsonObject catalogue {
        { "firmware",
          QJsonArray { QJsonObject { { "type", "T" },
                                     { "files", QJsonArray { file("boot.bin"), file("logo.bin"), file("f1c100s.bin") } } } } }
    };
    // The two small images take 40000 bytes together and fit into 256 KiB, while the last one
    // needs 409600 and cannot fit even on an empty disk. The failure therefore belongs to
    // f1c100s.bin, whatever the order of the downloads.
    QVERIFY(m_server.setRoutes(QJsonObject {
        { "/api/mcu/firmware_list", QJsonObject { { "body", QString::fromUtf8(QJsonDocument(catalogue).toJson()) } } },
        { "/fw/boot.bin", QJsonObject { { "size", 20000 } } },
        { "/fw/logo.bin", QJsonObject { { "size", 20000 } } },
        { "/fw/f1c100s.bin", QJsonObject { { "size", 400 * 1024 } } } }));
    // Through the manager's own address, so that the request of its deferred
    // start goes to the fixture too: a refused request to the default host
    // answering last would empty the catalogue again.
    m->setServerHost(QStringLiteral("http://127.0.0.1"));
    m->setApiPort(m_server.port());
    // The upgrade is started by type name, so the catalogue has to be loaded before
    // startUpgrade("T").
    QTRY_COMPARE_WITH_TIMEOUT(m->mcuTypes(), QStringList { "T" }, 20000);

    QStringList messages;
    connect(m.get(), &SystemManager::logMessage, this, [&](const QString& msg) { messages << msg; });
    QSignalSpy finished(m.get(), &SystemManager::upgradeFinished);
    m->startUpgrade("T");
    // wait() counts only signals that arrive after it is called, so the result has to come through
    // the event loop and not from within startUpgrade().
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const QString target = m->firmwareCacheDir() + "/f1c100s.bin";
    QVERIFY2(messages.contains("Failed to save firmware file: " + target), qPrintable(messages.join('\n')));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(leftovers(m->firmwareCacheDir(), "f1c100s.bin"), QStringList());
    // Nothing was flashed: the tool saw the presence probe only.
    QVERIFY(!contentOf(felLog).contains("spiflash-write"));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the meta-object code would be missing at link time.
AMPLIQ_TEST_MAIN(TestFullDisk)
#include "tst_full_disk.moc"

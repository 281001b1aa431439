// Pure rules of the firmware area: server addresses, progress bands,
// catalogue parsing, cache file names, driver result texts and the system
// log file itself.
#include "firmware/BoundedReply.h"
#include "firmware/DriverAction.h"
#include "firmware/FirmwareCatalogue.h"
#include "firmware/FlashProgress.h"
#include "firmware/ImageCompleteness.h"
#include "firmware/ServerAddress.h"
#include "firmware/SystemLog.h"
#include "platform/Elevation.h"
#include "platform/ScriptTrust.h"
#include "tests/common/TestEnv.h"

#include <QJsonDocument>
#include <QtTest>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

// The slots share no members: each builds its own input, and those that need files use their own
// temporary folder, so they can run singly or in any order. QtTest pairs a slot with the one of
// the same name plus _data and runs it once per row.
class TestFirmwareRules : public QObject
{
    Q_OBJECT

private slots:
    void normalizeServerHost_data();
    void normalizeServerHost();
    void urls();
    void probeReachable_data();
    void probeReachable();
    void validPort_data();
    void validPort();

    void flashProgress_data();
    void flashProgress();
    void downloadProgress_data();
    void downloadProgress();
    void imageCompleteness_data();
    void imageCompleteness();
    void transferDeadlines();

    void catalogue_data();
    void catalogue();
    void downloadPlan();
    void urlFileName_data();
    void urlFileName();
    void entryVersion_data();
    void entryVersion();

    void driverMessage_data();
    void driverMessage();
    void elevatedCommandKeepsScriptWhole();
    void missingElevationNamesTheCommand();
    void findFirstExisting();
    void installedProgramTakesScriptsOnlyFromItsLibexec();
    void scriptTrust_data();
    void scriptTrust();
    void scriptTrustDefaultsToRootUpToTheTop();

    void systemLogWritesCrLfLinesWhenEnabled();
    void systemLogDisabledCreatesNoFile();
    void systemLogSplitsAtMidnight();
    void systemLogUnopenableFileIsDropped();
};

void TestFirmwareRules::normalizeServerHost_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Trimming has to come before the slashes are cut: with the blanks still at the end, the three
    // slashes would not be trailing ones.
    QTest::newRow("blanks, https, three slashes") << "  https://fw.example.test///  "
                                                  << "https://fw.example.test";
    QTest::newRow("no scheme") << "127.0.0.1"
                               << "http://127.0.0.1";
    QTest::newRow("no scheme, slash") << "host.test/"
                                      << "http://host.test";
    QTest::newRow("empty") << ""
                           << "http://127.0.0.1";
    QTest::newRow("blank") << "   "
                           << "http://127.0.0.1";
    // An upper-case scheme is not recognised, so the text is treated as a bare host and gets a
    // second prefix.
    QTest::newRow("scheme is case-sensitive") << "HTTP://host.test"
                                              << "http://HTTP://host.test";
    // Only slashes at the end are cut; a path inside the address stays.
    QTest::newRow("inner slashes kept") << "http://host.test/base/"
                                        << "http://host.test/base";
}

void TestFirmwareRules::normalizeServerHost()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(ServerAddress::normalizeServerHost(input), expected);
}

void TestFirmwareRules::urls()
{
    QCOMPARE(ServerAddress::buildApiUrl(QStringLiteral("http://127.0.0.1"), 8078, QStringLiteral("/api/mcu/firmware_list")),
             QStringLiteral("http://127.0.0.1:8078/api/mcu/firmware_list"));
    QCOMPARE(ServerAddress::buildApiUrl(QStringLiteral("host.test/"), 9000, QStringLiteral("api/x")),
             QStringLiteral("http://host.test:9000/api/x"));
    // Trailing slashes must be gone before the port is added, otherwise the port would land in the
    // path. The result then ends in exactly one slash.
    QCOMPARE(ServerAddress::docsZhUrl(QStringLiteral("https://docs.test//"), 8000), QStringLiteral("https://docs.test:8000/"));
    QCOMPARE(ServerAddress::docsEnUrl(QStringLiteral("https://docs.test"), 8001), QStringLiteral("https://docs.test:8001/en/"));
}

// Reachable means no error and a status from 200 to 399, or no error and no status at all. The
// rows sit on both sides of the two limits.
void TestFirmwareRules::probeReachable_data()
{
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("200") << false << 200 << true;
    // Status 0 without an error counts as reachable, as for an answer that carries no HTTP status.
    QTest::newRow("no HTTP layer") << false << 0 << true;
    QTest::newRow("399") << false << 399 << true;
    QTest::newRow("400") << false << 400 << false;
    QTest::newRow("199") << false << 199 << false;
    // The error flag outweighs the status: a 200 whose transfer failed is not reachable.
    QTest::newRow("error with 200") << true << 200 << false;
    QTest::newRow("error without status") << true << 0 << false;
}

void TestFirmwareRules::probeReachable()
{
    QFETCH(bool, error);
    QFETCH(int, status);
    QFETCH(bool, reachable);
    QCOMPARE(ServerAddress::probeReachable(error, status), reachable);
}

// Ports from 1 to 65535 are kept; anything else gives the caller's fallback. The rows use two
// different fallbacks, so a constant built into the function would be noticed.
void TestFirmwareRules::validPort_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 8000 << 8000;
    QTest::newRow("70000") << 70000 << 8000 << 8000;
    QTest::newRow("-5") << -5 << 8078 << 8078;
    QTest::newRow("1") << 1 << 8078 << 1;
    QTest::newRow("65535") << 65535 << 8000 << 65535;
    QTest::newRow("65536") << 65536 << 8000 << 8000;
}

void TestFirmwareRules::validPort()
{
    QFETCH(int, port);
    QFETCH(int, fallback);
    QFETCH(int, expected);
    QCOMPARE(ServerAddress::validPort(port, fallback), expected);
}

// Each flashing step has its own part of the overall bar, and the rows fit 30 to 50 for step 1, a
// start at 50 for step 2 and 70 to 100 for step 3. Downloads fill the part up to 30, as the
// download rows show.
void TestFirmwareRules::flashProgress_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected"); // -1: no value
    // 70 plus 45% of 30 is 83.5, and the fraction is cut, not rounded: 83.
    QTest::newRow("45% in step 3") << " 45% [####    ]" << 3 << 83;
    // The end of step 1 and the start of step 2 in the next row are both 50, so the bar does not
    // jump between steps.
    QTest::newRow("100% in step 1") << "100% [#####]" << 1 << 50;
    QTest::newRow("0% in step 2") << "  0% [     ]" << 2 << 50;
    // 70 plus 29.7 is 99.7. Cutting the fraction keeps the bar at 99, so 100 appears only when the
    // tool itself reports 100%.
    QTest::newRow("99% in step 3") << "99%" << 3 << 99;
    // Outside the known steps a percentage still yields a value, but it is 0; compare the rows
    // without a percentage, which yield no value at all.
    QTest::newRow("no step") << "Download: logo.bin 45%" << 0 << 0;
    // Redraws that piled up in the pipe: the newest one counts.
    QTest::newRow("latest of several") << "10% ... 90%" << 1 << 48;
    // Three redraws in one message: 45, 83 and 100. Other numbers such as 512.0 and 00:08 are
    // passed over because no percent sign follows them.
    QTest::newRow("coalesced redraws") << " 45% [#####################                           ]   512.0 kB/s, ETA 00:08 "
                                          " 83% [#######################################         ]   512.0 kB/s, ETA 00:07 "
                                          "100% [################################################]    16 kB,  512.0 kB/s\n"
                                       << 3 << 100;
    // The newest value counts even when it is the smallest: 0% in step 2 gives 50, not the result
    // for 83%.
    QTest::newRow("newest redraw is 0") << " 45% [##   ]  83% [###  ]  0% [     ]" << 2 << 50;
    QTest::newRow("no percentage") << "BOOT completed." << 1 << -1;
    // A percent sign needs digits before it; without them the message gives no value instead of 0.
    QTest::newRow("percent without digits") << "% done" << 2 << -1;
}

void TestFirmwareRules::flashProgress()
{
    QFETCH(QString, message);
    QFETCH(int, step);
    QFETCH(int, expected);
    const std::optional<int> value = FlashProgress::fromMessage(message, step);
    // Compares presence first: a missing value where a number is expected fails here, and the
    // value is read only if there is one.
    QCOMPARE(value.has_value(), expected >= 0);
    if (value)
        QCOMPARE(*value, expected);
}

// Two results come from the same transfer: percent for the current file, and overall, in which all
// files together fill 0 to 30 in equal shares.
void TestFirmwareRules::downloadProgress_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent"); // -1: none
    QTest::addColumn<int>("overall");
    // 459 of 1000 is 45.9%, cut to 45. The overall value is worked out from the exact ratio, 0.459
    // * 30 = 13.77, and cut to 13.
    QTest::newRow("45.9% of one") << 0 << 1 << qint64(459) << qint64(1000) << 45 << 13;
    // With two files each has a share of 15. The end of the first and the start of the second both
    // give 15, so the bar does not move when the next file begins.
    QTest::newRow("end of first of two") << 0 << 2 << qint64(10) << qint64(10) << 100 << 15;
    QTest::newRow("start of second of two") << 1 << 2 << qint64(0) << qint64(10) << 0 << 15;
    QTest::newRow("end of second of two") << 1 << 2 << qint64(10) << qint64(10) << 100 << 30;
    // A total of -1 means that the length is unknown. Neither result has a value then, whatever
    // has been received.
    QTest::newRow("no length") << 0 << 2 << qint64(500) << qint64(-1) << -1 << -1;
    // A total of 0 is treated like an unknown one, which also avoids dividing by it.
    QTest::newRow("zero length") << 0 << 2 << qint64(0) << qint64(0) << -1 << -1;
    // More than announced (a chunked body with "Content-Length: 1"): the
    // ratio stops at 1 instead of overflowing the conversion to int.
    QTest::newRow("far beyond the announced length") << 0 << 1 << qint64(5000000000) << qint64(1) << 100 << 30;
    // The cap applies to the current file before its share is added: (1 + 1) / 2 * 30 = 30, so a
    // body that is too long cannot push the bar into the flashing steps.
    QTest::newRow("beyond, second of two") << 1 << 2 << qint64(4096) << qint64(1) << 100 << 30;
}

// An image counts as complete only if the server announced a plain length and exactly that many
// bytes arrived. Whatever makes the length missing, unreadable or not comparable is a problem in
// itself, even if the numbers happen to agree.
void TestFirmwareRules::imageCompleteness_data()
{
    QTest::addColumn<QByteArray>("contentLength");
    QTest::addColumn<QByteArray>("transferEncoding");
    QTest::addColumn<QByteArray>("contentEncoding");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("problem"); // a part of the reason; "" complete
    QTest::newRow("announced and received") << QByteArray("5000") << QByteArray() << QByteArray() << qint64(5000) << "";
    // Blanks around the number and the case of "identity" do not matter; identity means that the
    // body is sent unchanged, so the length can be compared.
    QTest::newRow("identity encodings") << QByteArray(" 12 ") << QByteArray("identity") << QByteArray("Identity") << qint64(12)
                                        << "";
    QTest::newRow("cut short") << QByteArray("5000") << QByteArray() << QByteArray() << qint64(1200) << "received 1200 of 5000";
    QTest::newRow("longer than announced") << QByteArray("1") << QByteArray() << QByteArray() << qint64(2) << "of 1 announced";
    QTest::newRow("chunked") << QByteArray() << QByteArray("chunked") << QByteArray() << qint64(1200) << "chunked";
    // 1200 bytes were announced and received, yet the chunked encoding decides: the length is not
    // relied on when both are present.
    QTest::newRow("chunked with a length") << QByteArray("1200") << QByteArray("chunked") << QByteArray() << qint64(1200)
                                           << "chunked";
    QTest::newRow("no length") << QByteArray() << QByteArray() << QByteArray() << qint64(100) << "no Content-Length";
    // Here too the numbers agree. With gzip the announced length describes the compressed body, so
    // it says nothing about the size of the unpacked image.
    QTest::newRow("gzip") << QByteArray("200") << QByteArray() << QByteArray("gzip") << qint64(200) << "gzip";
    // 12 bytes were received, so a parser that stops at the first letter would accept this row.
    // The whole field has to be a number.
    QTest::newRow("not a number") << QByteArray("12abc") << QByteArray() << QByteArray() << qint64(12) << "unreadable";
    // -1 must not pass as "length unknown"; it is reported as unreadable.
    QTest::newRow("negative") << QByteArray("-1") << QByteArray() << QByteArray() << qint64(0) << "unreadable";
}

void TestFirmwareRules::imageCompleteness()
{
    QFETCH(QByteArray, contentLength);
    QFETCH(QByteArray, transferEncoding);
    QFETCH(QByteArray, contentEncoding);
    QFETCH(qint64, received);
    QFETCH(QString, problem);
    const QString got = ImageCompleteness::problem(contentLength, transferEncoding, contentEncoding, received);
    // The empty case needs its own comparison because every string contains the empty string, so
    // contains() would accept any reason.
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
}

void TestFirmwareRules::transferDeadlines()
{
    // The deadline grows with the bound: one minute plus the bound at
    // 256 KiB/s, so 16 MiB images get 124 s and nothing overflows.
    QCOMPARE(TransferLimits::deadlineFor(0), 60000);
    // 16 MiB at 256 KiB/s takes 64 s; together with the fixed 60 s that is 124000 ms.
    QCOMPARE(TransferLimits::deadlineFor(16 * 1024 * 1024), 124000);
    // The largest possible bound gives far more milliseconds than an int holds, so the result
    // stops at the largest int instead of wrapping to a negative deadline.
    QCOMPARE(TransferLimits::deadlineFor(std::numeric_limits<qint64>::max()), std::numeric_limits<int>::max());
}

void TestFirmwareRules::downloadProgress()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QFETCH(int, overall);
    const auto p = FlashProgress::downloadPercent(received, total);
    const auto o = FlashProgress::downloadOverall(index, count, received, total);
    // A missing value is turned into -1, which lies outside 0 to 100 and so cannot be mistaken for
    // a real percentage.
    QCOMPARE(p.value_or(-1), percent);
    QCOMPARE(o.value_or(-1), overall);
}

// Parsing does not report errors: a body of the wrong shape gives an empty catalogue. Within a
// good body, an entry with missing or odd members is kept, with empty values in their place.
void TestFirmwareRules::catalogue_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("secondUrlOfA"); // from byType["A"]
    // types keeps order and duplicates, while byType holds one entry per type, the last one. The
    // first A has a single file, so "u2" as second address can only come from the second A.
    QTest::newRow("two entries of one type") << QByteArray(R"({"firmware":[{"type":"A","files":[{"url":"u1"}]},{"type":"B"},
                      {"type":"A","files":[{"url":"x"},{"url":"u2"}]}]})")
                                             << QStringList { "A", "B", "A" } << "u2";
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << QStringList {} << "";
    QTest::newRow("no firmware member") << QByteArray(R"({"types":["A"]})") << QStringList {} << "";
    QTest::newRow("firmware not an array") << QByteArray(R"({"firmware":{"type":"A"}})") << QStringList {} << "";
    // The root has to be an object; a firmware member inside an array is not searched for.
    QTest::newRow("root is an array") << QByteArray(R"([{"firmware":[]}])") << QStringList {} << "";
    // Both entries stay in the list. A missing type and a type that is a number both read as an
    // empty string.
    QTest::newRow("missing type and files") << QByteArray(R"({"firmware":[{}, {"type":7}]})") << QStringList { "", "" } << "";
    QTest::newRow("extra members ignored") << QByteArray(
        R"({"version":3,"firmware":[{"type":"A","note":"x","files":[{"url":"a"},{"url":"u2","size":5}]}]})")
                                           << QStringList { "A" } << "u2";
}

void TestFirmwareRules::catalogue()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, types);
    QFETCH(QString, secondUrlOfA);
    const FirmwareCatalogue c = parseFirmwareCatalogue(body);
    QCOMPARE(c.types, types);
    const DownloadPlan plan = planDownloads(c.byType.value(QStringLiteral("A")));
    // value(1) gives an empty string when the plan has fewer than two addresses, so the rows with
    // an empty expectation cover both a missing type A and a short list.
    QCOMPARE(plan.urls.value(1), secondUrlOfA);
}

// A plan takes its addresses from the "files" of one entry, in their order, and picks the boot
// image by its name.
void TestFirmwareRules::downloadPlan()
{
    const QByteArray body = R"({"firmware":[{"type":"T","files":[
        {"url":"http://h/a/boot_v1.bin","name":"boot_v1.bin"},
        {"url":"http://h/a/logo.bin","name":"logo.bin"},
        {"url":"http://h/a/Boot2.bin","name":"Boot2.bin"},
        {"url":"http://h/a/uboot.bin","name":"uboot.bin"},
        {"name":"f1c100s.bin"}]}]})";
    const DownloadPlan plan = planDownloads(parseFirmwareCatalogue(body).byType.value(QStringLiteral("T")));
    // The last file has no url and still takes its place as an empty string, so positions in urls
    // keep matching those in "files".
    QCOMPARE(plan.urls, (QStringList { "http://h/a/boot_v1.bin", "http://h/a/logo.bin", "http://h/a/Boot2.bin",
                                       "http://h/a/uboot.bin", "" }));
    // "boot" is case-sensitive and the last match wins.
    QCOMPARE(plan.bootFileName, QStringLiteral("uboot.bin"));
    // An empty object is what byType.value() gives for an unknown type; the plan for it is empty
    // too.
    QVERIFY(planDownloads(QJsonObject()).urls.isEmpty());
}

// The name is the text after the last slash, taken as it stands, and whether it may be used as a
// cache file name is decided separately. The safe column belongs to that second step.
void TestFirmwareRules::urlFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "http://h/fw/logo.bin"
                           << "logo.bin" << true;
    // The query is not cut off, so two versions of one address get different cache names.
    QTest::newRow("query kept") << "http://h/fw/logo.bin?v=2"
                                << "logo.bin?v=2" << true;
    // Nothing follows the last slash. An empty name is refused because the path built from it
    // would be the cache folder itself.
    QTest::newRow("trailing slash") << "http://h/fw/"
                                    << "" << false;
    QTest::newRow("dot") << "http://h/fw/."
                         << "." << false;
    QTest::newRow("dot dot") << "http://h/fw/.."
                             << ".." << false;
    // A backslash does not separate parts here, so the name keeps everything after "fw/". The
    // check then refuses it.
    QTest::newRow("backslash") << "http://h/fw/..\\..\\evil.bin"
                               << "..\\..\\evil.bin" << false;
    QTest::newRow("no slash at all") << "logo.bin"
                                     << "logo.bin" << true;
    // Two dots are a problem only as the whole name; inside a longer one they are ordinary
    // characters.
    QTest::newRow("dots inside a name") << "http://h/fw/a..b.bin"
                                        << "a..b.bin" << true;
}

void TestFirmwareRules::urlFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QFETCH(bool, safe);
    // The leading :: is needed: inside the class the plain name means this test slot, which hides
    // the free function.
    QCOMPARE(::urlFileName(url), name);
    QCOMPARE(isSafeCacheFileName(name), safe);
}

// The version is returned as text. Strings are trimmed and numbers are printed without padding (3
// gives "3", 1.25 gives "1.25"); anything else in the table, including a missing member, gives an
// empty string.
void TestFirmwareRules::entryVersion_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("version");
    QTest::newRow("string") << QByteArray(R"({"type":"A","version":"2.0.3"})") << "2.0.3";
    QTest::newRow("blanks trimmed") << QByteArray(R"({"version":" 2.1 "})") << "2.1";
    QTest::newRow("number") << QByteArray(R"({"version":3})") << "3";
    QTest::newRow("decimal number") << QByteArray(R"({"version":1.25})") << "1.25";
    QTest::newRow("missing") << QByteArray(R"({"type":"A"})") << "";
    QTest::newRow("object") << QByteArray(R"({"version":{"major":1}})") << "";
    QTest::newRow("null") << QByteArray(R"({"version":null})") << "";
}

void TestFirmwareRules::entryVersion()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, version);
    QCOMPARE(firmwareEntryVersion(QJsonDocument::fromJson(entry).object()), version);
}

// The message is chosen in this order: success, then the exit code for a declined request, then a
// failure text with the exit code and a piece of output. Install and uninstall differ only in
// their wording.
void TestFirmwareRules::driverMessage_data()
{
    QTest::addColumn<bool>("install");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdOut");
    QTest::addColumn<QString>("stdErr");
    QTest::addColumn<QString>("expected");
    const QString longErr = QString(200, QLatin1Char('e'));
    QTest::newRow("install ok") << true << true << 0 << ""
                                << ""
                                << "FEL WinUSB driver installed successfully.";
    QTest::newRow("uninstall ok") << false << true << 0 << "x"
                                  << ""
                                  << "FEL WinUSB driver uninstalled successfully.";
    // pkexec ends with 126 when the user dismisses the dialog. That is reported as a cancellation,
    // and stderr is left out.
    QTest::newRow("install declined") << true << false << 126 << ""
                                      << "dismissed"
                                      << "Driver installation was cancelled by the user.";
    QTest::newRow("uninstall declined") << false << false << 126 << ""
                                        << ""
                                        << "Driver uninstallation was cancelled by the user.";
    // Trimming comes before the cut: of the 200 letters exactly 180 remain, and the two leading
    // blanks do not use up any of them.
    QTest::newRow("failure, stderr cut at 180") << true << false << 3 << "out"
                                                << "  " + longErr + "  "
                                                << "FEL driver installation failed. Exit code: 3 " + longErr.left(180);
    // stderr holds only white space here and counts as empty after trimming, so stdout is used
    // instead, trimmed as well.
    QTest::newRow("failure, stdout when stderr empty") << false << false << 2 << " only out \n"
                                                       << " \n"
                                                       << "FEL driver uninstallation failed. Exit code: 2 only out";
    // Without any output the text ends with the exit code, with no blank after it. 127 differs
    // from 126 and is an ordinary failure.
    QTest::newRow("failure without output") << true << false << 127 << ""
                                            << ""
                                            << "FEL driver installation failed. Exit code: 127";
    QTest::newRow("not started") << true << false << -1 << ""
                                 << "Failed to start process: pkexec"
                                 << "FEL driver installation failed. Exit code: -1 Failed to start process: pkexec";
}

void TestFirmwareRules::driverMessage()
{
    QFETCH(bool, install);
    QFETCH(bool, success);
    QFETCH(int, exitCode);
    QFETCH(QString, stdOut);
    QFETCH(QString, stdErr);
    QFETCH(QString, expected);
    DriverRunResult r;
    r.success = success;
    r.exitCode = exitCode;
    r.stdOut = stdOut;
    r.stdErr = stdErr;
    // The last argument is the exit code that means "declined"; it is passed in, so the message
    // function does not depend on one elevation program.
    QCOMPARE(driverResultMessage(install ? installDriverAction() : uninstallDriverAction(), r, 126), expected);
}

void TestFirmwareRules::elevatedCommandKeepsScriptWhole()
{
    // Blanks, an apostrophe and double quotes in one path: everything that would break if the
    // command were put together as a single shell line.
    const QString script = QStringLiteral("/opt/My Tools/O'Brien's \"x\"/FELdrivers/install-fel-udev-rules.sh");
    const ElevatedCommand c = elevatedScriptCommand(QStringLiteral("/usr/bin/pkexec"), script, felDriverScriptSwitches(true));
    QCOMPARE(c.program, QStringLiteral("/usr/bin/pkexec"));
    // The script travels as one list element with no quoting added, because no shell reads it on
    // the way. The switch follows as a separate element.
    QCOMPARE(c.arguments, (QStringList { script, "--trigger" }));
    QVERIFY(c.missingHint.isEmpty());
}

void TestFirmwareRules::missingElevationNamesTheCommand()
{
    // An empty program path means that no elevation program was found. The command then has
    // nothing to start and carries a hint with a line the user can run by hand.
    const ElevatedCommand c = elevatedScriptCommand(QString(), QStringLiteral("/a b/O'x.sh"), { "--trigger" });
    QVERIFY(c.program.isEmpty());
    // This line is meant for a shell, so here the path is quoted. An apostrophe cannot stand
    // inside single quotes: '\'' closes them, adds an escaped apostrophe and opens them again,
    // which turns O'x.sh into O'\''x.sh.
    QVERIFY2(c.missingHint.contains(QStringLiteral("sudo sh '/a b/O'\\''x.sh' --trigger")), qPrintable(c.missingHint));
    // The whole hint survives the 180-character cut of the failure text.
    DriverRunResult r;
    r.stdErr = c.missingHint;
    QVERIFY(driverResultMessage(installDriverAction(), r, 126).endsWith(QStringLiteral("--trigger")));
}

void TestFirmwareRules::findFirstExisting()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is created at the second candidate, below docs, while the first stays missing, so
    // the search has to pass over a candidate to find it.
    const QString second = dir.filePath(QStringLiteral("a/docs/FELdrivers/x.sh"));
    QVERIFY(QDir().mkpath(QFileInfo(second).path()));
    QFile f(second);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A script under the working folder is never a candidate: it would run as root.
    const QString underWorkingDir = QDir::currentPath() + QStringLiteral("/docs/FELdrivers/x.sh");
    const QStringList candidates = felDriverScriptCandidates(dir.filePath("a"), QStringLiteral("x.sh"));
    QCOMPARE(candidates.size(), 2);
    QVERIFY(!candidates.contains(underWorkingDir));
    // The folder next to the program comes first, so a script there is preferred to one below
    // docs.
    QCOMPARE(candidates.at(0), dir.filePath("a/FELdrivers/x.sh"));
    QCOMPARE(::findFirstExisting(candidates), QDir::toNativeSeparators(second));
    // No existing candidate gives an empty string, not the last path tried.
    QCOMPARE(::findFirstExisting({ dir.filePath("none") }), QString());
}

void TestFirmwareRules::installedProgramTakesScriptsOnlyFromItsLibexec()
{
    // The installed layout: <prefix>/bin/ampliq finds the scripts that
    // "cmake --install" and the package put in <prefix>/libexec/ampliq, and
    // nowhere else (not even a FELdrivers folder next to it).
    QCOMPARE(felDriverScriptCandidates(QStringLiteral("/usr/bin"), QStringLiteral("x.sh")),
             QStringList { QStringLiteral("/usr/libexec/ampliq/FELdrivers/x.sh") });
    // The prefix comes from the program folder by replacing its last part, bin, so any prefix
    // works, including one with a blank.
    QCOMPARE(felDriverScriptCandidates(QStringLiteral("/opt/a b/bin"), QStringLiteral("x.sh")),
             QStringList { QStringLiteral("/opt/a b/libexec/ampliq/FELdrivers/x.sh") });
    // A build folder keeps the two folders next to the program.
    QCOMPARE(felDriverScriptCandidates(QStringLiteral("/work/build"), QStringLiteral("x.sh")).size(), 2);
}

// Each row spoils one thing in an otherwise accepted layout, dir/drivers/x.sh. The expected text
// names the entry at fault, which shows that the folders above the script are examined as well as
// the script.
void TestFirmwareRules::scriptTrust_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("problem"); // names the offending entry ("" = accepted)
    QTest::newRow("owned by us, nobody else can write") << "plain"
                                                        << "";
    QTest::newRow("script owned by another user") << "chown-file"
                                                  << "drivers/x.sh is owned by uid 4242, not";
    QTest::newRow("folder owned by another user") << "chown-folder"
                                                  << "drivers is owned by uid 4242, not";
    QTest::newRow("group-writable parent") << "group-writable"
                                           << "drivers is writable by group or others (mode 0775)";
    // 0757 gives write permission to others but not to the group, while the parent row with 0775
    // does the reverse; together they cover both bits.
    QTest::newRow("world-writable script") << "world-writable"
                                           << "drivers/x.sh is writable by group or others (mode 0757)";
    // The script path leads through a folder in good order, but the link ends in "open", which
    // anyone may write to. The folder of the target is what has to be named.
    QTest::newRow("link into a writable folder") << "link"
                                                 << "open is writable by group or others (mode 0777)";
    QTest::newRow("folder, not a file") << "folder"
                                        << "drivers/x.sh is not a regular file";
    QTest::newRow("missing") << "missing"
                             << "cannot resolve";
}

void TestFirmwareRules::scriptTrust()
{
    QFETCH(QString, setup);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString drivers = dir.filePath(QStringLiteral("drivers"));
    QString script = drivers + QStringLiteral("/x.sh");
    QVERIFY(QDir().mkpath(drivers));
    // Mode 0755 is set explicitly because mkpath() follows the umask: with 0002 the folder would
    // be 0775 and every row would fail for being group-writable.
    QVERIFY(QFile::setPermissions(drivers, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    if (setup == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(script));
    } else if (setup != QLatin1String("missing")) {
        // For the link row the real file goes to open/x.sh, and the path that is checked becomes a
        // link to it further down.
        QFile f(setup == QLatin1String("link") ? dir.filePath(QStringLiteral("open/x.sh")) : script);
        QVERIFY(QDir().mkpath(QFileInfo(f).path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        // Mode 0704: no write permission for group or others, so the file itself is accepted until
        // a row changes it.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther));
    }
    const QByteArray scriptName = QFile::encodeName(script);
    const QByteArray folderName = QFile::encodeName(drivers);
    if (setup.startsWith(QLatin1String("chown"))) {
        // Only root may give files away. Without root these two rows are skipped rather than
        // failed; the others still run.
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root (the CI runs as root)");
        // Uid 4242 need not exist as a user, since chown() takes the bare number. It differs from
        // the uid the rule expects, and the message repeats it.
        QCOMPARE(::chown(setup == QLatin1String("chown-file") ? scriptName.constData() : folderName.constData(), 4242, 4242), 0);
    } else if (setup == QLatin1String("group-writable")) {
        QCOMPARE(::chmod(folderName.constData(), 0775), 0);
    } else if (setup == QLatin1String("world-writable")) {
        QCOMPARE(::chmod(scriptName.constData(), 0757), 0);
    } else if (setup == QLatin1String("link")) {
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("open"))).constData(), 0777), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("open/x.sh")), script));
    }

    ScriptTrustRule rule;
    // The files belong to whoever runs the test, so the rule must expect that user instead of
    // root.
    rule.ownerUid = ::geteuid();
    // The examination ends at the temporary folder. Going further up would reach /tmp, which
    // everyone can write to, and even the "plain" row would fail.
    rule.top = dir.path();
    const ScriptTrust trust = checkScriptTrust(script, rule);
    if (problem.isEmpty()) {
        QCOMPARE(trust.reason, QString());
        QCOMPARE(trust.path, script);
    } else {
        QVERIFY2(trust.reason.contains(problem), qPrintable(trust.reason));
        // The reason starts with the full path of the entry at fault. A missing script is the
        // exception: it cannot be resolved, so that message begins with other words.
        QVERIFY2(trust.reason.startsWith(dir.path()) || setup == QLatin1String("missing"), qPrintable(trust.reason));
    }
}

void TestFirmwareRules::scriptTrustDefaultsToRootUpToTheTop()
{
    // The real rule: root owns everything up to "/". A system program
    // passes and is named by its resolved path; anything below the temporary
    // folder fails (as root because /tmp is writable by everyone, as another
    // user because the file is not root's).
    const ScriptTrustRule rule;
    QCOMPARE(rule.ownerUid, 0u);
    QCOMPARE(rule.top, QStringLiteral("/"));
    const QString system = QStandardPaths::findExecutable(QStringLiteral("env"));
    QVERIFY(!system.isEmpty());
    const ScriptTrust ok = checkScriptTrust(system);
    QCOMPARE(ok.reason, QString());
    // The program may be reached through links, for example where /bin points to /usr/bin. The
    // result names the resolved file, so what was examined is also what gets run.
    QCOMPARE(ok.path, QFileInfo(system).canonicalFilePath());

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("x.sh"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const ScriptTrust refused = checkScriptTrust(script);
    QVERIFY(!refused.reason.isEmpty());
}

namespace {
// A file that cannot be opened reads as an empty string, so a comparison with expected log text
// fails without a separate check.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

void TestFirmwareRules::systemLogWritesCrLfLinesWhenEnabled()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Logs/deep"));
    // Neither "Logs" nor "deep" exists yet; the first write has to create both.
    SystemLog log(folder, [] { return true; });
    // A fixed clock makes the file name and the time stamps predictable. Its single digits show
    // that all parts are padded: 5 ms is printed as 005.
    log.setClock([] { return QDateTime(QDate(2024, 3, 9), QTime(8, 7, 6, 5)); });
    log.write(QStringLiteral("first"));
    log.write(QStringLiteral("zweite ü"));
    QCOMPARE(log.filePath(), folder + QStringLiteral("/system_manager_20240309.log"));
    // Both lines are in one file, so a second write appends instead of replacing. The umlaut
    // checks that the text is written as UTF-8.
    QCOMPARE(readAll(log.filePath()),
             QStringLiteral("[2024-03-09 08:07:06.005] first\r\n[2024-03-09 08:07:06.005] zweite ü\r\n"));
}

void TestFirmwareRules::systemLogDisabledCreatesNoFile()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Logs"));
    bool enabled = false;
    // The callback holds a reference to the local flag, so changing the flag later takes effect in
    // the same log object, which asks again when it writes.
    SystemLog log(folder, [&enabled] { return enabled; });
    log.write(QStringLiteral("dropped"));
    QVERIFY(!QFileInfo::exists(folder));
    // Asking for the path still makes the folder.
    const QString path = log.filePath();
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(path));
    // Without a callback the log counts as switched off, and calling write() must not crash on the
    // empty function.
    SystemLog never(folder, nullptr);
    never.write(QStringLiteral("dropped"));
    QVERIFY(!QFileInfo::exists(path));
    enabled = true;
    log.write(QStringLiteral("kept"));
    // Only the end is compared because this log runs on the real clock and its time stamp is not
    // known beforehand.
    QVERIFY(readAll(path).endsWith(QStringLiteral("] kept\r\n")));
}

void TestFirmwareRules::systemLogSplitsAtMidnight()
{
    QTemporaryDir dir;
    SystemLog log(dir.path(), [] { return true; });
    QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
    // The clock reads a local variable by reference, so the test can move time forward between two
    // writes.
    log.setClock([&now] { return now; });
    log.write(QStringLiteral("old year"));
    // 23:59:59.999 plus 2 ms is 00:00:00.001 of the next day, which changes day, month and year at
    // once. The file has to be chosen again at each write; a name kept from the first one would
    // put both lines into the old file.
    now = now.addMSecs(2);
    log.write(QStringLiteral("new year"));
    QCOMPARE(readAll(dir.filePath("system_manager_20231231.log")), QStringLiteral("[2023-12-31 23:59:59.999] old year\r\n"));
    QCOMPARE(readAll(dir.filePath("system_manager_20240101.log")), QStringLiteral("[2024-01-01 00:00:00.001] new year\r\n"));
}

void TestFirmwareRules::systemLogUnopenableFileIsDropped()
{
    QTemporaryDir dir;
    SystemLog log(dir.path(), [] { return true; });
    // The date fixes the file name, so the test knows where to put the obstacle.
    log.setClock([] { return QDateTime(QDate(2024, 1, 2), QTime(3, 4)); });
    // A folder where the file should be: the open fails, nothing is thrown
    // or reported.
    QVERIFY(QDir().mkpath(dir.filePath("system_manager_20240102.log")));
    log.write(QStringLiteral("lost"));
    // The folder must still be there: the log may not remove or replace what stands in its way.
    QVERIFY(QFileInfo(dir.filePath("system_manager_20240102.log")).isDir());
}

int main(int argc, char** argv)
{
    // Comes before the application object and the tests, so that whatever looks up a user folder
    // afterwards gets the isolated one.
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestFirmwareRules tc;
    // qExec() returns the number of failed tests, which becomes the exit code: 0 means that all
    // passed.
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_firmware_rules.moc"

// The pure rules of the update: version order, check URL, request body,
// answer reading, progress text and the file digest.
#include "tests/common/TestEnv.h"
#include "update/UpdateRules.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

// Checks the update's free functions with tables: Qt Test runs each slot once per row that the
// slot of the same name ending in _data has added. The rows carry both the inputs and the expected
// result, so a new case usually needs only a new row. A column's name and type must match the
// QFETCH in the test slot, or the row fails at run time. The slots share no state, and only the
// file digest test touches the disk, in a temporary folder of its own.
class TstUpdateRules : public QObject
{
    Q_OBJECT

private slots:
    void versionOrder_data();
    void versionOrder();
    void checkUrl_data();
    void checkUrl();
    void requestBodyLayout();
    void answer_data();
    void answer();
    void progress_data();
    void progress();
    void digestOfFile_data();
    void digestOfFile();
    void digestComparison_data();
    void digestComparison();
};

void TstUpdateRules::versionOrder_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<bool>("newer");
    // Parts compare as numbers: 10 is above 4, so 1.1.10 is newer. As text "1.1.10" sorts before
    // "1.1.4" and the update would be missed.
    QTest::newRow("numeric, not text order") << "1.1.4"
                                             << "1.1.10" << true;
    QTest::newRow("extra part") << "1.1.4"
                                << "1.1.4.1" << true;
    QTest::newRow("shorter") << "1.1.4"
                             << "1.1" << false;
    QTest::newRow("extra zero part") << "1.1.4"
                                     << "1.1.4.0" << false;
    QTest::newRow("first difference decides") << "1.2"
                                              << "1.1.9" << false;
    QTest::newRow("equal") << "1.1.4"
                           << "1.1.4" << false;
    QTest::newRow("older") << "1.1.4"
                           << "1.1.3" << false;
    QTest::newRow("major") << "1.1.4"
                           << "2" << true;
    QTest::newRow("non-numeric part is 0") << "1.1.4"
                                           << "1.1.x" << false;
    // "beta" reads as 0, so the current version is 1.0 and the third part decides: nothing (0)
    // against 1.
    QTest::newRow("non-numeric current part") << "1.beta"
                                              << "1.0.1" << true;
    // The empty middle part stays in place as 0: 1.0.4 against 1.0.5. If it were dropped, the
    // current version would be 1.4 and the result would flip.
    QTest::newRow("empty parts kept") << "1..4"
                                      << "1.0.5" << true;
    QTest::newRow("empty latest") << "1.1.4"
                                  << "" << false;
}

void TstUpdateRules::versionOrder()
{
    QFETCH(QString, current);
    QFETCH(QString, latest);
    QFETCH(bool, newer);
    QCOMPARE(versionIsNewer(current, latest), newer);
}

void TstUpdateRules::checkUrl_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "http://127.0.0.1" << 8078 << "/api/check_version"
                           << "http://127.0.0.1:8078/api/check_version";
    QTest::newRow("no scheme") << "127.0.0.1" << 9000 << "/api/check_version"
                               << "http://127.0.0.1:9000/api/check_version";
    QTest::newRow("https kept") << "https://upd.example" << 443 << "/x"
                                << "https://upd.example:443/x";
    // Blanks go first, then all the slashes at the end. In the other order the trailing blanks
    // would shield the slashes and the port would land behind them.
    QTest::newRow("blanks and slashes") << "  https://upd.example///  " << 8078 << "/x"
                                        << "https://upd.example:8078/x";
    QTest::newRow("scheme is case-sensitive") << "HTTP://h" << 8078 << "/x"
                                              << "http://HTTP://h:8078/x";
    QTest::newRow("path without slash") << "http://h" << 8078 << "api/check_version"
                                        << "http://h:8078/api/check_version";
    // A port outside 1 to 65535 is replaced by 8078. This row and the next two pin both sides of
    // the range: 0 and 65536 fall back, 65535 is kept.
    QTest::newRow("port 0") << "http://h" << 0 << "/x"
                            << "http://h:8078/x";
    QTest::newRow("port too big") << "http://h" << 65536 << "/x"
                                  << "http://h:8078/x";
    QTest::newRow("port max") << "http://h" << 65535 << "/x"
                              << "http://h:65535/x";
    QTest::newRow("empty host stays empty") << "" << 8078 << "/api/check_version"
                                            << "http://:8078/api/check_version";
    QTest::newRow("blank host stays empty") << "   " << 8078 << "/x"
                                            << "http://:8078/x";
}

void TstUpdateRules::checkUrl()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, path);
    QFETCH(QString, url);
    QCOMPARE(buildCheckUrl(host, port, path), url);
}

void TstUpdateRules::requestBodyLayout()
{
    // The comparison is byte for byte: four-space indent, "platform" before "version" and a
    // newline at the end. A compact layout would carry the same data and still fail here.
    QCOMPARE(checkRequestBody(QStringLiteral("linux"), QStringLiteral("1.1.4")),
             QByteArray("{\n    \"platform\": \"linux\",\n    \"version\": \"1.1.4\"\n}\n"));
}

// "valid" says only that the body is JSON with an object at its root. An answer can therefore be
// valid and offer nothing, as when "data" is absent or is an array.
void TstUpdateRules::answer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("need");
    QTest::addColumn<QString>("latest");
    const QByteArray full = R"({"data":{"need_update":true,"url":"http://h/i","latest_version":"1.2","sha256":"ab","desc":"d"}})";
    QTest::newRow("offer") << full << true << true << "1.2";
    // Only the JSON boolean true counts as an offer. The text "true" gives false, yet
    // latest_version is still read from the same object.
    QTest::newRow("need as string") << QByteArray(R"({"data":{"need_update":"true","latest_version":"1.2"}})") << true << false
                                    << "1.2";
    QTest::newRow("need as 1") << QByteArray(R"({"data":{"need_update":1}})") << true << false << "";
    QTest::newRow("data not an object") << QByteArray(R"({"data":[{"need_update":true}]})") << true << false << "";
    QTest::newRow("no data") << QByteArray(R"({"need_update":true})") << true << false << "";
    QTest::newRow("root array") << QByteArray(R"([{"data":{"need_update":true}}])") << false << false << "";
    QTest::newRow("not json") << QByteArray("<html>busy</html>") << false << false << "";
    QTest::newRow("empty") << QByteArray() << false << false << "";
}

void TstUpdateRules::answer()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, valid);
    QFETCH(bool, need);
    QFETCH(QString, latest);
    const CheckAnswer a = parseCheckAnswer(body);
    QCOMPARE(a.valid, valid);
    QCOMPARE(a.needUpdate, need);
    QCOMPARE(a.latestVersion, latest);
    // Only the "offer" row gets here, so the literals are that row's values. Another row with need
    // set to true must carry the same url, sha256 and desc.
    if (need) {
        QCOMPARE(a.url, QStringLiteral("http://h/i"));
        QCOMPARE(a.sha256, QStringLiteral("ab"));
        QCOMPARE(a.desc, QStringLiteral("d"));
    }
}

// The text is received / total as a floating-point quotient with six significant digits, not a
// percentage: 50 of 100 gives "0.5", and a finished download gives "1" without decimals.
void TstUpdateRules::progress_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << qint64(50) << qint64(100) << "0.5";
    QTest::newRow("six digits") << qint64(123457) << qint64(1000000) << "0.123457";
    QTest::newRow("rounded") << qint64(1) << qint64(3) << "0.333333";
    QTest::newRow("whole") << qint64(52428800) << qint64(52428800) << "1";
    QTest::newRow("start") << qint64(0) << qint64(100) << "0";
    // 1 / 52428800 is about 0.0000000190735, small enough for the number format to switch to an
    // exponent. Code that reads the text must accept that form.
    QTest::newRow("small") << qint64(1) << qint64(52428800) << "1.90735e-08";
    // Qt reports -1 as the total when the length is unknown, so 2048 / -1 gives "-2048". The minus
    // sign is what tells this case from real progress.
    QTest::newRow("unknown total") << qint64(2048) << qint64(-1) << "-2048";
    // Dividing by zero gives "inf" only in floating point; an integer division here would be
    // undefined.
    QTest::newRow("zero total") << qint64(5) << qint64(0) << "inf";
}

void TstUpdateRules::progress()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(progressText(received, total), text);
}

// The largest size is 24593 bytes: three full blocks and a rest of 17, so a short last read must
// be hashed with its real length.
void TstUpdateRules::digestOfFile_data()
{
    QTest::addColumn<int>("size");
    // Around the 8192-byte block edges.
    for (int size : { 0, 1, 8191, 8192, 8193, 3 * 8192 + 17 })
        QTest::addRow("%d bytes", size) << size;
}

void TstUpdateRules::digestOfFile()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    QByteArray data(size, '\0');
    // 31 is odd, so the pattern 7, 38, 69 and so on passes through all 256 byte values, zero
    // included, before it repeats. Reading that stops at a zero byte or changes line ends would
    // give another digest.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 31 + 7) & 0xff);
    QFile file(dir.filePath(QStringLiteral("f.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    // Closing flushes the buffered bytes; without it the digest could be taken from a file that is
    // still shorter than data.
    file.close();
    // The expected value is hashed in one go from memory, independent of any block reading.
    // toHex() writes lower case, which fixes the letter case of the result too.
    QCOMPARE(fileSha256(file.fileName()),
             QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
    QCOMPARE(fileSha256(dir.filePath(QStringLiteral("missing"))), QString());
    QCOMPARE(fileSha256(dir.path()), QString()); // a folder is not readable as a file
}

void TstUpdateRules::digestComparison_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("match");
    const QString d = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    QTest::newRow("same") << d << d << true;
    QTest::newRow("upper-case expected") << d << d.toUpper() << true;
    QTest::newRow("different") << d << QString(64, QLatin1Char('0')) << false;
    QTest::newRow("empty expected") << d << "" << false;
    // An unreadable file has an empty local digest. Two empty strings are equal, but must not
    // match, or an answer without a digest would accept a file that could not be read.
    QTest::newRow("unreadable file, empty expected") << ""
                                                     << "" << false;
    QTest::newRow("blank expected") << d << "  " << false;
}

void TstUpdateRules::digestComparison()
{
    QFETCH(QString, local);
    QFETCH(QString, expected);
    QFETCH(bool, match);
    QCOMPARE(digestsMatch(local, expected), match);
}

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TstUpdateRules tc;
    // qExec returns the number of failed tests, so the process exits with 0 only when all of them
    // passed.
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_update_rules.moc"

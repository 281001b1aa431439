/*
 * Checks the functions that turn raw instrument packets into values and values back into packets,
 * with neither a device nor an application object. The packets built here carry a zero byte, the
 * type and a length byte, and the payload follows from byte 3. In the table-driven tests the _data
 * slot supplies input bytes and an expected result, and the test passes them through one packet::
 * function. The incoming side covers validity, text fields, log lines and measurements; the
 * outgoing side covers control packets, curve packets and the report handed to the device.
 */
#include "device/PacketCodec.h"
#include "tests/unit/device/PacketBuilders.h"

#include <QtTest>

using namespace testpackets;

class TestPacketCodec : public QObject
{
    Q_OBJECT
private slots:
    void validity_data();
    void validity();
    void textFields_data();
    void textFields();
    void deviceLogText_data();
    void deviceLogText();
    void traceText_data();
    void traceText();
    void measurementDecodesAllFourteenValues();
    void uiControlPacketKeepsLowEightBits_data();
    void uiControlPacketKeepsLowEightBits();
    void curvePacketCount_data();
    void curvePacketCount();
    void curvePacketsCarrySamplesInOrder();
    void writeReportIsReportZeroPlus64Bytes_data();
    void writeReportIsReportZeroPlus64Bytes();
};

// The length byte may equal the packet size or be one less. For 64 bytes 0x40 (64) and 0x3F (63)
// pass and 0x3E (62) fails; for 10 bytes 10 and 9 pass and 8 fails.
void TestPacketCodec::validity_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<bool>("valid");
    QTest::newRow("measurement 64/0x40") << blank(0x01) << true;
    QTest::newRow("measurement 64/0x3F") << blank(0x01, 64, 0x3F) << true;
    QTest::newRow("measurement 64/0x3E") << blank(0x01, 64, 0x3E) << false;
    QTest::newRow("log 10/len 10") << blank(0x05, 10, 10) << true;
    QTest::newRow("log 10/len 9") << blank(0x05, 10, 9) << true;
    QTest::newRow("log 10/len 8") << blank(0x05, 10, 8) << false;
    QTest::newRow("info") << blank(0x02) << true;
    QTest::newRow("multimeter") << blank(0x04) << true;
    QTest::newRow("ui control") << blank(0x10) << true;
    // Curve packets are built for sending, so a well-formed one is still refused on the receiving
    // side.
    QTest::newRow("curve type received") << blank(0x03) << false;
    QTest::newRow("type 0") << blank(0x00) << false;
    QTest::newRow("type 0xFF") << blank(0xFF) << false;
    // Three header bytes are enough here although type 1 needs 59 bytes to be decoded: validity
    // looks at the header, and the decoder checks its own minimum size.
    QTest::newRow("3 bytes len 3") << bytes({ 0, 1, 3 }) << true;
    QTest::newRow("2 bytes") << bytes({ 0, 1 }) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestPacketCodec::validity()
{
    // The fetched variable has the same name as the namespace. The call packet::isValid still
    // works, because a name in front of :: is looked up among namespaces and types, not variables.
    QFETCH(QByteArray, packet);
    QFETCH(bool, valid);
    QCOMPARE(packet::isValid(packet), valid);
}

void TestPacketCodec::textFields_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("latin1");
    QTest::addColumn<QString>("utf8");
    // Blanks are trimmed from both ends and the zero ends the text, so 8 characters come back as
    // 5.
    QTest::newRow("short text, zero padded") << deviceInfo("  ID-42 ", "") << 3 << 16 << "ID-42"
                                             << "ID-42";
    // 18 letters meet a field of 16 bytes: P is the last one returned, and the missing terminator
    // must not let the decoder run on into the next field.
    QTest::newRow("full width, no terminator") << deviceInfo("ABCDEFGHIJKLMNOPQR", "") << 3 << 16 << "ABCDEFGHIJKLMNOP"
                                               << "ABCDEFGHIJKLMNOP";
    // The packet has 8 bytes and the text starts at byte 3, so 5 letters remain even though the
    // field could hold 16.
    QTest::newRow("cut at packet end") << text(0x02, 3, "abcdefgh", 8) << 3 << 16 << "abcde"
                                       << "abcde";
    // An offset past the end, 19 in a packet of 10 bytes, gives an empty string.
    QTest::newRow("offset beyond packet") << blank(0x02, 10) << 19 << 16 << ""
                                          << "";
    // The two bytes CE A9 are one character in UTF-8 but two in Latin-1, which is why the expected
    // columns differ.
    QTest::newRow("utf-8 ohm") << text(0x04, 4, "1.2 k\xCE\xA9") << 4 << 20 << QString::fromLatin1("1.2 k\xCE\xA9")
                               << QString::fromUtf8("1.2 k\xCE\xA9");
    // The byte FF cannot occur in UTF-8. The decoder returns U+FFFD for it and does not switch to
    // the Latin-1 reading.
    QTest::newRow("invalid utf-8 keeps replacement")
        << text(0x04, 4, "\xFF") << 4 << 20 << QString::fromLatin1("\xFF") << QString(QChar(0xFFFD));
    QTest::newRow("blank utf-8 falls back, still blank") << text(0x04, 4, "   ") << 4 << 20 << ""
                                                         << "";
}

void TestPacketCodec::textFields()
{
    QFETCH(QByteArray, packet);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(QString, latin1);
    QFETCH(QString, utf8);
    QCOMPARE(packet::latin1Field(packet, offset, width), latin1);
    QCOMPARE(packet::utf8Field(packet, offset, width), utf8);
}

void TestPacketCodec::deviceLogText_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("text");
    QTest::newRow("line") << text(0x05, 3, " boot ok ") << "boot ok";
    // 61 is 64 less the 3 header bytes: the text fills the packet to its last byte and ends there
    // without a zero.
    QTest::newRow("no terminator") << text(0x05, 3, QByteArray(61, 'x')) << QString(61, QLatin1Char('x'));
    // The text is placed at byte 4, so byte 3 stays zero and ends the line before it begins.
    QTest::newRow("starts with zero") << text(0x05, 4, "hidden") << "";
    QTest::newRow("blanks only") << text(0x05, 3, "   \t ") << "";
    QTest::newRow("utf-8") << text(0x05, 3, "\xE6\xB8\xA9\xE5\xBA\xA6") << QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6");
    QTest::newRow("4 bytes") << bytes({ 0, 5, 4, 'A' }) << "A";
}

void TestPacketCodec::deviceLogText()
{
    // This local variable hides the builder function text() for the rest of the test.
    QFETCH(QByteArray, packet);
    QFETCH(QString, text);
    QCOMPARE(packet::deviceLogText(packet), text);
}

void TestPacketCodec::traceText_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QString>("trace");
    // The blank after the count stays even when no bytes follow, so the expected string ends with
    // one.
    QTest::newRow("empty") << QByteArray() << "len=0 ";
    QTest::newRow("three") << bytes({ 0x00, 0x01, 0x40 }) << "len=3 00 01 40";
    QTest::newRow("upper case") << bytes({ 0xab, 0x0f }) << "len=2 AB 0F";
    QTest::newRow("64 bytes") << blank(0x10) << QStringLiteral("len=64 00 10 40") + QStringLiteral(" 00").repeated(61);
}

void TestPacketCodec::traceText()
{
    QFETCH(QByteArray, packet);
    QFETCH(QString, trace);
    QCOMPARE(packet::traceText(packet), trace);
}

// The 14 floats need 3 + 14 * 4 = 59 bytes. Value i is expected to be 1.5 + i, so a swapped or
// shifted field shows up.
void TestPacketCodec::measurementDecodesAllFourteenValues()
{
    const packet::MeasurementValues v = packet::measurementValues(measurement(1.5f, 59));
    for (int i = 0; i < 14; ++i)
        QCOMPARE(v[static_cast<size_t>(i)], 1.5f + static_cast<float>(i));
    // With 58 bytes the first float is still complete, yet it comes back as 0 and not 1.5: a short
    // packet is not decoded in part.
    const packet::MeasurementValues shortOne = packet::measurementValues(measurement(1.5f, 58));
    QCOMPARE(shortOne[0], 0.0f);
}

// The arguments name the layers first and the direction last, while the packet has the direction
// in byte 3 and the layers in bytes 4 to 7.
void TestPacketCodec::uiControlPacketKeepsLowEightBits_data()
{
    QTest::addColumn<QList<int>>("args"); // layer0..3, direction
    QTest::addColumn<QByteArray>("head"); // bytes 0..7
    QTest::newRow("screen 3") << QList<int> { 3, 255, 255, 255, 1 } << bytes({ 0, 0x10, 0x40, 1, 3, 255, 255, 255 });
    // Values outside a byte are cut, not clamped: 300 - 256 = 44. In the next row -1 becomes 255
    // and 258 becomes 2.
    QTest::newRow("300 -> 44") << QList<int> { 300, 0, 0, 0, 0 } << bytes({ 0, 0x10, 0x40, 0, 44, 0, 0, 0 });
    QTest::newRow("negative") << QList<int> { -1, 4, 1, 2, 258 } << bytes({ 0, 0x10, 0x40, 2, 255, 4, 1, 2 });
}

void TestPacketCodec::uiControlPacketKeepsLowEightBits()
{
    QFETCH(QList<int>, args);
    QFETCH(QByteArray, head);
    const QByteArray p = packet::uiControlPacket(args[0], args[1], args[2], args[3], args[4]);
    QCOMPARE(p.size(), 64);
    QCOMPARE(p.left(8), head);
    QCOMPARE(p.mid(8), QByteArray(56, '\0'));
}

// A packet holds 14 samples, so 15 need two. The total travels in one byte, which makes 14 * 255 =
// 3570 the largest curve. For 3571 the count still says 256, but no packets are built.
void TestPacketCodec::curvePacketCount_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("built");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("14") << 14 << 1 << 1;
    QTest::newRow("15") << 15 << 2 << 2;
    QTest::newRow("3570") << 3570 << 255 << 255;
    QTest::newRow("3571 refused") << 3571 << 256 << 0;
}

void TestPacketCodec::curvePacketCount()
{
    QFETCH(int, samples);
    QFETCH(int, count);
    QFETCH(int, built);
    QCOMPARE(packet::curvePacketCount(samples), count);
    QCOMPARE(packet::curvePackets(QVector<float>(samples, 1.0f)).size(), built);
}

void TestPacketCodec::curvePacketsCarrySamplesInOrder()
{
    QVector<float> samples;
    for (int i = 0; i < 15; ++i)
        samples.append(0.25f * static_cast<float>(i));
    const QVector<QByteArray> packets = packet::curvePackets(samples);
    QCOMPARE(packets.size(), 2);

    // Byte 3 holds the total and byte 4 the index from zero. The samples start at byte 5 and end
    // at 5 + 14 * 4 = 61; comparing whole packets also checks that the last 3 bytes are zero.
    QByteArray first = blank(0x03);
    first[3] = 2;
    for (int i = 0; i < 14; ++i)
        putFloat(first, 5 + 4 * i, samples[i]);
    QCOMPARE(packets[0], first);

    QByteArray second = blank(0x03);
    second[3] = 2;
    second[4] = 1;
    putFloat(second, 5, samples[14]);
    QCOMPARE(packets[1], second); // the remainder, then zeros
}

// The report is 65 bytes whatever comes in: 1 + 3 + 61 when a short packet is padded, and 1 + 64
// when 70 bytes are cut by 6.
void TestPacketCodec::writeReportIsReportZeroPlus64Bytes_data()
{
    QTest::addColumn<QByteArray>("packet");
    QTest::addColumn<QByteArray>("report");
    QTest::newRow("short padded") << bytes({ 0, 0x10, 0x40 }) << (bytes({ 0, 0, 0x10, 0x40 }) + QByteArray(61, '\0'));
    QTest::newRow("long cut") << QByteArray(70, 'x') << (QByteArray(1, '\0') + QByteArray(64, 'x'));
}

void TestPacketCodec::writeReportIsReportZeroPlus64Bytes()
{
    QFETCH(QByteArray, packet);
    QFETCH(QByteArray, report);
    QCOMPARE(packet::writeReport(packet), report);
}

QTEST_APPLESS_MAIN(TestPacketCodec)
#include "tst_packetcodec.moc"

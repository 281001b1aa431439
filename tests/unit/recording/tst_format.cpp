// Session file rows: the header, the shape of measurement and gap rows in
// both formats, values that read back to the same float, and the table of
// the 14 values against the link's own properties.
#include "device/HidLink.h"
#include "device/MeasurementChannels.h"
#include "recording/RowFormat.h"
#include "tests/unit/device/LinkFixture.h"
#include "tests/unit/device/PacketBuilders.h"
#include "tests/unit/recording/RecordingHelpers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Holds the writer and the reader of session rows to literal texts and to each other. Three tests
// tie the channel table to HidLink's meta-object; the row tests build a SessionRow with the
// recordingtest helpers, append it to a byte array, and compare the text, the parsed row or both.
// QTest runs the private slots in the order declared and calls a slot once for each row added by
// the function of the same name plus _data. The tests share no object state, but two of them
// change the process-wide TZ variable and set it again before they compare.
class TestFormat : public QObject
{
    Q_OBJECT
private slots:
    void headerNamesEveryColumnWithItsUnit();
    void channelTableMatchesTheLinkProperties();
    void linkMeasurementPropertiesAreExactlyTheTable();
    void channelsForThePagesCarryUnitAndDecimals();
    void csvRowShape_data();
    void csvRowShape();
    void jsonLinesCarryTheSameContent();
    void floatsReadBackExactly_data();
    void floatsReadBackExactly();
    void wallTimeHasMillisecondsAndOffset_data();
    void wallTimeHasMillisecondsAndOffset();
    void readerCountsACutLastLine();
    void everyShortestTextReadsBackBitForBit();
    void deviceLinesReadBackBeforeTheRows_data();
    void deviceLinesReadBackBeforeTheRows();
    void wallTimesReadBackToTheMillisecond_data();
    void wallTimesReadBackToTheMillisecond();
};

void TestFormat::headerNamesEveryColumnWithItsUnit()
{
    // The expected header is spelled out rather than built from the channel table, so a renamed,
    // moved or added column fails here. It holds 17 names: elapsed_ms and time, 14 values, and
    // event.
    QCOMPARE(rowformat::csvHeader(),
             QByteArray("elapsed_ms,time,main_voltage_V,main_current_A,main_power_W,main_capacity_mAh,main_time_s,"
                        "typec_voltage_V,typec_current_A,typec_power_W,typec_dplus_V,typec_dminus_V,typec_cc1_V,"
                        "typec_cc2_V,typec_capacity_mAh,typec_time_s,event\r\n"));
}

void TestFormat::channelTableMatchesTheLinkProperties()
{
    // Every row of the table names a float property of HidLink, and a
    // packet whose i-th value is 10 + i shows 10 + index there.
    LinkFixture fixture;
    HidLink* link = fixture.start();
    link->handleIncomingPacket(testpackets::measurement(10.0f));
    for (const measurement::Channel& c : measurement::kChannels) {
        // indexOfProperty gives -1 for a name the class does not have, so this must be tested
        // before the index is used for the type name.
        const int p = HidLink::staticMetaObject.indexOfProperty(c.property);
        QVERIFY2(p >= 0, c.property);
        QCOMPARE(HidLink::staticMetaObject.property(p).typeName(), "float");
        QCOMPARE(link->property(c.property).toFloat(), 10.0f + c.index);
    }
}

void TestFormat::linkMeasurementPropertiesAreExactlyTheTable()
{
    // The values the pages bind, by the names QML has always used: the table
    // makes them, so no other float property notifies measurementChanged.
    const QStringList expected { "mainInputVoltage",  "mainOutputCurrent",  "mainPower",         "mainMah",
                                 "mainTimeSec",       "typeCInputVoltage",  "typeCInputCurrent", "typeCInputPower",
                                 "typeCDPlusVoltage", "typeCDMinusVoltage", "typeCCC1Voltage",   "typeCCC2Voltage",
                                 "typeCMah",          "typeCTimeSec" };
    const QMetaObject& meta = HidLink::staticMetaObject;
    const QMetaMethod changed = QMetaMethod::fromSignal(&HidLink::measurementChanged);
    QStringList notifying;
    // Starting at propertyOffset leaves out what HidLink inherits, such as QObject's objectName,
    // and the loop follows declaration order.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        // Both conditions count: a property of another type may notify through measurementChanged,
        // and a float with a different notify signal is not one of the 14.
        if (p.notifySignal() == changed && QByteArray(p.typeName()) == "float")
            notifying << QString::fromLatin1(p.name());
    }
    QStringList table;
    for (const measurement::Channel& c : measurement::kChannels)
        table << QString::fromLatin1(c.property);
    // Lists compare element by element, so the order of the properties and of the table must match
    // the expected one, not just the names.
    QCOMPARE(notifying, expected);
    QCOMPARE(table, expected);
}

void TestFormat::channelsForThePagesCarryUnitAndDecimals()
{
    const QVariantMap channels = HidLink::channels();
    QCOMPARE(channels.size(), int(measurement::kChannels.size()));
    for (const measurement::Channel& c : measurement::kChannels) {
        // A missing name yields an empty map, which then shows up as an empty unit.
        const QVariantMap entry = channels.value(QLatin1String(c.property)).toMap();
        QCOMPARE(entry.value("index").toInt(), c.index);
        QCOMPARE(entry.value("unit").toString(), QLatin1String(c.unit));
        QCOMPARE(entry.value("decimals").toInt(), c.decimals);
        QCOMPARE(entry.value("column").toString(), measurement::columnName(c));
    }
    // The rows the pages show with fewer digits than the rest.
    QCOMPARE(channels.value("typeCDPlusVoltage").toMap().value("decimals").toInt(), 2);
    QCOMPARE(channels.value("typeCCC2Voltage").toMap().value("decimals").toInt(), 2);
    QCOMPARE(channels.value("mainMah").toMap().value("unit").toString(), QStringLiteral("mAh"));
    QCOMPARE(channels.value("mainInputVoltage").toMap().value("decimals").toInt(), 3);
}

void TestFormat::csvRowShape_data()
{
    QTest::addColumn<SessionRow>("row");
    QTest::addColumn<QByteArray>("valuesAndEvent");

    // 5.1 V and 0.25 A give the 1.275 W the expected text has in third place, without the test
    // setting it.
    SessionRow m = recordingtest::row(1234, 5.1f, 0.25f);
    m.values[4] = 17.0f;
    QTest::newRow("measurement") << m << QByteArray("5.1,0.25,1.275,0,17,0,0,0,0,0,0,0,0,0,");
    SessionRow r = m;
    r.event = SessionRow::Reconnected;
    QTest::newRow("first after a gap") << r << QByteArray("5.1,0.25,1.275,0,17,0,0,0,0,0,0,0,0,0,reconnected");
    QTest::newRow("gap mark") << recordingtest::gap(1234) << QByteArray(",,,,,,,,,,,,,,disconnected");
}

void TestFormat::csvRowShape()
{
    QFETCH(SessionRow, row);
    QFETCH(QByteArray, valuesAndEvent);
    QByteArray out;
    rowformat::appendCsv(out, row);
    QVERIFY(out.endsWith("\r\n"));
    QCOMPARE(out.count('\n'), 1);
    // QByteArray::split keeps empty fields, so a gap row's 14 blanks still count and the row has
    // as many fields as the header.
    const QList<QByteArray> fields = out.chopped(2).split(',');
    QCOMPARE(fields.size(), rowformat::columns().size());
    QCOMPARE(fields[0], QByteArray("1234"));
    // The time field depends on the local zone, so the text is compared only from behind the
    // second comma, which is where 5.1 starts in the measurement row.
    QCOMPARE(out.chopped(2).mid(out.indexOf(',', out.indexOf(',') + 1) + 1), valuesAndEvent);

    SessionRow back;
    QVERIFY(rowformat::parseCsvLine(out, &back));
    QCOMPARE(back.elapsedMs, row.elapsedMs);
    QCOMPARE(back.wallMs, row.wallMs);
    QCOMPARE(back.event, row.event);
    // A gap row has blank value fields, so there is nothing written to compare the parsed values
    // with.
    if (row.hasValues())
        QVERIFY(back.values == row.values);
}

void TestFormat::jsonLinesCarryTheSameContent()
{
    SessionRow nanRow = recordingtest::row(300, 5.0f, 1.0f);
    // Index 7 is typec_power_W; CSV writes nan there, while JSON has no such number and must carry
    // null.
    nanRow.values[7] = std::nanf("");
    const QVector<SessionRow> rows { recordingtest::row(0, 5.25f, 1.5f, 0.125f), recordingtest::gap(100),
                                     [] {
                                         SessionRow r = recordingtest::row(200, 9.0f, 0.75f);
                                         r.event = SessionRow::Reconnected;
                                         return r;
                                     }(),
                                     nanRow };
    for (const SessionRow& row : rows) {
        QByteArray csv;
        QByteArray json;
        rowformat::appendCsv(csv, row);
        rowformat::appendJsonLine(json, row);
        // JSON rows end in a bare line feed, unlike the CR LF of the CSV rows.
        QVERIFY(json.endsWith("}\n"));

        // Same keys as the CSV columns, in the same order, same values.
        const QJsonObject o = QJsonDocument::fromJson(json).object();
        QCOMPARE(o.keys().size(), rowformat::columns().size());
        const QList<QByteArray> fields = csv.chopped(2).split(',');
        const QStringList names = rowformat::columns();
        for (int i = 0; i < names.size(); ++i) {
            const QJsonValue v = o.value(names[i]);
            const QByteArray f = fields[i];
            // Column 1 is the time and the last one the event: both are text. The others are
            // numbers, with null in JSON where CSV has a blank or nan.
            if (i == 1 || i == names.size() - 1)
                QCOMPARE(v.toString().toLatin1(), f);
            else if (f.isEmpty() || f == "nan")
                QVERIFY2(v.isNull(), qPrintable(names[i]));
            else
                QCOMPARE(v.toDouble(), f.toDouble());
        }
        SessionRow a;
        SessionRow b;
        QVERIFY(rowformat::parseCsvLine(csv, &a));
        QVERIFY(rowformat::parseJsonLine(json, &b));
        QCOMPARE(a.elapsedMs, b.elapsedMs);
        QCOMPARE(a.wallMs, b.wallMs);
        QCOMPARE(a.event, b.event);
        // hasValues in the loop condition skips the values of a gap row. NaN is unequal to itself,
        // so two NaNs have to be accepted by a test of their own.
        for (std::size_t i = 0; a.hasValues() && i < a.values.size(); ++i)
            QVERIFY(a.values[i] == b.values[i] || (std::isnan(a.values[i]) && std::isnan(b.values[i])));
    }
}

void TestFormat::floatsReadBackExactly_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    // Each text is the shortest that still reads back to the same float: 4.9670200f drops its
    // trailing zero, and 0.1f + 0.2f rounds to the float nearest 0.3, so 0.3 is enough.
    QTest::newRow("one decimal") << 5.1f << QByteArray("5.1");
    QTest::newRow("whole") << 12.0f << QByteArray("12");
    QTest::newRow("zero") << 0.0f << QByteArray("0");
    QTest::newRow("negative") << -0.02f << QByteArray("-0.02");
    QTest::newRow("full precision") << 4.9670200f << QByteArray("4.96702");
    QTest::newRow("tiny") << 1.0e-7f << QByteArray("1e-07");
    QTest::newRow("odd float") << 0.1f + 0.2f << QByteArray("0.3");
    QTest::newRow("nan") << std::nanf("") << QByteArray("nan");
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << QByteArray("inf");
}

void TestFormat::floatsReadBackExactly()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QByteArray out;
    rowformat::appendFloat(out, value);
    QCOMPARE(out, text);
    SessionRow r = recordingtest::row(0, value, 0.0f);
    QByteArray line;
    rowformat::appendCsv(line, r);
    SessionRow back;
    QVERIFY(rowformat::parseCsvLine(line, &back));
    if (std::isnan(value))
        QVERIFY(std::isnan(back.values[0]));
    else
        QCOMPARE(back.values[0], value); // bit for bit: QCOMPARE on floats is fuzzy, so also:
    QVERIFY(std::isnan(value) || std::memcmp(&back.values[0], &value, sizeof value) == 0);
}

void TestFormat::wallTimeHasMillisecondsAndOffset_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    // 2026-12-18 18:29:23.045 UTC
    QTest::newRow("UTC") << QByteArray("UTC") << QStringLiteral("2026-12-18T18:29:23.045+00:00");
    // An offset with minutes in it: 18:29:23.045 plus 5:30 is 23:59:23.045, still the same day,
    // and the suffix must read +05:30.
    QTest::newRow("half-hour ahead") << QByteArray("Asia/Kolkata") << QStringLiteral("2026-12-18T23:59:23.045+05:30");
    QTest::newRow("behind") << QByteArray("America/New_York") << QStringLiteral("2026-12-18T13:29:23.045-05:00");
}

void TestFormat::wallTimeHasMillisecondsAndOffset()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    // The C library keeps the zone it last read, so tzset must follow each change of TZ.
    tzset();
    const QString got = rowformat::wallTimeText(1797618563045);
    // The saved text goes back before the compare, because a failing QCOMPARE returns at once and
    // would leave this zone set for the tests after it.
    qputenv("TZ", saved);
    tzset();
    QCOMPARE(got, text);
}

void TestFormat::readerCountsACutLastLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.csv"));
    QByteArray content = rowformat::csvHeader();
    rowformat::appendCsv(content, recordingtest::row(0, 5.0f, 1.0f));
    rowformat::appendCsv(content, recordingtest::gap(100));
    QByteArray third;
    rowformat::appendCsv(third, recordingtest::row(200, 5.0f, 1.0f));
    content += third.left(third.size() / 2); // killed in the middle of a row
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const rowformat::ParsedSession s = rowformat::readSessionFile(path);
    // A cut tail is no error of the file: the two whole rows are kept and the rest is only counted
    // as one bad line.
    QVERIFY(s.error.isEmpty());
    QCOMPARE(s.rows.size(), 2);
    QCOMPARE(s.rows[1].event, SessionRow::Disconnected);
    QCOMPARE(s.badLines, 1);
}

void TestFormat::everyShortestTextReadsBackBitForBit()
{
    // The reader's own decimal path against the writer's shortest texts:
    // a spread of bit patterns over every exponent, plus the neighbours of
    // values the instrument sends. Each must come back bit for bit.
    QVector<quint32> patterns;
    // 0x7F800000 is the pattern of infinity, so every pattern below it is a finite float. A step
    // of 7919 takes about 1059 patterns from each exponent's 8388608.
    for (quint64 bits = 0; bits < 0x7F800000u; bits += 7919)
        patterns.append(static_cast<quint32>(bits));
    // Adding to the bits of a positive float steps to the next floats up, subtracting steps down,
    // so each base brings 1999 neighbours on either side.
    for (const float base : { 5.0f, 0.1f, 0.02f, 20.0f, 4.96702f, 1234.5f }) {
        quint32 b = 0;
        std::memcpy(&b, &base, 4);
        for (quint32 d = 0; d < 2000; ++d)
            patterns << b + d << b - d;
    }
    int checked = 0;
    for (const quint32 bits : qAsConst(patterns)) {
        // With the sign bit set the same patterns test negative numbers, and pattern 0 becomes
        // minus zero, which equals zero under == and is told apart here by its bits.
        for (const quint32 sign : { 0u, 0x80000000u }) {
            const quint32 pattern = bits | sign;
            float v = 0;
            std::memcpy(&v, &pattern, 4);
            SessionRow r = recordingtest::row(0, v, 0.0f);
            QByteArray line;
            rowformat::appendCsv(line, r);
            SessionRow back;
            QVERIFY2(rowformat::parseCsvLine(line, &back), line.constData());
            quint32 got = 0;
            std::memcpy(&got, &back.values[0], 4);
            if (got != pattern)
                QFAIL(qPrintable(QStringLiteral("%1 read back as %2 (%3)")
                                     .arg(pattern, 8, 16)
                                     .arg(got, 8, 16)
                                     .arg(QString::fromLatin1(line))));
            ++checked;
        }
    }
    // A guard against the loops shrinking unnoticed: 270122 spread patterns and 24000 around the
    // bases, each with both signs, make 588244 checks.
    QVERIFY(checked > 500000);
}

void TestFormat::deviceLinesReadBackBeforeTheRows_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("CSV") << int(rowformat::Format::Csv);
    QTest::newRow("JSON Lines") << int(rowformat::Format::JsonLines);
}

void TestFormat::deviceLinesReadBackBeforeTheRows()
{
    QFETCH(int, format);
    const auto f = static_cast<rowformat::Format>(format);
    const rowformat::FileHeader header { QStringLiteral("APQ-SIM-000418"), QStringLiteral("1-2.3"), QStringLiteral("Tester") };
    QByteArray content = rowformat::fileStart(f, header);
    rowformat::append(content, recordingtest::row(0, 5.0f, 1.0f), f);
    rowformat::append(content, recordingtest::row(100, 5.5f, 1.0f), f);
    QTemporaryDir dir;
    // The name has no extension, so the reader has only the content to tell CSV from JSON Lines.
    QFile file(dir.filePath(QStringLiteral("s")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const rowformat::ParsedSession s = rowformat::readSessionFile(file.fileName());
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(s.header.device, header.device);
    QCOMPARE(s.header.port, header.port);
    QCOMPARE(s.header.product, header.product);
    QCOMPARE(s.rows.size(), 2);
    QCOMPARE(s.rows[1].values[0], 5.5f);
    QCOMPARE(s.badLines, 0);
}

void TestFormat::wallTimesReadBackToTheMillisecond_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("wallMs");
    QTest::newRow("UTC") << QByteArray("UTC") << qint64(1797618563045);
    // 999 ms must stay in its own second; rounding would carry it into the next.
    QTest::newRow("half-hour ahead") << QByteArray("Asia/Kolkata") << qint64(1797618563999);
    QTest::newRow("behind, leap day") << QByteArray("America/New_York") << qint64(1709208000001); // 2024-02-29
    // 400 days before the epoch plus 7 ms, a negative count: the seconds must round down for the
    // rest to be 7 ms and not -993.
    QTest::newRow("before 1970") << QByteArray("Europe/Berlin") << qint64(-86400000LL * 400 + 7);
}

void TestFormat::wallTimesReadBackToTheMillisecond()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, wallMs);
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    tzset();
    SessionRow r = recordingtest::row(0, 1.0f, 0.0f);
    r.wallMs = wallMs;
    QByteArray line;
    rowformat::appendCsv(line, r);
    qputenv("TZ", saved);
    tzset();
    // The row was written in the test's zone but is parsed after the saved one is back, so the
    // reader has to go by the offset in the text, not by the local zone.
    SessionRow back;
    QVERIFY2(rowformat::parseCsvLine(line, &back), line.constData());
    QCOMPARE(back.wallMs, wallMs);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestFormat tc;
    // The result of qExec, zero when no test failed, becomes the exit code that the test runner
    // sees.
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_format.moc"

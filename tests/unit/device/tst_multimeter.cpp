/*
 * Follows multimeter packets from raw text to stored records. The rules unify units, split number
 * from unit, refuse texts without a usable value and build the keys by which two readings count as
 * the same. The tracker wants the same text in five packets running, then records it unless a
 * similar reading was recorded within about 16 seconds. The model puts each record at the front of
 * its current table and session history and, while saving is on, of a history that is also kept in
 * a file. ManualEnv supplies clock, setting and folder.
 */
#include "device/MultimeterModel.h"
#include "device/MultimeterRules.h"
#include "device/MultimeterTracker.h"

#include <QtTest>

// A link environment with a hand-driven clock and settings.
struct ManualEnv
{
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2026, 1, 31), QTime(14, 5, 9));
    bool saveHistory = false;
    LinkEnvironment env;

    ManualEnv()
    {
        env.documentsRoot = dir.path() + QStringLiteral("/Ampliq");
        // Both callbacks read this object's fields when called, so a test can move the time or
        // flip the setting after the model is built. They capture this, so the object must outlive
        // the model and must not be copied.
        env.clock = [this] { return now; };
        env.flag = [this](const QString& key) { return key == linkkeys::saveMultimeterHistoryToFile() && saveHistory; };
    }
    void advance(qint64 ms) { now = now.addMSecs(ms); }
    QString historyPath() const { return env.databaseFolder() + QStringLiteral("/multimeter_history.json"); }
};

class TestMultimeter : public QObject
{
    Q_OBJECT
private slots:
    void normaliseUnits_data();
    void normaliseUnits();
    void splitNumberUnit_data();
    void splitNumberUnit();
    void recordable_data();
    void recordable();
    void similarityKeys_data();
    void similarityKeys();
    void halfMillivoltsRoundUpAtEveryMagnitude();

    void fifthStablePacketRecordsOnce();
    void heldReadingRecordsAgainAfterWindow();
    void nearbyVoltageWithinTwoMillivoltsIsNotRecordedAgain();
    void nonRecordableTextResetsStability();

    void recordGoesToListUnderModeKey_data();
    void recordGoesToListUnderModeKey();
    void listsAreCappedAtThousand();
    void removeRowOutsideTableChangesNothing();
    void historyFileRoundTripAndCorruptFiles_data();
    void historyFileRoundTripAndCorruptFiles();
    void lateSwitchOnKeepsStoredRecords();
    void unwritableDatabaseFolderIsSkipped();
    void clearHistoryEmptiesFileAndTracking();
    void closeResetKeepsSessionHistory();
};

// Replacement depends on letter case: the prefixes in MOhm and mOhm differ by a factor of 10^9 and
// are kept as they are, while lower-case ohm is left alone.
void TestMultimeter::normaliseUnits_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("kOhm") << "1.234 kOhm" << QString::fromUtf8("1.234 kΩ");
    QTest::newRow("MOhm") << "2.0MOhm" << QString::fromUtf8("2.0MΩ");
    QTest::newRow("mOhm stays milli") << "12.5 mOhm" << QString::fromUtf8("12.5 mΩ");
    QTest::newRow("Ohm") << "220 Ohm" << QString::fromUtf8("220 Ω");
    QTest::newRow("case-sensitive") << "5 ohm"
                                    << "5 ohm";
    QTest::newRow("volts untouched") << "5.000V"
                                     << "5.000V";
}

void TestMultimeter::normaliseUnits()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(multimeter::normaliseUnits(in), out);
}

// The number is the leading sign, digits and point; the rest, trimmed, is the unit. Without a
// number the whole text goes into the number part and the unit stays empty, so OL is not lost.
void TestMultimeter::splitNumberUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("unit");
    QTest::newRow("kΩ") << QString::fromUtf8("1.234 kΩ") << "1.234" << QString::fromUtf8("kΩ");
    QTest::newRow("signed no space") << "-0.61V"
                                     << "-0.61"
                                     << "V";
    QTest::newRow("leading dot") << " .5 uF "
                                 << ".5"
                                 << "uF";
    QTest::newRow("no number") << "OL"
                               << "OL"
                               << "";
    QTest::newRow("empty") << "  "
                           << ""
                           << "";
    // The comma ends the number here, though similarityKeys reads the same 1,5V as 1500 mV.
    QTest::newRow("comma is not decimal") << "1,5V"
                                          << "1"
                                          << ",5V";
}

void TestMultimeter::splitNumberUnit()
{
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(QString, unit);
    const auto parts = multimeter::splitNumberUnit(text);
    QCOMPARE(parts.first, number);
    QCOMPARE(parts.second, unit);
}

// Only readings that carry a value pass. Zero is judged on its digits, so sign, comma and unit in
// -00,00 mV make no difference, while 0.001V is not zero and passes. 0.OL. is refused although it
// holds a digit.
void TestMultimeter::recordable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("recordable");
    QTest::newRow("voltage") << 1 << "1.234V" << true;
    QTest::newRow("zero volts") << 1 << "0.000V" << false;
    QTest::newRow("zero comma") << 1 << "-00,00 mV" << false;
    QTest::newRow("unit alone") << 1 << "V" << false;
    QTest::newRow("ohm alone") << 2 << QString::fromUtf8("kΩ") << false;
    QTest::newRow("OL") << 2 << "OL" << false;
    QTest::newRow("0.OL.") << 2 << "0.OL." << false;
    QTest::newRow("open with blanks") << 5 << "  open  " << false;
    QTest::newRow("Err") << 3 << "Err" << false;
    QTest::newRow("FAIL with unit") << 3 << "-FAIL-" << false;
    QTest::newRow("mode 0") << 0 << "1.234V" << false;
    QTest::newRow("empty") << 1 << "" << false;
    QTest::newRow("resistance") << 2 << QString::fromUtf8("1.234 kΩ") << true;
    QTest::newRow("small non-zero") << 1 << "0.001V" << true;
}

void TestMultimeter::recordable()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, recordable);
    QCOMPARE(multimeter::isRecordable(mode, text), recordable);
}

// The first key is mode and text, upper-cased and with blanks removed. Voltage readings add three
// more: the value rounded to whole millivolts, less one, itself and plus one, so 5.002V gives
// 5001, 5002 and 5003. Readings are similar when they share a key, which lets rounded values up to
// 2 mV apart match. The unit is part of the key, so 0.5V and 500mV share none.
void TestMultimeter::similarityKeys_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("volts") << 1 << "5.002V" << QStringList { "1|5.002V", "1|V|5001", "1|V|5002", "1|V|5003" };
    QTest::newRow("millivolts") << 4 << "612.4 mV" << QStringList { "4|612.4MV", "4|MV|611", "4|MV|612", "4|MV|613" };
    // Halves go towards plus infinity, not away from zero: 0.5 becomes 1, but -1.5 in the next row
    // becomes -1.
    QTest::newRow("half rounds up") << 1 << "0.5mV" << QStringList { "1|0.5MV", "1|MV|0", "1|MV|1", "1|MV|2" };
    QTest::newRow("negative half rounds up") << 1 << "-1.5mV" << QStringList { "1|-1.5MV", "1|MV|-2", "1|MV|-1", "1|MV|0" };
    QTest::newRow("comma decimal") << 5 << "1,5V" << QStringList { "5|1,5V", "5|V|1499", "5|V|1500", "5|V|1501" };
    // Halves decided on the digits: in binary 1.0025 is just below the half.
    QTest::newRow("1.0025V") << 1 << "1.0025V" << QStringList { "1|1.0025V", "1|V|1002", "1|V|1003", "1|V|1004" };
    QTest::newRow("0.0215V") << 1 << "0.0215V" << QStringList { "1|0.0215V", "1|V|21", "1|V|22", "1|V|23" };
    QTest::newRow("5.0025V") << 1 << "5.0025V" << QStringList { "1|5.0025V", "1|V|5002", "1|V|5003", "1|V|5004" };
    QTest::newRow("below half") << 1 << "1.00249V" << QStringList { "1|1.00249V", "1|V|1001", "1|V|1002", "1|V|1003" };
    QTest::newRow("negative half towards zero")
        << 4 << "-1.0025V" << QStringList { "4|-1.0025V", "4|V|-1003", "4|V|-1002", "4|V|-1001" };
    QTest::newRow("negative above half") << 4 << "-1.00251V"
                                         << QStringList { "4|-1.00251V", "4|V|-1004", "4|V|-1003", "4|V|-1002" };
    // -0.4 mV rounds to zero and the key must read 0: -0 would be a different string and miss the
    // key of a reading just above zero.
    QTest::newRow("negative small is zero, not -0")
        << 1 << "-0.0004V" << QStringList { "1|-0.0004V", "1|V|-1", "1|V|0", "1|V|1" };
    QTest::newRow("comma half") << 5 << "1,0025V" << QStringList { "5|1,0025V", "5|V|1002", "5|V|1003", "5|V|1004" };
    QTest::newRow("trailing point") << 1 << "5.V" << QStringList { "1|5.V", "1|V|4999", "1|V|5000", "1|V|5001" };
    QTest::newRow("leading point") << 1 << ".0025V" << QStringList { "1|.0025V", "1|V|2", "1|V|3", "1|V|4" };
    // Twenty nines of volts do not fit a 64-bit count of millivolts, so the text key stands alone.
    QTest::newRow("too large for millivolts") << 1 << "99999999999999999999V" << QStringList { "1|99999999999999999999V" };
    QTest::newRow("resistance has no numeric keys")
        << 2 << QString::fromUtf8("1.2 kΩ") << QStringList { QString::fromUtf8("2|1.2KΩ") };
}

void TestMultimeter::similarityKeys()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    QCOMPARE(multimeter::similarityKeys(mode, text), keys);
}

void TestMultimeter::halfMillivoltsRoundUpAtEveryMagnitude()
{
    // Every half-millivolt reading from 0.0005 V to 29.9995 V, in volts and
    // (as n.5 mV) in millivolts: the middle key is always the next millivolt.
    QStringList wrong;
    // For n = 1234 the texts are 1.2345V and 1234.5mV, and both must give 1235. The fraction is
    // padded to three digits; without that, n = 5 would read 0.55V instead of 0.0055V.
    for (int n = 0; n < 30000; ++n) {
        const QString text = QStringLiteral("%1.%2").arg(n / 1000).arg(n % 1000, 3, 10, QLatin1Char('0')) + QStringLiteral("5V");
        const QString expected = QStringLiteral("1|V|%1").arg(n + 1);
        // value(2) is the middle key, after the text key and the lower neighbour. A list that is
        // too short yields an empty string and so counts as wrong.
        if (multimeter::similarityKeys(1, text).value(2) != expected)
            wrong << text;
        const QString milli = QStringLiteral("%1.5mV").arg(n);
        if (multimeter::similarityKeys(1, milli).value(2) != QStringLiteral("1|MV|%1").arg(n + 1))
            wrong << milli;
    }
    QVERIFY2(
        wrong.isEmpty(),
        qPrintable(QStringLiteral("%1 rounded down, e.g. %2").arg(wrong.size()).arg(wrong.mid(0, 5).join(QLatin1Char(' ')))));
}

void TestMultimeter::fifthStablePacketRecordsOnce()
{
    MultimeterTracker tracker;
    qint64 t = 1000000;
    // The first four packets only count; t moves on by 100 ms inside each call.
    for (int i = 0; i < 4; ++i)
        QVERIFY(!tracker.track(1, QStringLiteral("1.234V"), t += 100));
    QVERIFY(tracker.track(1, QStringLiteral("1.234V"), t += 100));
    for (int i = 0; i < 50; ++i) // 5 s more of the same
        QVERIFY(!tracker.track(1, QStringLiteral("1.234V"), t += 100));
}

void TestMultimeter::heldReadingRecordsAgainAfterWindow()
{
    MultimeterTracker tracker;
    qint64 t = 1000000;
    int records = 0;
    // A refused packet must not renew the window, or a reading held without a break would be
    // recorded once and not again. 340 packets of 100 ms end at 34 s, well before a fourth record
    // could fall due near 48.8 s.
    for (int i = 0; i < 340; ++i) // 34 s at 10 packets per second
        records += tracker.track(2, QStringLiteral("10.0 k\u03A9"), t += 100) ? 1 : 0;
    QCOMPARE(records, 3); // at 0.5 s, ~16.6 s and ~32.7 s
}

void TestMultimeter::nearbyVoltageWithinTwoMillivoltsIsNotRecordedAgain()
{
    MultimeterTracker tracker;
    qint64 t = 1000000;
    auto stable = [&](const QString& text) {
        bool recorded = false;
        // Five packets bring a new text to the stable count. track stands left of the || so that
        // it runs on each pass; the other way round, packets after a record would be skipped.
        for (int i = 0; i < 5; ++i)
            recorded = tracker.track(1, text, t += 100) || recorded;
        return recorded;
    };
    QVERIFY(stable(QStringLiteral("5.000V")));
    QVERIFY(!stable(QStringLiteral("5.002V"))); // keys 5001..5003 meet 4999..5001
    // 5.003V has keys 5002 to 5004, clear of 4999 to 5001. Had the refused 5.002V left its keys
    // behind, 5002 and 5003 would match and block this, so a refused reading must store none.
    QVERIFY(stable(QStringLiteral("5.003V")));
    // One millisecond over 16 s since the last record, 5.003V, whose keys would still match
    // 5.002V.
    t += 16001;
    QVERIFY(stable(QStringLiteral("5.002V"))); // the window has passed
}

void TestMultimeter::nonRecordableTextResetsStability()
{
    MultimeterTracker tracker;
    qint64 t = 1000000;
    for (int i = 0; i < 4; ++i)
        tracker.track(1, QStringLiteral("3.3V"), t += 100);
    // One unusable packet throws away the four good ones: the count drops to 0 instead of standing
    // still until the reading returns.
    QVERIFY(!tracker.track(1, QStringLiteral("OL"), t += 100));
    QCOMPARE(tracker.stableCount(), 0);
    QVERIFY(!tracker.track(1, QStringLiteral("3.3V"), t += 100)); // counting starts again
    QCOMPARE(tracker.stableCount(), 1);
}

// A record can carry its value under one of four keys, chosen by mode; modes 4 and 5 share
// DiodeValue.
void TestMultimeter::recordGoesToListUnderModeKey_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("voltage") << 1 << "1.234V"
                             << "VoltageValue"
                             << "1.234V";
    QTest::newRow("resistance") << 2 << "1.234 kOhm"
                                << "ResistanceValue" << QString::fromUtf8("1.234 kΩ");
    QTest::newRow("capacitance") << 3 << "10.1uF"
                                 << "CapacitanceValue"
                                 << "10.1uF";
    QTest::newRow("diode") << 4 << "0.612V"
                           << "DiodeValue"
                           << "0.612V";
    QTest::newRow("buzzer") << 5 << "12.3 Ohm"
                            << "DiodeValue" << QString::fromUtf8("12.3 Ω");
}

void TestMultimeter::recordGoesToListUnderModeKey()
{
    QFETCH(int, mode);
    QFETCH(QString, raw);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    ManualEnv e;
    MultimeterModel model(e.env);
    MultimeterModel::Changes last;
    // The fifth packet makes the record, so last ends up with what that packet changed. It comes
    // 400 ms after the first, still within second 09.
    for (int i = 0; i < 5; ++i) {
        last = model.handleReading(mode, raw);
        e.advance(100);
    }
    QVERIFY(last.currentTable && last.sessionHistory && !last.history);
    QCOMPARE(model.value(), stored);
    QCOMPARE(model.currentTable().size(), 1);
    const QVariantMap row = model.currentTable().first().toMap();
    QCOMPARE(row.value(key).toString(), stored);
    QCOMPARE(row.value(QStringLiteral("dateTime")).toString(), QStringLiteral("2026-01-31 14:05:09"));
    QVERIFY(!QUuid::fromString(row.value(QStringLiteral("id")).toString()).isNull());
    for (const char* other : { "VoltageValue", "ResistanceValue", "CapacitanceValue", "DiodeValue" }) {
        if (QLatin1String(other) != key)
            QCOMPARE(row.value(other).toString(), QString());
    }
    QCOMPARE(model.sessionHistory(), model.currentTable());
    QVERIFY(model.history().isEmpty());
    QVERIFY(!QFile::exists(e.historyPath()));
}

// Distinct readings, each stable for five packets; resistance keys never
// collide, so every one is recorded.
static void recordDistinct(MultimeterModel& model, ManualEnv& e, int count, int firstIndex = 0)
{
    // The five packets share one timestamp: stability is counted in packets, not in elapsed time.
    for (int r = 0; r < count; ++r) {
        // firstIndex keeps a later call from repeating the texts of an earlier one: 100 with a
        // count of 2 gives 101 Ohm and 102 Ohm.
        const QString text = QStringLiteral("%1 Ohm").arg(firstIndex + r + 1);
        for (int i = 0; i < 5; ++i)
            model.handleReading(2, text);
        e.advance(10);
    }
}

void TestMultimeter::listsAreCappedAtThousand()
{
    ManualEnv e;
    e.saveHistory = true;
    MultimeterModel model(e.env);
    // Three over the limit: new records go in front and the oldest fall off the end, so 1003
    // leads, 1 to 3 are gone and 4 is last. The file is cut to the same size.
    recordDistinct(model, e, 1003);
    QCOMPARE(model.currentTable().size(), 1000);
    QCOMPARE(model.sessionHistory().size(), 1000);
    QCOMPARE(model.history().size(), 1000);
    QCOMPARE(model.currentTable().first().toMap().value("ResistanceValue").toString(), QString::fromUtf8("1003 Ω"));
    QCOMPARE(model.currentTable().last().toMap().value("ResistanceValue").toString(), QString::fromUtf8("4 Ω"));
    QCOMPARE(MultimeterHistoryFile(e.env.databaseFolder()).load().size(), 1000);
}

void TestMultimeter::removeRowOutsideTableChangesNothing()
{
    ManualEnv e;
    MultimeterModel model(e.env);
    recordDistinct(model, e, 3);
    QVERIFY(!model.removeCurrentTableRow(-1));
    QVERIFY(!model.removeCurrentTableRow(3));
    QCOMPARE(model.currentTable().size(), 3);
    // The rows read 3, 2, 1 Ω; removing the middle one moves 1 Ω up to index 1.
    QVERIFY(model.removeCurrentTableRow(1));
    QCOMPARE(model.currentTable().size(), 2);
    QCOMPARE(model.currentTable().at(1).toMap().value("ResistanceValue").toString(), QString::fromUtf8("1 Ω"));
}

void TestMultimeter::historyFileRoundTripAndCorruptFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("loaded");
    QTest::newRow("array of objects") << QByteArray(R"([{"id":"a","VoltageValue":"1V"},{"id":"b"}])") << 2;
    QTest::newRow("non-objects skipped") << QByteArray(R"([1,"x",{"id":"a"},null])") << 1;
    QTest::newRow("object, not array") << QByteArray(R"({"id":"a"})") << 0;
    QTest::newRow("not json") << QByteArray("[{\"id\":") << 0;
    // The length is given because the zero byte would otherwise end the content after two bytes.
    QTest::newRow("binary") << QByteArray("\xFF\xFE\x00garbage", 10) << 0;
}

void TestMultimeter::historyFileRoundTripAndCorruptFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, loaded);
    ManualEnv e;
    e.saveHistory = true;
    QVERIFY(QDir().mkpath(e.env.databaseFolder()));
    QFile f(e.historyPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    MultimeterModel model(e.env);
    model.loadHistoryIfEnabled();
    // A file that can't be parsed counts as an empty history and recording goes on from there.
    // Entries skipped here are gone from the file after the next save.
    QCOMPARE(model.history().size(), loaded);

    // The next record rewrites the file as a valid array: new record first.
    recordDistinct(model, e, 1);
    const QVariantList stored = MultimeterHistoryFile(e.env.databaseFolder()).load();
    QCOMPARE(stored.size(), loaded + 1);
    QCOMPARE(stored.first().toMap().value("ResistanceValue").toString(), QString::fromUtf8("1 Ω"));
    QCOMPARE(stored, model.history());
}

void TestMultimeter::lateSwitchOnKeepsStoredRecords()
{
    ManualEnv e;
    e.saveHistory = true;
    {
        // This run leaves records 1 to 3 in the file and ends with its block, so the second model
        // can learn of them only from the file.
        MultimeterModel first(e.env);
        first.loadHistoryIfEnabled();
        recordDistinct(first, e, 3);
    }
    e.saveHistory = false; // next run starts with the setting off
    MultimeterModel model(e.env);
    model.loadHistoryIfEnabled();
    QVERIFY(model.history().isEmpty());
    recordDistinct(model, e, 2, 100); // not collected while off
    QVERIFY(model.history().isEmpty());

    // The first record after switching on must take in the stored file before rewriting it, or one
    // record would replace three. Expected are 201, 3, 2 and 1 Ω; 101 and 102, made while saving
    // was off, stay out.
    e.saveHistory = true;
    recordDistinct(model, e, 1, 200);
    const QVariantList stored = MultimeterHistoryFile(e.env.databaseFolder()).load();
    QCOMPARE(stored.size(), 4);
    QCOMPARE(stored.first().toMap().value("ResistanceValue").toString(), QString::fromUtf8("201 Ω"));
    QCOMPARE(stored.last().toMap().value("ResistanceValue").toString(), QString::fromUtf8("1 Ω"));
    QCOMPARE(model.history(), stored);
}

void TestMultimeter::unwritableDatabaseFolderIsSkipped()
{
    ManualEnv e;
    e.saveHistory = true;
    // A plain file where the folder must go: mkpath fails even for root.
    QVERIFY(QDir().mkpath(e.env.documentsRoot));
    QFile blocker(e.env.databaseFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MultimeterModel model(e.env);
    model.loadHistoryIfEnabled();
    recordDistinct(model, e, 2);
    QCOMPARE(model.history().size(), 2); // kept in memory, the program goes on
    QCOMPARE(model.currentTable().size(), 2);
    QVERIFY(QFileInfo(e.env.databaseFolder()).isFile());
}

void TestMultimeter::clearHistoryEmptiesFileAndTracking()
{
    ManualEnv e;
    e.saveHistory = true;
    MultimeterModel model(e.env);
    model.loadHistoryIfEnabled();
    recordDistinct(model, e, 2);
    // One packet short of stable, so a count that outlived the clear would make a record on the
    // next packet.
    for (int i = 0; i < 4; ++i)
        model.handleReading(1, QStringLiteral("7.5V"));
    model.clearHistory();
    QVERIFY(model.history().isEmpty());
    QVERIFY(model.sessionHistory().isEmpty());
    // Clearing empties the two histories and leaves the current table alone.
    QCOMPARE(model.currentTable().size(), 2);
    QVERIFY(MultimeterHistoryFile(e.env.databaseFolder()).load().isEmpty());
    QVERIFY(QFile::exists(e.historyPath()));
    // The four packets before the clear no longer count towards five.
    QVERIFY(!model.handleReading(1, QStringLiteral("7.5V")).currentTable);
}

void TestMultimeter::closeResetKeepsSessionHistory()
{
    ManualEnv e;
    MultimeterModel model(e.env);
    recordDistinct(model, e, 1);
    // Puts mode, texts and current table back to their starting state, while the session history
    // outlives the connection.
    model.resetConnectionState();
    QCOMPARE(model.mode(), 0);
    QVERIFY(model.value().isEmpty() && model.numericValue().isEmpty() && model.unit().isEmpty());
    QVERIFY(model.currentTable().isEmpty());
    QCOMPARE(model.sessionHistory().size(), 1);
    // Recent keys went with the table: the same reading records again at once.
    for (int i = 0; i < 5; ++i)
        model.handleReading(2, QStringLiteral("1 Ohm"));
    // Had the keys been kept, the equal reading recorded just before the reset would block this
    // one for about 16 s.
    QCOMPARE(model.currentTable().size(), 1);
}

QTEST_GUILESS_MAIN(TestMultimeter)
#include "tst_multimeter.moc"

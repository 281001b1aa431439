// The settings store on real files in a throw-away home folder.
#include "core/GenSettings.h"
#include "tests/common/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>
#include <vector>

// Checks GenSettings against real ini files in the documents folder of an isolated home. main()
// redirects the user folders first, and init() then empties that folder and the seed folder beside
// the test program before a test begins. A typical test writes through one store and looks at the
// result from outside it: through a second store, a QSettings on the same path or the raw bytes.
// Because init() deletes the documents folder with everything in it, the redirection has to come
// before anything else in the process.
class TestSettings : public QObject
{
    Q_OBJECT

    QString docsFolder() const { return testDocumentsFolder(); }
    QString iniPath() const { return docsFolder() + QStringLiteral("/Ampliq.ini"); }
    QString seedPath() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/pack/Ampliq.ini"); }

    // Makes the parent folders first, so a test can place a seed or a user file before either
    // folder exists. A short write counts as failure, just like a failed open.
    static bool writeFile(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
    }
    // A file that can't be opened reads as an empty array, the same as an empty file, so callers
    // compare against text they expect to find.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static std::unique_ptr<GenSettings> makeStore() { return std::make_unique<GenSettings>(nullptr, nullptr); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows don't
    // see each other's ini file.
    void init()
    {
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QFile::remove(docs); // a test may leave a plain file in place of the folder
        // The remove above fails on a real folder, so in the ordinary case it is this line that
        // clears the previous test's files.
        QDir(docs).removeRecursively();
        QDir().mkpath(docs);
        // A seed left behind would feed its values into the next test's store and break the tests
        // that expect no ini file at the start.
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/pack")).removeRecursively();
    }
    // The seed folder lies beside the test program, not in the isolated home, so it would outlive
    // the run if the last test left one.
    void cleanupTestCase() { QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/pack")).removeRecursively(); }

    void seedIsCopiedOnceAndNeverOverwritesTheUserFile()
    {
        // Two keys: apiPort is changed by the user below, while serverHost is left alone and shows
        // later that the first copy is still in use.
        QVERIFY(writeFile(seedPath(), "[sysSettings]\nserverHost=http://127.0.0.1\napiPort=9000\n"));
        {
            auto store = makeStore();
            // The comparison is textual, so the doubled slashes count: a cleaned-up path to the
            // same file would fail here.
            QCOMPARE(store->filePath(), QStringLiteral("%1//Ampliq//Ampliq.ini")
                                            .arg(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
            // The default 8078 differs from the seed's 9000, so a store that ignored the seed
            // can't pass.
            QCOMPARE(store->iValue("apiPort", 8078, "sysSettings"), 9000);
            store->setValue("apiPort", 9100, "sysSettings");
        }
        // A changed seed (an update of the installation) must not replace what the user has.
        QVERIFY(writeFile(seedPath(), "[sysSettings]\napiPort=1\n"));
        auto store = makeStore();
        // Each possible source has its own number: 9100 is the user's, 1 the new seed's and 8078
        // the default, so a failure tells which one won.
        QCOMPARE(store->iValue("apiPort", 8078, "sysSettings"), 9100);
        // The second seed has no serverHost, so this value can only have come through the copy of
        // the first.
        QCOMPARE(store->sValue("serverHost", "", "sysSettings"), QStringLiteral("http://127.0.0.1"));
    }

    void seedIsLookedForBesideTheProgramAndInTheDataFolder_data()
    {
        QTest::addColumn<QString>("appDir");
        QTest::addColumn<QStringList>("candidates");
        // A program folder not called bin yields one candidate; in the rows below, bin adds a
        // second one under the share folder next to it.
        QTest::newRow("build folder") << "/home/u/ampliq/build" << QStringList { "/home/u/ampliq/build//pack//Ampliq.ini" };
        QTest::newRow("package") << "/usr/bin" << QStringList { "/usr/bin//pack//Ampliq.ini", "/usr/share/ampliq/Ampliq.ini" };
        QTest::newRow("other prefix") << "/opt/a b/bin"
                                      << QStringList { "/opt/a b/bin//pack//Ampliq.ini", "/opt/a b/share/ampliq/Ampliq.ini" };
    }
    void seedIsLookedForBesideTheProgramAndInTheDataFolder()
    {
        QFETCH(QString, appDir);
        // The lists must match in order as well as content, with the folder beside the program
        // first.
        QTEST(GenSettings::seedCandidates(appDir), "candidates");
    }

    void withoutSeedTheFileIsCreatedByTheFirstWrite()
    {
        auto store = makeStore();
        // Constructing a store without a seed must leave the disk untouched.
        QVERIFY(!QFile::exists(iniPath()));
        QCOMPARE(store->iValue("currentRangeIndex", 4, "pointerGauge"), 4);
        store->setValue("currentRangeIndex", 2, "pointerGauge");
        // On disk before setValue returns.
        QVERIFY(QFile::exists(iniPath()));
        // The store is still alive at this point, so the check can't depend on anything its
        // destructor might write.
        QSettings onDisk(iniPath(), QSettings::IniFormat);
        QCOMPARE(onDisk.value("pointerGauge/currentRangeIndex").toInt(), 2);
        QCOMPARE(store->iValue("currentRangeIndex", 4, "pointerGauge"), 2);
    }

    void emptyGroupMeansTheSystemSection()
    {
        {
            auto store = makeStore();
            store->setValue("valid", true, "windowGeometry");
            store->setValue("width", 1400, "windowGeometry");
            store->setValue("language", 1);
            store->setValue("usbDebugEnabled", true, "sysSettings");
        }
        // The raw text shows the section name itself, which reading back through a store would not
        // reveal.
        const QString text = QString::fromUtf8(readFile(iniPath()));
        QVERIFY2(text.contains(QStringLiteral("[system]\nlanguage=1")), qPrintable(text));
        auto store = makeStore();
        QCOMPARE(store->iValue("language"), 1);
        QCOMPARE(store->iValue("language", 0, "system"), 1);
        QCOMPARE(store->bValue("usbDebugEnabled", false, "sysSettings"), true);
        QCOMPARE(store->bValue("valid", false, "windowGeometry"), true);
    }

    // Readers that keep a value (the link's debug flag) forget it on this
    // signal, so a write that is not told would leave them with the old one.
    void everyWriteIsToldWithItsGroup_data()
    {
        // The rows with an empty group expect "system": the signal carries the section really
        // written to, not the empty string the caller passed.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expectedGroup");
        QTest::newRow("setValue, group given") << "setValue"
                                               << "sysSettings"
                                               << "sysSettings";
        QTest::newRow("setValue, default group") << "setValue"
                                                 << ""
                                                 << "system";
        QTest::newRow("writeKey, group given") << "writeKey"
                                               << "sysSettings"
                                               << "sysSettings";
        QTest::newRow("writeKey, default group") << "writeKey"
                                                 << ""
                                                 << "system";
    }
    void everyWriteIsToldWithItsGroup()
    {
        QFETCH(QString, how);
        QFETCH(QString, group);
        QFETCH(QString, expectedGroup);
        auto store = makeStore();
        // What a reader sees when it reads again on the signal.
        QStringList told;
        // Store and receiver live in the same thread, so this runs inside the write call. The read
        // in it gets the new value only if that was stored before the signal was sent.
        connect(store.get(), &GenSettings::valueChanged, this, [&](const QString& g, const QString& key) {
            told << QStringLiteral("%1/%2=%3").arg(g, key, store->bValue(key, false, g) ? "on" : "off");
        });
        // true goes first because the read falls back to false: a signal sent too early would
        // record "off" where "on" is expected.
        for (const bool on : { true, false }) {
            if (how == QLatin1String("setValue"))
                store->setValue(QStringLiteral("usbDebugEnabled"), on, group);
            else
                store->writeKey({ { "group", group }, { "key", "usbDebugEnabled" }, { "defaultValue", false } }, on);
        }
        // Comparing the whole list also fixes the count and order: one signal for each of the two
        // writes.
        QCOMPARE(told, (QStringList { expectedGroup + "/usbDebugEnabled=on", expectedGroup + "/usbDebugEnabled=off" }));
    }

    void typedReadsConvertAndFallBack_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<bool>("asBool");
        // 0.42 reads as 0 and as false, while the text rows below, which also give 0 as a number,
        // read as true.
        QTest::newRow("double") << QVariant(0.42) << "0.42" << 0 << 0.42 << false;
        QTest::newRow("int") << QVariant(8078) << "8078" << 8078 << 8078.0 << true;
        QTest::newRow("bool false") << QVariant(false) << "false" << 0 << 0.0 << false;
        QTest::newRow("text") << QVariant(QStringLiteral("http://127.0.0.1")) << "http://127.0.0.1" << 0 << 0.0 << true;
        // Text outside ASCII has to survive being written to the ini file and read again.
        QTest::newRow("chinese text") << QVariant(QStringLiteral("万用表")) << "万用表" << 0 << 0.0 << true;
    }
    void typedReadsConvertAndFallBack()
    {
        QFETCH(QVariant, stored);
        {
            auto store = makeStore();
            store->setValue("k", stored, "g");
        }
        auto store = makeStore(); // read back from the file, not from memory
        QTEST(store->sValue("k", "", "g"), "asString");
        // The text rows expect 0 here, not -5: a key that exists but doesn't convert gives zero,
        // and the default is kept for absent keys.
        QTEST(store->iValue("k", -5, "g"), "asInt");
        QTEST(store->dValue("k", -5.0, "g"), "asDouble");
        QTEST(store->bValue("k", false, "g"), "asBool");
        // Missing keys give the caller's default.
        QCOMPARE(store->iValue("missing", 110, "g"), 110);
        // Here the whole group is absent, whereas the lines around it ask for an absent key in a
        // group that exists.
        QCOMPARE(store->dValue("missing", 0.92, "sysSettings"), 0.92);
        QCOMPARE(store->sValue("missing", "x", "g"), QStringLiteral("x"));
    }

    void folderThatCannotBeMadeGivesDefaultsAndDropsWrites()
    {
        // Root ignores permissions, so block the folder with a plain file.
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The folder has to go first, since a plain file can't be opened for writing under the
        // name of an existing folder.
        QVERIFY(QDir(docs).removeRecursively());
        QVERIFY(writeFile(docs, "not a folder"));
        auto store = makeStore();
        // An empty path is how a store without a usable file shows itself.
        QVERIFY(store->filePath().isEmpty());
        store->setValue("apiPort", 1234, "sysSettings");
        // The answer is 8078, not 1234: the dropped write isn't kept in memory either.
        QCOMPARE(store->iValue("apiPort", 8078, "sysSettings"), 8078);
        QCOMPARE(store->bValue("valid", false, "windowGeometry"), false);
        QCOMPARE(readFile(docs), QByteArray("not a folder"));
    }

    void fileThatIsNotIniTextGivesDefaults()
    {
        // 7919 is odd, so its multiples modulo 256 run through each byte value once per 256 steps:
        // 0, 239, 222 and so on. The 4096 bytes hold each value 16 times and are the same on every
        // run.
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 7919) & 0xff));
        junk.prepend("[unterminated\n\x00\xff=\n");
        // The junk is put in the user's place before the store is made, so the store meets it on
        // opening.
        QVERIFY(writeFile(iniPath(), junk));
        auto store = makeStore();
        QCOMPARE(store->iValue("language", 0), 0);
        QCOMPARE(store->dValue("windowBackgroundOpacity", 0.92, "sysSettings"), 0.92);
        // Writing still works afterwards and reads back.
        store->setValue("apiPort", 8099, "sysSettings");
        QCOMPARE(store->iValue("apiPort", 8078, "sysSettings"), 8099);
    }

    void concurrentReadersAndWritersKeepTheFileWhole()
    {
        // Declared before the workers, which use it by reference, so it is destroyed after them.
        auto store = makeStore();
        constexpr int threads = 6;
        constexpr int rounds = 150;
        // Workers count mismatches instead of using QVERIFY, which would return only from the
        // lambda. The main thread compares the total once they have finished.
        std::atomic<int> badReads { 0 };
        std::vector<std::unique_ptr<QThread>> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back(QThread::create([&store, &badReads, t] {
                // Each thread writes to a group of its own, so it must read back exactly the
                // number it has just written, whatever the others do.
                const QString group = QStringLiteral("g%1").arg(t);
                for (int i = 0; i < rounds; ++i) {
                    // i % 10 rewrites ten keys fifteen times each, so the file keeps changing
                    // without growing.
                    store->setValue(QStringLiteral("k%1").arg(i % 10), i, group);
                    // Another group read in the middle of this write must never see this group's keys.
                    if (store->iValue(QStringLiteral("k%1").arg(i % 10), -1, group) != i)
                        ++badReads;
                    if (store->bValue("usbDebugEnabled", false, "sysSettings"))
                        ++badReads;
                }
            }));
            workers.back()->start();
        }
        for (auto& w : workers)
            QVERIFY(w->wait(60000));
        QCOMPARE(badReads.load(), 0);

        QSettings onDisk(iniPath(), QSettings::IniFormat);
        QCOMPARE(onDisk.status(), QSettings::NoError);
        for (int t = 0; t < threads; ++t) {
            for (int k = 0; k < 10; ++k) {
                // With 150 rounds, key k3 is last written in round 143, which is 150 - 10 + 3.
                const int expected = rounds - 10 + k; // the last round that wrote this key
                QCOMPARE(onDisk.value(QStringLiteral("g%1/k%2").arg(t).arg(k)).toInt(), expected);
            }
        }
    }
};

int main(int argc, char** argv)
{
    // Must stay ahead of the application object and the tests: init() would otherwise delete the
    // real documents folder.
    isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestSettings tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settings.moc"

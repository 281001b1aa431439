// The application object's language handling and the page registry, against
// the real toolbox and the built-in catalogues.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "tests/common/AmpliqTestMain.h"
#include "ui_support/GenControlQmlGlobal.h"
#include "ui_support/QmlComponentInfo.h"
#include "ui_support/ToolsManager.h"

#include <QSettings>
#include <QSignalSpy>
#include <memory>

// Drives the one application object through language switches and checks what must follow: the
// installed texts, the locale, the ini file and the page titles. All cases share that object, its
// settings and its page registry, so what one case leaves behind is what the next one finds. The
// cases therefore run in declaration order, and each case that switches to English goes back to
// Chinese, which later ones take as their starting point.
class TestApplication : public QObject
{
    Q_OBJECT

    GenApplication* app() const { return GenApplication::instance(); }
    // The settings object the application itself listens to: a write through it can start a
    // translation refresh, which a separate QSettings on the same file would not do.
    GenSettings* settings() const { return app()->toolbox()->genSettings(); }
    ToolsManager* pages() const { return app()->toolbox()->toolsManager(); }
    // Looks the text up anew on each call, so the answer shows which catalogue is installed at
    // that moment. Context and English source form the key; where no catalogue has it, translate()
    // returns the source, so the English result appears both in English and with no catalogue at
    // all.
    static QString warningText() { return QCoreApplication::translate("QObject", "An application is already running."); }
    static QString iniText()
    {
        // Returns the raw text, so a comparison covers the whole file and not just one key. A file
        // that cannot be opened reads as an empty string.
        QFile f(testDocumentsFolder() + QStringLiteral("/Ampliq.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // Runs first (alphabetical order is not used: Qt Test keeps declaration order).
    void freshStartIsChineseAndLanguageSwitchesBeforeFirstRead()
    {
        // 0 is Chinese and 1 is English. Nothing has called setLanguage() in this class yet, so
        // these values come from the start itself.
        QCOMPARE(app()->currentLanguage(), 0);
        QCOMPARE(app()->locale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(warningText(), QStringLiteral("应用程序已经在运行。"));

        // A switch before the registry was ever read emits and creates nothing.
        QSignalSpy pagesChanged(pages(), &ToolsManager::settingsPagesChanged);
        QVERIFY(app()->setLanguage(1));
        // The switch announces the page list once, although this test has not called
        // settingsPages() yet.
        QCOMPARE(pagesChanged.count(), 1);
        const QVariantList list = pages()->settingsPages();
        QCOMPARE(list.size(), 7);
        QCOMPARE(list.at(0).value<QmlComponentInfo*>()->title(), QStringLiteral("Pointer Gauge"));
        QVERIFY(app()->setLanguage(0));
        // The list was fetched while English was active and is not fetched again. Its entries are
        // pointers, so a Chinese title here shows that the existing page object was retitled and
        // not replaced by a new one.
        QCOMPARE(list.at(0).value<QmlComponentInfo*>()->title(), QStringLiteral("主供电检测"));
    }

    void setLanguageWritesTheSystemSectionAndSwitchesAtOnce()
    {
        QSignalSpy changed(app(), &GenApplication::currentLanguageChanged);
        QSignalSpy language(app(), &GenApplication::languageChanged);
        // If setLanguage() wrote into whichever group was used last, its value would land in
        // "sysSettings" and the check of system/language below would fail.
        settings()->setValue("docsPort", 8000, "sysSettings"); // another group written last
        QVERIFY(app()->setLanguage(1));
        QCOMPARE(app()->currentLanguage(), 1);
        QCOMPARE(app()->locale().name(), QStringLiteral("en_US"));
        // A default-constructed QLocale takes the process-wide default, so the switch has to set
        // that as well as the application's own locale.
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QCOMPARE(warningText(), QStringLiteral("An application is already running."));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(language.count(), 1);
        // Reads through a separate QSettings with the full key, so the section is checked too. A
        // missing key would give 0, which cannot pass for the expected 1.
        QSettings onDisk(testDocumentsFolder() + QStringLiteral("/Ampliq.ini"), QSettings::IniFormat);
        QCOMPARE(onDisk.value("system/language").toInt(), 1);

        // Any non-zero value means English; asking again answers true without a write.
        const QString before = iniText();
        // 2 counts as English, which is already active. Were it stored as given, the file would
        // change from language=1 to language=2 and the text comparison below would fail.
        QVERIFY(app()->setLanguage(2));
        QCOMPARE(language.count(), 1);
        QCOMPARE(iniText(), before);

        QVERIFY(app()->setLanguage(0));
        QCOMPARE(app()->currentLanguage(), 0);
        // The spy has counted since the start of the test: 0 to 1 and 1 to 0 make two, and
        // setLanguage(2) in between added none.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(warningText(), QStringLiteral("应用程序已经在运行。"));
    }

    // The key name alone triggers the refresh, whatever the group. The value 7 would mean English
    // if it were used, so staying at 0 shows that the refresh reads the "system" section again and
    // does not take the value just written.
    void writingLanguageInAnyGroupUpdatesTheTranslation()
    {
        QSignalSpy language(app(), &GenApplication::languageChanged);
        settings()->setValue("language", 7, "someOtherGroup");
        QCOMPARE(language.count(), 1);
        // The stored value in "system" decides, so the language stays Chinese.
        QCOMPARE(app()->currentLanguage(), 0);
    }

    // languageChanged reports each refresh, even one that changes nothing, and carries the new
    // locale as its first argument. currentLanguageChanged is held to at most one, since the
    // language stays the same across both calls.
    void updateTranslationTwiceEmitsLanguageChangedTwice()
    {
        QSignalSpy changed(app(), &GenApplication::currentLanguageChanged);
        QSignalSpy language(app(), &GenApplication::languageChanged);
        app()->updateTranslation();
        app()->updateTranslation();
        QCOMPARE(language.count(), 2);
        QCOMPARE(language.at(0).at(0).toLocale().name(), QStringLiteral("zh_CN"));
        QVERIFY(changed.count() <= 1);
    }

    // The requested language and the loaded texts are separate matters: with the Chinese file
    // absent, the language index and locale still say Chinese while lookups fall back to the
    // English source.
    void missingCatalogueLeavesSourceTextsButFollowsTheRequest()
    {
        // The Chinese file comes first, the English one second. The new paths are put to use by
        // the updateTranslation() call that follows.
        app()->setTranslationFiles(QStringLiteral(":/localization/missing_cn.qm"), QStringLiteral(":/localization/gen_en.qm"));
        app()->updateTranslation();
        QCOMPARE(app()->currentLanguage(), 0);
        QCOMPARE(app()->locale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(warningText(), QStringLiteral("An application is already running."));
        // The application object outlives this test, so the real catalogues must be put back and
        // loaded, or later tests would find source texts where they expect Chinese.
        app()->setTranslationFiles(QStringLiteral(":/localization/gen_cn.qm"), QStringLiteral(":/localization/gen_en.qm"));
        app()->updateTranslation();
        QCOMPARE(warningText(), QStringLiteral("应用程序已经在运行。"));
    }

    // Qt's own dialogs, menus and button texts follow the interface's
    // language: one text of each catalogue the program loads.
    void qtOwnTextsFollowTheLanguage_data()
    {
        // Each row is a lookup key and its Chinese answer. Context and source must match Qt's own
        // strings to the letter, the mnemonic's ampersand and the dots included, or translate()
        // just returns the source.
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("file dialog") << "QFileDialog"
                                     << "Look in:" << QStringLiteral("查找范围：");
        QTest::newRow("dialog buttons") << "QPlatformTheme"
                                        << "Cancel" << QStringLiteral("取消");
        QTest::newRow("message box") << "QMessageBox"
                                     << "Show Details..." << QStringLiteral("显示详情...");
        QTest::newRow("quick dialogs") << "DefaultFileDialog"
                                       << "Filename" << QStringLiteral("文件名");
        QTest::newRow("controls 1 menu") << "EditMenu_base"
                                         << "&Copy" << QStringLiteral("复制(&C)");
        QTest::newRow("qml") << "QQmlComponent"
                             << "Invalid empty URL" << QStringLiteral("空 URL 无效");
        QTest::newRow("controls 2") << "QQuickPlatformDialog"
                                    << "Dialog is an abstract base class" << QStringLiteral("Dialog 是一个抽象基类");
    }

    // Goes from Chinese to English and back, then repeats the switch after a refresh, so both
    // installing and removing Qt's catalogues are covered.
    void qtOwnTextsFollowTheLanguage()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, chinese);
        // Each call looks the text up again under the current language. The Latin-1 copies are
        // temporaries that live until translate() has returned, so the pointers it gets stay valid
        // for the call.
        const auto text = [&] { return QCoreApplication::translate(context.toLatin1(), source.toLatin1()); };
        QCOMPARE(app()->currentLanguage(), 0);
        QCOMPARE(text(), chinese);
        QVERIFY(app()->setLanguage(1));
        QCOMPARE(text(), source);
        QVERIFY(app()->setLanguage(0));
        QCOMPARE(text(), chinese);
        // A refresh in the same language installs them once, not twice over.
        app()->updateTranslation();
        // Had the refresh installed a second copy of a Chinese catalogue, removing one would leave
        // the other answering, and the next line would get Chinese instead of the source text.
        QVERIFY(app()->setLanguage(1));
        QCOMPARE(text(), source);
        QVERIFY(app()->setLanguage(0));
    }

    // QML may hold on to a page entry, so its identity has to last: repeated reads give the same
    // pointers, and a language switch changes the title in place while the address stays the same.
    void registryEntriesAreMadeOnceAndRetitled()
    {
        const QVariantList first = pages()->settingsPages();
        const QVariantList second = pages()->settingsPages();
        constexpr int kPages = 7;
        QCOMPARE(second.size(), kPages);
        for (int i = 0; i < kPages; ++i)
            QCOMPARE(second.at(i).value<QmlComponentInfo*>(), first.at(i).value<QmlComponentInfo*>());

        // What one page must show. Only the title depends on the language; the Chinese one is
        // decoded as UTF-8, the other fields are plain ASCII.
        struct Row
        {
            const char* zh;
            const char* en;
            const char* url;
            const char* icon;
        };
        // The six first entries keep their places and icons; the recordings come last.
        const Row rows[kPages] = {
            { "主供电检测", "Pointer Gauge", "qrc:/qml/toolsUI/PointerGauge.qml", "qrc:/res/Pointer.svg" },
            { "电源波形分析", "Power Analysis", "qrc:/qml/toolsUI/PoweWaveAnalysis.qml", "qrc:/res/powerImg.svg" },
            { "万用表测量", " Multimeter Gauge", "qrc:/qml/toolsUI/MultimeterGauge.qml", "qrc:/res/multimeterImg.svg" },
            { "充电数据采集", "Charge Data", "qrc:/qml/toolsUI/ChargeData.qml", "qrc:/res/chargedata.svg" },
            { "用户设置", "User Settings", "qrc:/qml/toolsUI/UserSettings.qml", "qrc:/res/userSetImg.svg" },
            { "系统设置", "System Settings", "qrc:/qml/toolsUI/SysSettings.qml", "qrc:/res/sysSetImg.svg" },
            { "记录", "Recordings", "qrc:/qml/toolsUI/Recordings.qml", "qrc:/res/recordings.svg" },
        };
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them. Each
        // is attached after the Chinese title was checked and counts only the switch to English
        // below.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int i = 0; i < kPages; ++i) {
            auto* page = first.at(i).value<QmlComponentInfo*>();
            QCOMPARE(page->title(), QString::fromUtf8(rows[i].zh));
            QCOMPARE(page->url(), QUrl(QString::fromLatin1(rows[i].url)));
            QCOMPARE(page->icon(), QUrl(QString::fromLatin1(rows[i].icon)));
            spies.push_back(std::make_unique<QSignalSpy>(page, &QmlComponentInfo::titleChanged));
        }
        QSignalSpy pagesChanged(pages(), &ToolsManager::settingsPagesChanged);
        QVERIFY(app()->setLanguage(1));
        for (int i = 0; i < kPages; ++i) {
            auto* page = first.at(i).value<QmlComponentInfo*>();
            // The English catalogue leaves the source text, leading blank included.
            QCOMPARE(page->title(), QString::fromLatin1(rows[i].en));
            // One switch gives one titleChanged per page; a second would mean that the titles were
            // set twice.
            QCOMPARE(spies[i]->count(), 1);
            QCOMPARE(page->url(), QUrl(QString::fromLatin1(rows[i].url)));
        }
        QCOMPARE(pagesChanged.count(), 1);
        // A refresh without a change re-announces the list but no title.
        pages()->refreshTitles();
        QCOMPARE(pagesChanged.count(), 2);
        QCOMPARE(spies[0]->count(), 1);
        // The two lookups below need the Chinese catalogue: in English both would return their
        // source text and show no difference between the keys.
        QVERIFY(app()->setLanguage(0));
        // The catalogue is keyed on the text with its blank: a trimmed key finds nothing.
        QCOMPARE(QCoreApplication::translate("ToolsManager", "Multimeter Gauge"), QStringLiteral("Multimeter Gauge"));
        QCOMPARE(QCoreApplication::translate("ToolsManager", " Multimeter Gauge"), QStringLiteral("万用表测量"));
    }

    void globalObjectAnswersChineseAndQueuesTheRestart()
    {
        std::unique_ptr<GenControlQmlGlobal> made(GenApplication::createControlGlobal(app()));
        GenControlQmlGlobal& global = *made;
        app()->setLanguage(1);
        // The answer is true right after a switch to English, and the locale then reads zh_CN,
        // where setLanguage(1) in the earlier test gives en_US.
        QVERIFY(global.isChineseLanguage());
        QCOMPARE(app()->locale().name(), QStringLiteral("zh_CN"));
        app()->setLanguage(0);

        // The new instance is started by the entry point after this one has
        // released its guard, from the path as it is (blanks included).
        const QString program = QStringLiteral("/opt/Ampliq with blanks/ampliq");
        // The path goes from the global object to the application when restartApp() is called, and
        // is read back there unchanged, without quoting or splitting at the blanks.
        global.setRestartProgram(program);
        global.restartApp();
        QCOMPARE(app()->restartProgram(), program);
        // Takes the request back from the shared application object, which would otherwise keep
        // the made-up path.
        app()->requestRestart(QString());
    }

    // Only the OpenGL scene graph gets shared contexts; the software one
    // would load the GL driver for a context it never draws with.
    void openGlContextsAreSharedOnlyForTheOpenGlSceneGraph_data()
    {
        // The names are compared without regard to case or outer blanks, as " Software " shows. An
        // unset value counts as OpenGL, since that is what the rows expect of Qt's default.
        QTest::addColumn<QByteArray>("backend");
        QTest::addColumn<bool>("shared");
        QTest::newRow("default (unset)") << QByteArray() << true;
        QTest::newRow("rhi") << QByteArrayLiteral("rhi") << true;
        QTest::newRow("software") << QByteArrayLiteral("software") << false;
        QTest::newRow("Software, spaced") << QByteArrayLiteral(" Software ") << false;
        QTest::newRow("softwarecontext") << QByteArrayLiteral("softwarecontext") << false;
        QTest::newRow("openvg") << QByteArrayLiteral("openvg") << false;
    }
    // The function is static and gets the backend name as an argument, so the rule can be asked
    // before an application object exists; Qt needs the sharing attribute set by then.
    void openGlContextsAreSharedOnlyForTheOpenGlSceneGraph()
    {
        QFETCH(QByteArray, backend);
        QFETCH(bool, shared);
        QCOMPARE(GenApplication::sharesOpenGlContexts(backend), shared);
    }
};

AMPLIQ_TEST_MAIN(TestApplication)

#include "tst_application.moc"

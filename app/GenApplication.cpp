#include "app/GenApplication.h"

#include "AmpliqLayout.h"
#include "app/GenToolbox.h"
#include "app/RendererStart.h"
#include "app/Resources.h"
#include "core/GenSettings.h"
#include "core/LogCategories.h"
#include "device/HidLink.h"
#include "recording/RecordingLibrary.h"
#include "recording/RecordingReport.h"
#include "recording/SessionRecorder.h"
#include "ui_support/FontSetup.h"
#include "ui_support/GenControlQmlGlobal.h"
#include "ui_support/RecordingChart.h"
#include "ui_support/RecordingData.h"
#include "ui_support/ScreenToolsController.h"
#include "ui_support/TintedIcons.h"
#include "ui_support/WaveChart.h"
#include "ui_support/WaveHistory.h"
#include "ui_support/WaveSeriesSource.h"
#include "ui_support/WindowShadow.h"
#include "update/CUpgradeControl.h"

#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {
// Set first in the constructor and cleared last in the destructor, so instance() also answers
// while the tools are being built and torn down.
GenApplication* s_instance = nullptr;
}

GenApplication::GenApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    s_instance = this;
    // Has to come before the fonts and the translation, which are read from these resource blocks.
    initAmpliqResources();
    registerApplicationFonts();
    // One name for the real and the demo program, so both use the same data
    // and cache folders.
    setApplicationName(QStringLiteral("Ampliq"));
    // The id of the installed desktop file and AppStream metainfo: lets the
    // desktop match the window to its menu entry and icon.
    setDesktopFileName(QStringLiteral(AMPLIQ_APP_ID));

    // The toolbox gets no QObject parent from this argument, so shutdown() must delete it. Until
    // this constructor returns, toolbox() is still null for the tools being created.
    m_toolbox = new GenToolbox(this);
    m_toolbox->setChildToolboxes();
    // The store says when the key "language" was written; the translation
    // is swapped here, above every tool.
    connect(m_toolbox->genSettings(), &GenSettings::languageSettingChanged, this, &GenApplication::updateTranslation);
    // The signal reports only writes of the key, so the language already stored is applied by hand
    // here. There is no engine yet to retranslate.
    updateTranslation();
}

GenApplication::~GenApplication()
{
    // Does nothing after an explicit shutdown(), whose pointers are null by then. Without it the
    // engine, a QObject child, would be destroyed only in the base destructor, and the toolbox not
    // at all.
    shutdown();
    s_instance = nullptr;
}

GenApplication* GenApplication::instance()
{
    return s_instance;
}

bool GenApplication::sharesOpenGlContexts(const QByteArray& quickBackend)
{
    const QByteArray backend = quickBackend.trimmed().toLower();
    return backend != "software" && backend != "softwarecontext" && backend != "openvg";
}

void GenApplication::setStartAttributes()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // After RendererStart::choose(): the renderer it chose decides; without
    // it, QT_QUICK_BACKEND (Qt's own choice).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, RendererStart::sharesOpenGlContexts());
}

void GenApplication::registerTypes()
{
    qmlRegisterSingletonType<GenToolbox>("GenToolbox", 1, 0, "GenToolbox", [](QQmlEngine*, QJSEngine*) -> QObject* {
        GenApplication* app = GenApplication::instance();
        GenToolbox* toolbox = app ? app->toolbox() : nullptr;
        if (toolbox)
            QQmlEngine::setObjectOwnership(toolbox, QQmlEngine::CppOwnership);
        return toolbox;
    });
    qmlRegisterSingletonType<GenControlQmlGlobal>("GenControl", 1, 0, "GenControl", [](QQmlEngine*, QJSEngine*) -> QObject* {
        GenApplication* app = GenApplication::instance();
        GenToolbox* toolbox = app ? app->toolbox() : nullptr;
        auto* global = createControlGlobal(app);
        global->setToolbox(toolbox);
        return global;
    });
    qmlRegisterSingletonType<ScreenToolsController>(
        "GenControl.ScreenToolsController", 1, 0, "ScreenToolsController",
        [](QQmlEngine*, QJSEngine*) -> QObject* { return new ScreenToolsController(); });
    qmlRegisterSingletonType<CUpgradeControl>("CUpgradeControl", 1, 0, "CUpgradeControl",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* { return new CUpgradeControl(); });
    // "Save report" of a recording: one per page that offers it.
    qmlRegisterType<RecordingReport>("Ampliq.Recording", 1, 0, "RecordingReport");
    // Every settings group and key with its default, for the pages.
    qmlRegisterSingletonType("SettingsKeys", 1, 0, "SettingsKeys",
                             [](QQmlEngine*, QJSEngine* js) -> QJSValue { return js->toScriptValue(SettingsKeys::qmlTable()); });
    // The session recorder on the toolbox's link; owned by the engine, which
    // is deleted before the toolbox and so before the link it listens to.
    qmlRegisterSingletonType<SessionRecorder>("Ampliq.Recording", 1, 0, "SessionRecorder",
                                              [](QQmlEngine*, QJSEngine*) -> QObject* {
                                                  GenApplication* app = GenApplication::instance();
                                                  GenToolbox* toolbox = app ? app->toolbox() : nullptr;
                                                  HidLink* link = toolbox ? toolbox->hidLink() : nullptr;
                                                  return new SessionRecorder(link ? link->transport() : nullptr);
                                              });
    // The recordings of the Sessions folder, one per recordings page.
    qmlRegisterType<RecordingLibrary>("Ampliq.Recording", 1, 0, "RecordingLibrary");
    // Icons in one colour; the singleton brings the image provider to its engine.
    qmlRegisterSingletonType<IconTint>("GenControl.IconTint", 1, 0, "IconTint", [](QQmlEngine* engine, QJSEngine*) -> QObject* {
        if (!engine->imageProvider(QStringLiteral("tinted")))
            engine->addImageProvider(QStringLiteral("tinted"), new TintedIconProvider);
        return new IconTint();
    });
    // The window's drop shadow, made once per radius for every window of the engine.
    qmlRegisterSingletonType<WindowShadow>("GenControl.WindowShadow", 1, 0, "WindowShadow",
                                           [](QQmlEngine*, QJSEngine*) -> QObject* { return new WindowShadow(); });
    // The wave page's data model and its scene-graph chart.
    qmlRegisterType<WaveHistory>("Ampliq.Wave", 1, 0, "WaveHistory");
    qmlRegisterType<WaveChart>("Ampliq.Wave", 1, 0, "WaveChart");
    qmlRegisterType<WaveCurve>("Ampliq.Wave", 1, 0, "WaveCurve");
    qmlRegisterUncreatableType<WaveSeriesSource>("Ampliq.Wave", 1, 0, "WaveSeriesSource",
                                                 QStringLiteral("A source is a WaveHistory or a recording"));
    // One recording read into memory, and the chart that shows it.
    qmlRegisterType<RecordingData>("Ampliq.Recording", 1, 0, "RecordingData");
    qmlRegisterType<RecordingChart>("Ampliq.Recording", 1, 0, "RecordingChart");
}

GenControlQmlGlobal* GenApplication::createControlGlobal(GenApplication* app)
{
    auto* global = new GenControlQmlGlobal(app, app ? app->toolbox() : nullptr);
    if (app) {
        // The hooks live in an object the caller owns, which may outlast the application. The
        // guarded pointer then turns null: the language hook answers true and the restart hook
        // does nothing.
        QPointer<GenApplication> guard(app);
        global->setApplicationHooks({ [guard] { return guard ? guard->isChineseLanguage() : true; },
                                      [guard](const QString& program) {
                                          if (guard)
                                              guard->requestRestart(program);
                                      } });
    }
    return global;
}

bool GenApplication::init()
{
    setApplicationVersion(m_toolbox->version());
    m_engine = new QQmlApplicationEngine(this);
    m_engine->rootContext()->setContextProperty(QStringLiteral("applicationVersion"), applicationVersion());
    m_engine->rootContext()->setContextProperty(QStringLiteral("GenApp"), this);
    m_engine->addImportPath(QStringLiteral("qrc:/qml"));
    m_engine->load(QUrl(QStringLiteral("qrc:/qml/main.qml")));
    if (!m_mainWindow && !m_engine->rootObjects().isEmpty())
        m_mainWindow = m_engine->rootObjects().constFirst();
    RendererStart::started(qobject_cast<QQuickWindow*>(m_mainWindow.data()));
    return true;
}

void GenApplication::shutdown()
{
    delete m_engine;
    // Cleared before the toolbox goes, so an updateTranslation() set off during its destruction
    // finds no engine to retranslate.
    m_engine = nullptr;
    m_mainWindow = nullptr;
    delete m_toolbox;
    m_toolbox = nullptr;
}

bool GenApplication::isChineseLanguage()
{
    m_locale = QLocale::system();
    m_locale = QLocale(QLocale::Chinese, QLocale::China);
    return m_locale.name() == QLatin1String("zh_CN");
}

void GenApplication::setTranslationFiles(const QString& chinese, const QString& english)
{
    // Only the names change here; the next updateTranslation() loads from them.
    m_chineseFile = chinese;
    m_englishFile = english;
}

void GenApplication::updateTranslation()
{
    int language = m_currentLanguage;
    if (m_toolbox && m_toolbox->genSettings())
        language = m_toolbox->genSettings()->value(SettingsKeys::Language);

    const bool english = language != 0;
    const QString file = english ? m_englishFile : m_chineseFile;
    m_locale = english ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Chinese, QLocale::China);

    removeTranslator(&m_translator);
    // The last installed translator is asked first: Qt's catalogues go in
    // before the program's, so the program's own wording wins where both
    // have a text.
    installQtTranslations(m_locale);
    if (m_translator.load(file))
        installTranslator(&m_translator);

    QLocale::setDefault(m_locale);

    const int previous = m_currentLanguage;
    m_currentLanguage = english ? 1 : 0;
    if (m_engine)
        m_engine->retranslate();

    if (previous != m_currentLanguage)
        emit currentLanguageChanged();
    emit languageChanged(m_locale);
}

QStringList GenApplication::qtCatalogues()
{
    return { QStringLiteral("qtbase"), QStringLiteral("qtdeclarative"), QStringLiteral("qtquickcontrols"),
             QStringLiteral("qtquickcontrols2") };
}

void GenApplication::installQtTranslations(const QLocale& locale)
{
    for (const auto& translator : m_qtTranslators)
        removeTranslator(translator.get());
    m_qtTranslators.clear();
    if (locale.language() == QLocale::English)
        return;
    // Debian's qttranslations5-l10n puts them in Qt's own translations folder.
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    for (const QString& catalogue : qtCatalogues()) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
            qCWarning(lcApp) << "no Qt catalogue" << catalogue << "for" << locale.name() << "in" << folder;
            continue;
        }
        installTranslator(translator.get());
        m_qtTranslators.push_back(std::move(translator));
    }
}

bool GenApplication::setLanguage(int language)
{
    // Folds the argument to 0 or 1, so 5 and -1 both mean English and compare correctly with the
    // current language.
    const int wanted = language != 0 ? 1 : 0;
    if (wanted == m_currentLanguage)
        return true;

    GenSettings* settings = m_toolbox ? m_toolbox->genSettings() : nullptr;
    if (!settings) {
        m_currentLanguage = wanted;
        updateTranslation();
        return m_currentLanguage == wanted;
    }
    // The store reacts to the key "language" by updating the translation.
    settings->setValue(SettingsKeys::Language, wanted);
    // On this path the member changes only through the store's signal and updateTranslation(), so
    // the result tells whether the change came back, not merely that it was asked for.
    return m_currentLanguage == wanted;
}

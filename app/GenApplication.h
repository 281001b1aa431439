#pragma once

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <vector>

class QQmlApplicationEngine;
class GenToolbox;
class GenControlQmlGlobal;

// The process's application object: owns the toolbox with every tool, the QML
// engine and the translators (the program's catalogue, and in Chinese Qt's
// own for the dialogs and menus Qt draws), and is the QML context property
// "GenApp".
class GenApplication : public QApplication
{
    Q_OBJECT
    Q_PROPERTY(int currentLanguage READ currentLanguage NOTIFY currentLanguageChanged)

public:
    GenApplication(int& argc, char** argv);
    ~GenApplication() override;

    // The one application object of the process, or null before it is
    // constructed and after it is destroyed.
    static GenApplication* instance();

    GenToolbox* toolbox() const { return m_toolbox; }
    QObject* mainWindow() const { return m_mainWindow; }
    QQmlApplicationEngine* engine() const { return m_engine; }
    int currentLanguage() const { return m_currentLanguage; }
    QLocale locale() const { return m_locale; }
    void setCurrentLocale(const QLocale& locale) { m_locale = locale; }

    // The application attributes the program starts with; called before the
    // application object is constructed (and after RendererStart::choose()
    // when the program chooses its renderer). OpenGL contexts are shared
    // only when the scene graph draws with OpenGL (quickBackend: the value of
    // QT_QUICK_BACKEND): the software one never uses them, and the global
    // share context alone would load the GL driver (under llvmpipe some
    // 55 MB resident) for nothing.
    static bool sharesOpenGlContexts(const QByteArray& quickBackend);
    static void setStartAttributes();

    // Registers the singletons the pages import. Called once before init().
    static void registerTypes();
    // The "GenControl" singleton, answering through this application
    // object; owned by the caller (the QML engine).
    static GenControlQmlGlobal* createControlGlobal(GenApplication* app);
    // Creates the engine and loads "qrc:/qml/main.qml".
    bool init();
    // Engine first (it destroys the pages and engine-owned singletons), then
    // the toolbox with its tools.
    void shutdown();

    bool isChineseLanguage();

    // Replaces the built-in catalogues; for tests of a catalogue that fails
    // to load.
    void setTranslationFiles(const QString& chinese, const QString& english);

    // A restart asked for by the UI: the program to start once the guard is
    // released, empty when none was asked for.
    void requestRestart(const QString& program) { m_restartProgram = program; }
    QString restartProgram() const { return m_restartProgram; }

    // The modules whose Qt catalogues follow the interface's language: the
    // widgets file and message dialogs and the platform's button texts
    // (qtbase), QML (qtdeclarative), Controls 1 menus and Qt Quick Dialogs
    // (qtquickcontrols), Controls 2 and the labs platform dialogs
    // (qtquickcontrols2).
    static QStringList qtCatalogues();

    Q_INVOKABLE void updateTranslation();
    Q_INVOKABLE bool setLanguage(int language);

signals:
    void languageChanged(const QLocale& locale);
    void currentLanguageChanged();

private:
    void installQtTranslations(const QLocale& locale);

    QQmlApplicationEngine* m_engine = nullptr; // owned (QObject child)
    QPointer<QObject> m_mainWindow;            // not owned
    QTranslator m_translator;
    // Qt's own catalogues for the interface's language, installed before the
    // program's; none in English, which is Qt's source language.
    std::vector<std::unique_ptr<QTranslator>> m_qtTranslators;
    QLocale m_locale;
    GenToolbox* m_toolbox = nullptr; // owned
    int m_currentLanguage = 0;
    QString m_restartProgram;
    QString m_chineseFile = QStringLiteral(":/localization/gen_cn.qm");
    QString m_englishFile = QStringLiteral(":/localization/gen_en.qm");
};

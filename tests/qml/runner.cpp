// Runs the Qt Quick tests of one folder against the real application object
// and toolbox (linked against the simulated instrument). GenApplication is
// a QApplication, as the program's widgets-based pieces (file dialogs) need.
#include "AmpliqVersion.h"
#include "app/GenApplication.h"
#include "tests/common/QmlSimScenario.h"
#include "tests/common/QmlTestBench.h"
#include "tests/common/TestEnv.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("GenApp"), GenApplication::instance());
        engine->rootContext()->setContextProperty(QStringLiteral("applicationVersion"), QStringLiteral(AMPLIQ_VERSION));
        // What the tests expect the program to call itself, from the one definition.
        engine->rootContext()->setContextProperty(QStringLiteral("expectedVersion"), QStringLiteral(AMPLIQ_VERSION));
        engine->rootContext()->setContextProperty(QStringLiteral("SimScenario"), &m_sim);
        engine->rootContext()->setContextProperty(QStringLiteral("TestBench"), new QmlTestBench(engine));
    }

private:
    QmlSimScenario m_sim;
};

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    GenApplication::registerTypes();
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "ampliq_qml", nullptr, &setup);
}

#include "runner.moc"

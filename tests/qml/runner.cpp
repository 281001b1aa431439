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
#include <csignal>

namespace {

// QtTest's own C++ tests answer a fatal signal with the function it came
// in ("Received signal 11"); Qt Quick tests have no such handler and die
// with nothing after the last line they passed. This one does what
// QtTest's does: qFatal() goes through the test log, which names the case
// and function running, and aborts, which writes a core where core files
// are on. SIGTERM is how the tests' hang guard (with-display.sh) stops a
// hung test. A handler already there (a sanitizer's) is kept.
void fatalSignal(int signum)
{
    qFatal("Received signal %d", signum);
}

void nameTheFunctionOnFatalSignals()
{
    for (int signum : { SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGILL }) {
        struct sigaction previous = {};
        if (sigaction(signum, nullptr, &previous) != 0 || (previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = fatalSignal;
        // Once: the abort, or a second fault in the handler, ends the process.
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signum, &action, nullptr);
    }
}

} // namespace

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
    nameTheFunctionOnFatalSignals();
    return quick_test_main_with_setup(argc, argv, "ampliq_qml", nullptr, &setup);
}

#include "runner.moc"

#include "ui_support/GenControlQmlGlobal.h"

#include "app/GenApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

GenControlQmlGlobal::GenControlQmlGlobal(GenApplication* app, GenToolbox* toolbox)
    : GenTool(app, nullptr) // GenTool would make the toolbox the parent; this object belongs to the engine
{
    m_toolbox = toolbox;
}

void GenControlQmlGlobal::restartApp()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        window->close();
    // The full path as the program and no shell: a folder with blanks in
    // its name needs no quoting.
    const QString program = m_restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : m_restartProgram;
    GenApplication* application = m_app ? m_app : GenApplication::instance();
    if (application) {
        // Started by the entry point once this instance has released its
        // single-instance guard; started now, the new process could still
        // find the guard and refuse to run.
        application->requestRestart(program);
    } else {
        QProcess::startDetached(program, QStringList());
    }
    QCoreApplication::exit(0);
}

bool GenControlQmlGlobal::isChineseLanguage()
{
    GenApplication* application = m_app ? m_app : GenApplication::instance();
    if (!application)
        return true;
    return application->isChineseLanguage();
}

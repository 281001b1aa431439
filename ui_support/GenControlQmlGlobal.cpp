#include "ui_support/GenControlQmlGlobal.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

GenControlQmlGlobal::GenControlQmlGlobal(GenApplication* app, GenToolHost* toolbox)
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
    if (m_hooks.requestRestart) {
        // Started by the entry point once this instance has released its
        // single-instance guard; started now, the new process could still
        // find the guard and refuse to run.
        m_hooks.requestRestart(program);
    } else {
        QProcess::startDetached(program, QStringList());
    }
    QCoreApplication::exit(0);
}

bool GenControlQmlGlobal::isChineseLanguage()
{
    if (!m_hooks.isChineseLanguage)
        return true;
    return m_hooks.isChineseLanguage();
}

#include "app/AppMain.h"

#include "app/CommandLine.h"
#include "app/GenApplication.h"
#include "app/RendererStart.h"
#include "core/LogCategories.h"
#include "platform/SingleInstance.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QTextCodec>
#include <memory>

namespace {
// Longest wait for another copy that is between its probe and its listen.
constexpr int startLockWaitMs = 10000;
} // namespace

int ampliqMain(int argc, char* argv[])
{
    // The renderer probe is this executable too: it only makes a GL context.
    if (const std::optional<int> exitCode = RendererStart::runProbeIfAsked(argc, argv))
        return *exitCode;
    // --help and --version answer without a display, a window or the guard.
    if (const std::optional<int> exitCode = handleCommandLine(argc, argv))
        return *exitCode;

    // Before the application object: the shared GL context depends on it.
    RendererStart::choose(argc, argv);
    GenApplication::setStartAttributes();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // Builds the toolbox and activates the stored language, so the warning
    // below is already translated.
    auto* app = new GenApplication(argc, argv);

    // The probe, the removal of a stale entry and the listen must be one step:
    // two copies started together would otherwise both miss each other's
    // server, and then both listen (the second removing the first one's
    // entry) or one fail with "address in use". A lock left by a killed copy
    // is taken over (its process no longer exists); the lock is never held
    // for long, so its age says nothing.
    QLockFile startLock(singleInstanceLockPath());
    startLock.setStaleLockTime(0);
    if (!startLock.tryLock(startLockWaitMs)) {
        qCWarning(lcApp) << "single instance: cannot take the start lock" << singleInstanceLockPath() << "error"
                         << int(startLock.error());
        delete app;
        return -1;
    }

    const QString serverName = singleInstanceServerName();
    auto probe = std::make_unique<QLocalSocket>();
    probe->connectToServer(serverName, QIODevice::ReadWrite);
    if (probe->waitForConnected(30)) {
        probe->disconnectFromServer();
        startLock.unlock();
        QMessageBox box(QMessageBox::Warning, QObject::tr("Ampliq"), QObject::tr("An application is already running."),
                        QMessageBox::Ok, nullptr);
        box.setDefaultButton(QMessageBox::NoButton);
        box.exec();
        delete app;
        return 0;
    }

    // Only a presence marker: it never accepts or reads a connection.
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(serverName); // left behind by an instance that crashed
    if (!server->listen(serverName)) {
        qCWarning(lcApp) << "single instance: cannot listen on" << serverName << server->errorString();
        delete app;
        return -1;
    }
    startLock.unlock();

    GenApplication::registerTypes();
    if (!app->init())
        return -1;

    const int result = app->exec();

    const QString restartProgram = app->restartProgram();
    app->shutdown();
    delete app;
    qCDebug(lcApp) << "After app delete";
    server.reset();
    probe.reset();
    if (!restartProgram.isEmpty())
        QProcess::startDetached(restartProgram, QStringList());
    return result;
}

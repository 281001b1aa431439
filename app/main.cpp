#include "app/GenApplication.h"
#include "platform/SingleInstance.h"

#include <QDebug>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QTextCodec>

#include <memory>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));

    // Builds the toolbox and activates the stored language, so the warning
    // below is already translated.
    auto* app = new GenApplication(argc, argv);

    const QString serverName = singleInstanceServerName();
    auto probe = std::make_unique<QLocalSocket>();
    probe->connectToServer(serverName, QIODevice::ReadWrite);
    if (probe->waitForConnected(30)) {
        probe->disconnectFromServer();
        QMessageBox box(QMessageBox::Warning, QObject::tr("Ampliq"),
                        QObject::tr("An application is already running."), QMessageBox::Ok, nullptr);
        box.setDefaultButton(QMessageBox::NoButton);
        box.exec();
        delete app;
        return 0;
    }

    // Only a presence marker: it never accepts or reads a connection.
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(serverName); // left behind by an instance that crashed
    if (!server->listen(serverName)) {
        qWarning() << "single instance: cannot listen on" << serverName << server->errorString();
        delete app;
        return -1;
    }

    GenApplication::registerTypes();
    if (!app->init())
        return -1;

    const int result = app->exec();

    const QString restartProgram = app->restartProgram();
    app->shutdown();
    delete app;
    qDebug() << "After app delete";
    server.reset();
    probe.reset();
    if (!restartProgram.isEmpty())
        QProcess::startDetached(restartProgram, QStringList());
    return result;
}

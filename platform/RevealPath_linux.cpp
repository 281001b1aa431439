#include "platform/RevealPath.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

// A file manager that implements the freedesktop interface is running, or
// the bus can start one. Both questions go to the bus daemon itself, which
// answers at once.
bool fileManagerAvailable(const QDBusConnection& bus)
{
    const QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(kService))
        return true;
    const QDBusMessage list
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                         QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> names = bus.call(list, QDBus::Block, 1000);
    return names.isValid() && names.value().contains(kService);
}

} // namespace

bool revealInFileManager(const QString& filePath)
{
    const QFileInfo info(filePath);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && fileManagerAvailable(bus)) {
        // Nautilus, Dolphin, Nemo, ... open the folder with the file
        // selected. Sent without waiting: starting the file manager can take
        // seconds, and the GUI thread must not stall meanwhile.
        QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/FileManager1"), kService,
                                                           QStringLiteral("ShowItems"));
        call << QStringList { QUrl::fromLocalFile(info.absoluteFilePath()).toString() } << QString();
        if (bus.send(call))
            return true;
    }
    // Without one, open the folder itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

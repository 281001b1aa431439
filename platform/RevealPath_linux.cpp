#include "platform/RevealPath.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool revealInFileManager(const QString& filePath)
{
    const QFileInfo info(filePath);
    const QString uri = QUrl::fromLocalFile(info.absoluteFilePath()).toString();

    // The freedesktop file manager interface (Nautilus, Dolphin, Nemo, ...)
    // opens the folder with the file selected. Only a service that answers
    // counts: without a session bus or a file manager the call fails.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        call << QStringList { uri } << QString();
        const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
    }
    // Without one, open the folder itself.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

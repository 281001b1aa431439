#include "platform/RevealPath.h"

#include <QDir>
#include <QProcess>

bool revealInFileManager(const QString& filePath)
{
    // explorer.exe takes "/select," and the path as one argument.
    return QProcess::startDetached(QStringLiteral("explorer.exe"),
                                   { QStringLiteral("/select,") + QDir::toNativeSeparators(filePath) });
}

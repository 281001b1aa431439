#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

QString singleInstanceServerName()
{
    const QString name = QStringLiteral("org.Ampliq.SingleInstance");
    // XDG_RUNTIME_DIR is private to the user (mode 0700); Qt makes a private
    // fallback folder when it is not set.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return name;
    return QDir(runtime).filePath(name);
}

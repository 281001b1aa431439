#include "platform/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const char* const guardName = "org.Ampliq.SingleInstance";

// XDG_RUNTIME_DIR is private to the user (mode 0700); Qt makes a private
// fallback folder when it is not set.
QString runtimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
} // namespace

QString singleInstanceServerName()
{
    const QString name = QString::fromLatin1(guardName);
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return name;
    return QDir(runtime).filePath(name);
}

QString singleInstanceLockPath()
{
    const QString name = QString::fromLatin1(guardName) + QStringLiteral(".lock");
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QDir::temp().filePath(name) : QDir(runtime).filePath(name);
}

/*
 * Sets HOME and the XDG variables to subfolders of one temporary root kept in s_root, so the
 * documents lookup, which asks QStandardPaths on each call, resolves inside it once isolation has
 * run. The file writer is independent and takes any path.
 */
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
QTemporaryDir* s_root = nullptr;

void removeRoot()
{
    delete s_root;
    s_root = nullptr;
}
} // namespace

QString isolateUserFolders()
{
    // A repeated call reuses the root, so earlier paths stay valid and the exit handler is
    // registered once.
    if (!s_root) {
        s_root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/ampliq-test-XXXXXX"));
        std::atexit(removeRoot);
    }
    const QString root = s_root->path();
    const struct
    {
        const char* var;
        const char* sub;
    } folders[] = {
        { "HOME", "home" },
        { "XDG_CONFIG_HOME", "home/.config" },
        { "XDG_DATA_HOME", "home/.local/share" },
        { "XDG_CACHE_HOME", "home/.cache" },
        { "XDG_RUNTIME_DIR", "runtime" },
    };
    for (const auto& f : folders) {
        const QString path = root + QLatin1Char('/') + QLatin1String(f.sub);
        QDir().mkpath(path);
        qputenv(f.var, path.toLocal8Bit());
    }
    // mkpath leaves the mode to the umask, while Qt expects a runtime folder only its owner can
    // access (0700).
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Documents resolve to $HOME/Documents unless user-dirs.dirs says more.
    QDir().mkpath(root + QStringLiteral("/home/Documents"));
    // Test mode bypasses the XDG config, data and cache variables for $HOME/.qttest, still under
    // root because HOME is set above.
    QStandardPaths::setTestModeEnabled(true);
    return root;
}

QString testDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq");
}

bool writeTestFile(const QString& path, const QByteArray& content, bool executable)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        return false;
    f.close();
    // Truncating keeps an existing file's mode, so rewriting a script without the flag leaves it
    // executable.
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

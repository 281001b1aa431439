/*
 * Resolves the script's path to the real file, then walks from there up through the parent
 * folders, checking owner and write bits at each step. The first problem ends the walk and becomes
 * the reason. Folders count as much as the file, since whoever can write to one may be able to
 * replace what is inside.
 */
#include "platform/ScriptTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {
// Reads the global errno, so it must run before another call can change it.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Why this one file or folder is not safe, or empty.
QString entryProblem(const QString& path, const struct stat& st, const ScriptTrustRule& rule)
{
    if (st.st_uid != rule.ownerUid)
        return QStringLiteral("%1 is owned by uid %2, not %3").arg(path).arg(st.st_uid).arg(rule.ownerUid);
    // The mode is shown as four octal digits: 0775 has the group write bit 0020 set and is
    // refused.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 is writable by group or others (mode %2)")
            .arg(path)
            .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}
} // namespace

ScriptTrust checkScriptTrust(const QString& scriptPath, const ScriptTrustRule& rule)
{
    ScriptTrust trust;
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(scriptPath).constData(), resolved)) {
        trust.reason = QStringLiteral("cannot resolve %1: %2").arg(scriptPath, errnoText());
        return trust;
    }
    trust.path = QFile::decodeName(resolved);
    const QString top = QDir::cleanPath(rule.top);

    QString current = trust.path;
    for (bool first = true;; first = false) {
        struct stat st
        {
        };
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0) {
            trust.reason = QStringLiteral("cannot inspect %1: %2").arg(current, errnoText());
            return trust;
        }
        if (first && !S_ISREG(st.st_mode)) {
            trust.reason = QStringLiteral("%1 is not a regular file").arg(current);
            return trust;
        }
        trust.reason = entryProblem(current, st, rule);
        // The end test follows the check, so top itself is examined too. If top is not above the
        // script, the walk goes on to the root.
        if (!trust.reason.isEmpty() || current == top || current == QLatin1String("/"))
            return trust;
        current = QFileInfo(current).path();
    }
}

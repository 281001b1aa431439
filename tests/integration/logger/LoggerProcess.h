#pragma once

// The logger programs as a test starts them: a home folder of their own
// (so their documents never touch the user's), arguments, what they said.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace loggertest {

inline const QString kDemo = QStringLiteral(AMPLIQ_LOGGER_DEMO_PATH);
inline const QString kReal = QStringLiteral(AMPLIQ_LOGGER_PATH);

// Rows of a session file on disk while it is still being written.
inline int rowsIn(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().count('\n') - 1;
}

struct Logger
{
    QTemporaryDir home;
    QProcess process;

    explicit Logger(const QString& program = kDemo)
    {
        // Its own documents folder, never the user's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        process.setProcessEnvironment(env);
        process.setProgram(program);
    }
    bool run(const QStringList& args, int timeoutMs = 20000)
    {
        process.setArguments(args);
        process.start();
        return process.waitForFinished(timeoutMs);
    }
    QString path(const QString& name) const { return home.filePath(name); }
    QString err() { return QString::fromLocal8Bit(process.readAllStandardError()); }
};

} // namespace loggertest

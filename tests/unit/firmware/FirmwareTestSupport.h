#pragma once

// Shared set-up of the system manager tests: a throw-away application
// folder with the fake FEL tool and driver scripts, a fake sysfs tree, and
// a reader for the lines the manager adds to the system log.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "core/GenSettings.h"
#include "firmware/SystemManager.h"
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

inline QString firmwareFixture(const QString& name)
{
    return QStringLiteral(FIRMWARE_FIXTURES_DIR "/") + name;
}

inline GenToolbox* testToolbox()
{
    return GenApplication::instance()->toolbox();
}

inline void setDebugLog(bool on)
{
    testToolbox()->genSettings()->setValue(QStringLiteral("usbDebugEnabled"), on, QStringLiteral("sysSettings"));
}

inline bool writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    return writeTestFile(path, content, executable);
}

// One USB device folder of the fake sysfs tree.
inline bool addUsbDevice(const QString& root, const QString& name, const QString& vid, const QString& pid)
{
    return writeFile(root + QLatin1Char('/') + name + QStringLiteral("/idVendor"), vid.toLatin1() + '\n')
           && writeFile(root + QLatin1Char('/') + name + QStringLiteral("/idProduct"), pid.toLatin1() + '\n');
}

// An application folder: plugins/sunxi-tools/sunxi-fel is the fake tool.
class FakeAppDir
{
public:
    explicit FakeAppDir(const QString& sub = QStringLiteral("app"))
        : m_path(m_tmp.path() + QLatin1Char('/') + sub)
    {
        QDir().mkpath(m_path);
    }
    QString path() const { return m_path; }
    QString root() const { return m_tmp.path(); }
    bool addFelTool() const
    {
        const QString dir = m_path + QStringLiteral("/plugins/sunxi-tools");
        return QDir().mkpath(dir)
               && QFile::link(firmwareFixture(QStringLiteral("fake-sunxi-fel")), dir + QStringLiteral("/sunxi-fel"));
    }
    QString scriptPath(const QString& name) const { return m_path + QStringLiteral("/FELdrivers/") + name; }
    bool addScript(const QString& name, const QByteArray& body) const
    {
        return writeFile(scriptPath(name), "#!/bin/sh\n" + body, true);
    }

private:
    QTemporaryDir m_tmp;
    QString m_path;
};

// The lines the system log got since the reader was made, without their
// time stamps.
class LogReader
{
public:
    explicit LogReader(SystemManager& manager)
        : m_path(manager.systemLogFilePath())
        , m_offset(QFileInfo(m_path).size())
    {
    }
    QStringList lines() const
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_offset);
        QStringList out;
        const QStringList raw = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (const QString& line : raw)
            out << line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        return out;
    }
    int count(const QString& line) const { return int(lines().count(line)); }
    int countStartingWith(const QString& prefix) const
    {
        int n = 0;
        for (const QString& l : lines())
            n += l.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    QString m_path;
    qint64 m_offset = 0;
};

// A manager of its own, beside the toolbox's, with every outside place
// pointed into the test folders. Its start-up check is pushed far out so
// that it never runs into a test.
inline FirmwareEnvironment testEnvironment(const QString& appDir, const QString& sysfsRoot)
{
    FirmwareEnvironment env = FirmwareEnvironment::product();
    env.applicationDir = appDir;
    env.usbSysfsRoot = sysfsRoot;
    env.elevationProgram = firmwareFixture(QStringLiteral("fake-pkexec"));
    // The scripts of a test live below a temporary folder of the user running
    // the test; the real rule (root's files up to "/") has its own tests.
    env.scriptTrust.ownerUid = ::geteuid();
    env.scriptTrust.top = appDir;
    // Whatever this machine has installed, the package's rule is absent
    // unless a test puts it somewhere.
    env.packagedUdevRules.clear();
    env.startupCheckDelayMs = 3600 * 1000;
    env.waitBeforeDownloadMs = 0;
    env.waitAfterFlashMs = 0;
    // The fake tool is a script: on a busy machine it can take longer to
    // start than the real program may. Tests of the bound itself use
    // productFelLimits().
    env.felProbe.startMs = 10000;
    env.felProbe.finishMs = 15000;
    return env;
}

inline std::unique_ptr<SystemManager> makeManager(const FirmwareEnvironment& env)
{
    return std::make_unique<SystemManager>(GenApplication::instance(), testToolbox(), env);
}

inline std::unique_ptr<SystemManager> makeManager(const QString& appDir, const QString& sysfsRoot)
{
    return makeManager(testEnvironment(appDir, sysfsRoot));
}

// The same, with the product's bounds of the FEL probe (tests of the bound).
inline std::unique_ptr<SystemManager> makeManagerWithProductFelLimits(const QString& appDir, const QString& sysfsRoot)
{
    FirmwareEnvironment env = testEnvironment(appDir, sysfsRoot);
    env.felProbe = FirmwareEnvironment::product().felProbe;
    return makeManager(env);
}

// The toolbox's own manager makes a forced check 1500 ms after start and a
// probe every 10 s. Called first in initTestCase, before the event loop ran
// its deferred start, so that its lines never mix with a test's.
inline void quietToolboxManager()
{
    SystemManager* own = testToolbox()->systemManager();
    FirmwareEnvironment env = own->environment();
    env.startupCheckDelayMs = 3600 * 1000;
    env.statusIntervalMs = 3600 * 1000;
    own->setEnvironment(env);
}

// Lets the toolbox manager's deferred start (one probe and one catalogue
// request to the default host) finish, so its log lines come before any
// test's. Needs the debug log on.
inline bool settleToolboxManager()
{
    LogReader log(*testToolbox()->systemManager());
    return QTest::qWaitFor(
        [&] {
            return log.countStartingWith(QStringLiteral("requestServerStatus finished.")) >= 1
                   && log.countStartingWith(QStringLiteral("requestMcuTypes finished.")) >= 1;
        },
        10000);
}

/*
 * Gives QML tests a C++ side: it stages fake devices, tools, files and servers around the running
 * program and reads back what the program did. The firmware methods work on the toolbox's system
 * manager, by rewriting files below one temporary folder, replacing the manager's environment or
 * reporting a device change. useFirmwareBench() has to come before the other firmware steps,
 * because it points the manager at those files. The HTTP methods share a server that
 * startHttpServer() creates. Most failures come back as false or an empty value, so a test has to
 * check the results.
 */
#include "tests/common/QmlTestBench.h"

#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "firmware/SystemManager.h"
#include "platform/InstallerPlace.h"
#include "recording/RecordingLibrary.h"
#include "tests/common/HttpFixture.h"
#include "tests/common/TestEnv.h"
#include "update/CUpgradeControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(AMPLIQ_TEST_FIXTURES_DIR "/") + name;
}

// Looked up afresh on each call and null while there is no application or no toolbox, so callers
// test the result before using it.
SystemManager* manager()
{
    GenApplication* app = GenApplication::instance();
    return app && app->toolbox() ? app->toolbox()->systemManager() : nullptr;
}

// Starts with a slash because plugFelDevice() appends it directly to the sysfs root.
const char* const kFelDevice = "/1-1.4";

} // namespace

QmlTestBench::QmlTestBench(QObject* parent)
    : QObject(parent)
    , m_appDir(m_dir.path() + QStringLiteral("/app"))
    , m_sysfsRoot(m_dir.path() + QStringLiteral("/sysfs"))
{
    // Without a session bus, revealing a file falls back to opening its
    // folder through the desktop services, which the handlers below catch.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The program's own engine re-reads translated bindings when the
    // language changes; the test engine must do the same.
    if (auto* engine = qobject_cast<QQmlEngine*>(parent); engine && GenApplication::instance())
        connect(GenApplication::instance(), &GenApplication::languageChanged, engine, &QQmlEngine::retranslate);
    // The handler is found by its name at run time, so open() must stay a slot that takes one
    // QUrl; renaming it would still compile but catch nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

QmlTestBench::~QmlTestBench()
{
    // A held export must not keep its library's destructor waiting.
    m_exportsHeld->store(false);
    // The desktop services keep a plain pointer to this object, so the handlers have to go before
    // it does.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

bool QmlTestBench::useFirmwareBench()
{
    SystemManager* m = manager();
    if (!m || !m_dir.isValid() || !QDir().mkpath(m_sysfsRoot))
        return false;
    const QString tools = m_appDir + QStringLiteral("/plugins/sunxi-tools");
    // QFile::link() does not replace an existing file, so the check for an earlier link lets a
    // test call this method more than once.
    if (!QFileInfo::exists(tools + QStringLiteral("/sunxi-fel"))
        && !(QDir().mkpath(tools)
             && QFile::link(fixture(QStringLiteral("fake-sunxi-fel")), tools + QStringLiteral("/sunxi-fel"))))
        return false;
    if (!setDriverScriptExitCode(true, 0) || !setDriverScriptExitCode(false, 0))
        return false;
    // The current environment is changed and handed back whole, so fields not named here keep the
    // values they had.
    FirmwareEnvironment env = m->environment();
    env.applicationDir = m_appDir;
    env.usbSysfsRoot = m_sysfsRoot;
    env.elevationProgram = fixture(QStringLiteral("fake-pkexec"));
    // The bench's scripts are the test user's, below a temporary folder.
    env.scriptTrust.ownerUid = ::geteuid();
    env.scriptTrust.top = m_appDir;
    env.packagedUdevRules.clear(); // as if the package were not installed
    env.waitBeforeDownloadMs = 0;
    env.waitAfterFlashMs = 0;
    // One hour, 3,600,000 ms, which is far longer than a test should run, so these timers do not
    // start work in the middle of one.
    env.startupCheckDelayMs = 3600 * 1000;
    env.statusIntervalMs = 3600 * 1000;
    // The fake sunxi-fel is a script, slower to start on a busy machine
    // than the real program may be.
    env.felProbe.startMs = 10000;
    env.felProbe.finishMs = 15000;
    m->setEnvironment(env);
    return true;
}

// Rewrites the whole script, so the last call decides. Exit code 3, for example, gives a script
// that prints the udevadm line to standard error and then runs "exit 3"; 0 gives one that only
// exits.
bool QmlTestBench::setDriverScriptExitCode(bool install, int exitCode)
{
    const QString name = install ? QStringLiteral("install-fel-udev-rules.sh") : QStringLiteral("uninstall-fel-udev-rules.sh");
    QByteArray body = "#!/bin/sh\n";
    if (exitCode != 0)
        body += "echo 'udevadm: cannot reload rules' >&2\n";
    body += "exit " + QByteArray::number(exitCode) + "\n";
    return writeTestFile(m_appDir + QStringLiteral("/FELdrivers/") + name, body, true);
}

bool QmlTestBench::plugFelDevice(bool present)
{
    SystemManager* m = manager();
    if (!m)
        return false;
    const QString dir = m_sysfsRoot + QLatin1String(kFelDevice);
    if (present) {
        if (!writeTestFile(dir + QStringLiteral("/idVendor"), "1f3a\n")
            || !writeTestFile(dir + QStringLiteral("/idProduct"), "efe8\n"))
            return false;
    } else if (!QDir(dir).removeRecursively()) {
        // Removing a folder that does not exist counts as success, so unplugging an absent device
        // still reports the change and returns true.
        return false;
    }
    // Reported only after the tree has changed, so a check started by this call already finds the
    // new state.
    m->handleDeviceChange(present ? 0x8000 : 0x8004);
    return true;
}

void QmlTestBench::refreshPresence()
{
    if (SystemManager* m = manager())
        m->handleDeviceChange(0x0007);
}

bool QmlTestBench::presenceCheckBusy() const
{
    SystemManager* m = manager();
    return m && m->connectionCheckBusy();
}

void QmlTestBench::setEnv(const QString& name, const QString& value)
{
    // Changes the environment of the whole test process; tools started later inherit it, those
    // already running do not.
    qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
}

void QmlTestBench::unsetEnv(const QString& name)
{
    qunsetenv(name.toLocal8Bit().constData());
}

bool QmlTestBench::startHttpServer()
{
    // A second call keeps the existing server together with its routes and recorded requests;
    // resetHttpServer() is what clears them.
    if (!m_http)
        m_http = std::make_unique<HttpFixture>();
    return m_http->isRunning();
}

QString QmlTestBench::httpBaseUrl() const
{
    return m_http ? m_http->baseUrl() : QString();
}

int QmlTestBench::httpPort() const
{
    return m_http ? int(m_http->port()) : 0;
}

bool QmlTestBench::setHttpRoute(const QString& path, const QVariantMap& route)
{
    return m_http && m_http->setRoute(path, QJsonObject::fromVariantMap(route));
}

QVariantList QmlTestBench::httpRequests() const
{
    return m_http ? m_http->requests().toVariantList() : QVariantList();
}

QString QmlTestBench::httpRouteSha256(const QString& path) const
{
    return m_http ? m_http->sha256(path) : QString();
}

bool QmlTestBench::resetHttpServer()
{
    return m_http && m_http->reset();
}

QString QmlTestBench::installerPath() const
{
    return installerFolder() + QLatin1Char('/') + installerFileName();
}

QString QmlTestBench::placePackagedUdevRule(bool present)
{
    SystemManager* m = manager();
    const QString rule = m_dir.path() + QStringLiteral("/system/usr/lib/udev/rules.d/70-ampliq.rules");
    if (!m || (present && !writeTestFile(rule, "# the package's rule\n", false)))
        return QString();
    // With present false the rule file stays on disk and only the manager's list is emptied.
    // useFirmwareBench() empties that list too, so call it first.
    FirmwareEnvironment env = m->environment();
    env.packagedUdevRules = present ? QStringList { rule } : QStringList();
    m->setEnvironment(env);
    return rule;
}

bool QmlTestBench::setPackageManaged(QObject* upgradeControl, bool managed)
{
    auto* control = qobject_cast<CUpgradeControl*>(upgradeControl);
    if (!control)
        return false;
    control->setPackageManaged(managed);
    return true;
}

void QmlTestBench::clearOpenedUrls()
{
    m_openedUrls.clear();
    emit openedUrlsChanged();
}

bool QmlTestBench::blockDesktop(bool blocked)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (blocked) {
        // Deletes the desktop folder with all its contents, so the user folders must already point
        // to a throw-away place.
        QDir(desktop).removeRecursively();
        return writeTestFile(desktop, "a file where the desktop folder should be");
    }
    QFileInfo info(desktop);
    // Only the blocking file is removed and the folder is not created again. Without a block there
    // is nothing to do, which counts as success.
    if (info.isFile())
        return QFile::remove(desktop);
    return true;
}

bool QmlTestBench::makeLogFile()
{
    const QString logs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Ampliq/Logs");
    return writeTestFile(logs + QStringLiteral("/bench.log"), "[2026-01-01 00:00:00.000] bench\r\n");
}

QString QmlTestBench::makeFile(const QString& name, const QString& content)
{
    const QString path = m_dir.path() + QStringLiteral("/files/") + name;
    return writeTestFile(path, content.toUtf8()) ? path : QString();
}

bool QmlTestBench::fileExists(const QString& path) const
{
    return QFileInfo::exists(path);
}

QStringList QmlTestBench::userFilesContaining(const QString& text) const
{
    QStringList found;
    const QByteArray needle = text.toUtf8();
    // The Hidden filter also makes the iterator enter dot folders such as .config, where much of a
    // user's data lies.
    QDirIterator it(QStandardPaths::writableLocation(QStandardPaths::HomeLocation), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Files of 8 MiB or more and files that cannot be opened are skipped, so an empty result
        // says nothing about them.
        if (f.size() < 8 * 1024 * 1024 && f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            found << f.fileName();
    }
    return found;
}

void QmlTestBench::open(const QUrl& url)
{
    m_openedUrls << url.toString();
    emit openedUrlsChanged();
}

bool QmlTestBench::holdExports(QObject* library, bool hold)
{
    // Set before the library is checked, so false releases held exports even when the object
    // passed is no RecordingLibrary.
    m_exportsHeld->store(hold);
    auto* lib = qobject_cast<RecordingLibrary*>(library);
    if (!lib)
        return false;
    if (hold) {
        std::shared_ptr<std::atomic<bool>> held = m_exportsHeld;
        // The hook shares ownership of the flag instead of capturing this, so it may outlive the
        // bench. It is not removed on release: once the flag is false it returns at once. The flag
        // is atomic because the waiting loop and the release can be on different threads.
        lib->setExportStepHook([held] {
            while (held->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    return true;
}

QVariantMap QmlTestBench::runTool(const QString& name, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return { { QStringLiteral("found"), false } };
    QProcess process;
    process.start(program, arguments);
    // Blocks the caller for up to 60 seconds. A tool that fails to start or is still running by
    // then gets exitCode -1.
    const bool ended = process.waitForFinished(60000);
    return { { QStringLiteral("found"), true },
             { QStringLiteral("exitCode"), ended ? process.exitCode() : -1 },
             { QStringLiteral("output"), QString::fromUtf8(process.readAllStandardOutput()) } };
}

bool QmlTestBench::typeText(QObject* window, const QString& text)
{
    auto* w = qobject_cast<QWindow*>(window);
    if (!w)
        return false;
    // toLatin1() yields 0 for a character outside Latin-1, so the text has to stay within that
    // set.
    for (const QChar c : text)
        QTest::keyClick(w, c.toLatin1());
    return true;
}

bool QmlTestBench::pressKey(QObject* window, int key, int modifiers)
{
    auto* w = qobject_cast<QWindow*>(window);
    if (!w)
        return false;
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    return true;
}

QStringList QmlTestBench::shownDialogTexts() const
{
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible())
            continue;
        texts << dialog->windowTitle();
        // findChildren() searches all levels, so labels inside nested panels are included; the
        // visibility test drops those on hidden pages.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && !button->text().isEmpty())
                texts << button->text();
    }
    return texts;
}

// FEL driver actions through a fake pkexec, the shipped udev scripts and
// the log archive on the desktop.
#include "FirmwareTestSupport.h"
#include "tests/common/AmpliqTestMain.h"

#include <KZip>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Drives the install and removal of the FEL driver and the export of the log archive, with the
// permission prompt replaced by a fake pkexec. Most driver tests put a script into a FakeAppDir,
// make a manager for it, start an action, and compare the finished signal, the log lines and the
// calls the fake wrote down. init gives each run a call log of its own, so a missing log file
// means that nothing was elevated. A second group runs the shipped shell scripts directly on a
// root folder below m_work. The export tests prepare the log and desktop folders themselves.
const char* const installName = "install-fel-udev-rules.sh";
const char* const uninstallName = "uninstall-fel-udev-rules.sh";

// The arguments the fake pkexec got, one list per call.
QList<QStringList> elevatedCalls(const QString& logPath)
{
    QFile f(logPath);
    QList<QStringList> calls;
    // No file means no call was made, which is a valid result and gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return calls;
    // A call with two arguments reads as script, NUL, "--trigger", NUL, newline. Splitting at the
    // newline leaves an empty piece after the last call, which is skipped; splitting at NUL gives
    // three pieces, the last of them empty.
    for (const QByteArray& call : f.readAll().split('\n')) {
        if (call.isEmpty())
            continue;
        QStringList args;
        for (const QByteArray& a : call.split('\0'))
            args << QString::fromUtf8(a);
        args.removeLast(); // after the last NUL
        calls << args;
    }
    return calls;
}

// Must be the folder the manager logs to; exportReplacesOldArchive relies on this when it looks
// for the system log's file name here.
QString logsFolder()
{
    return testDocumentsFolder() + QStringLiteral("/Logs");
}

// Only builds the path: neither the desktop folder nor the archive has to exist.
QString desktopArchive()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/Ampliq_logs.zip");
}
} // namespace

// Qt Test runs the private slots in the order of their declaration, with init before each test
// function and each data row. m_work is shared by all of them, so a test uses names of its own
// below it or empties its folder first.
class TestFirmwareDriver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void outcomes_data();
    void outcomes();
    void scriptNotFound();
    void unsafeScriptIsRefusedBeforeThePrompt_data();
    void unsafeScriptIsRefusedBeforeThePrompt();
    void busyIgnoresSecondPress();
    void pathWithBlanksAndApostropheIsOneArgument();
    void missingPkexecSaysWhatToRun();
    void packagedRuleLeavesNothingToInstall();
    void packagedRuleIsLookedForWhereUdevReads();

    void shippedScriptsInstallAndRemoveTheRule();
    void shippedScriptsAndThePackagesRule_data();
    void shippedScriptsAndThePackagesRule();
    void shippedScriptsAreCopiedNextToTheProgram();

    void exportWithoutLogFolder();
    void exportReplacesOldArchive();
    void exportToUnmakeableDesktop();

private:
    QTemporaryDir m_work;
    // Path of the current run's call log. The file itself appears only when the fake pkexec is
    // called.
    QString m_pkexecLog;
};

// Several tests compare the first log line or the exact number of lines, so the toolbox manager
// must have finished its own logging before they start.
void TestFirmwareDriver::initTestCase()
{
    quietToolboxManager();
    setDebugLog(true);
    QVERIFY(settleToolboxManager());
}

void TestFirmwareDriver::init()
{
    // The counter is static so that it goes on across data rows: the six rows of outcomes use
    // pkexec1.log to pkexec6.log, and scriptNotFound gets pkexec7.log. No run can see the calls of
    // another.
    static int round = 0;
    m_pkexecLog = m_work.filePath(QStringLiteral("pkexec%1.log").arg(++round));
    // Passed through the environment, which the fake inherits as a child process. The mode is set
    // back to "run" each time because a row of outcomes may have left "decline" behind.
    qputenv("FAKE_PKEXEC_LOG", m_pkexecLog.toLocal8Bit());
    qputenv("FAKE_PKEXEC_MODE", "run");
}

void TestFirmwareDriver::outcomes_data()
{
    QTest::addColumn<bool>("install");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("scriptBody");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("exitCode");

    // Longer than the 180 characters of script output that the failure message takes over, so the
    // row "script fails" also checks the cut.
    const QByteArray err(300, 'E');
    QTest::newRow("install ok") << true << QByteArray("run") << QByteArray("echo installed; exit 0\n") << true
                                << "FEL WinUSB driver installed successfully." << 0;
    QTest::newRow("uninstall ok") << false << QByteArray("run") << QByteArray("exit 0\n") << true
                                  << "FEL WinUSB driver uninstalled successfully." << 0;
    // pkexec itself exits with 126 when the user dismisses the prompt, so this code must read as a
    // cancellation and not as a failed script.
    QTest::newRow("install declined") << true << QByteArray("decline") << QByteArray("exit 0\n") << false
                                      << "Driver installation was cancelled by the user." << 126;
    QTest::newRow("uninstall declined") << false << QByteArray("decline") << QByteArray("exit 0\n") << false
                                        << "Driver uninstallation was cancelled by the user." << 126;
    // The script writes to both channels and the message quotes only the error output: "some
    // output" must not show up in it.
    QTest::newRow("script fails") << true << QByteArray("run") << QByteArray("echo some output\necho '" + err + "' >&2\nexit 4\n")
                                  << false << "FEL driver installation failed. Exit code: 4 " + QString::fromLatin1(err.left(180))
                                  << 4;
    // With nothing on the error channel the message falls back to the standard output, trimmed: "
    // rule busy  " becomes "rule busy".
    QTest::newRow("script fails, output only") << false << QByteArray("run") << QByteArray("echo '  rule busy  '\nexit 2\n")
                                               << false << "FEL driver uninstallation failed. Exit code: 2 rule busy" << 2;
}

void TestFirmwareDriver::outcomes()
{
    QFETCH(bool, install);
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, scriptBody);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(int, exitCode);

    qputenv("FAKE_PKEXEC_MODE", mode);
    FakeAppDir app;
    const QString name = QString::fromLatin1(install ? installName : uninstallName);
    QVERIFY(app.addScript(name, scriptBody));
    // The folder "nosys" is never created, so the manager finds no USB device and the presence
    // values stay as they were through the whole test.
    auto m = makeManager(app.path(), m_work.filePath("nosys"));
    LogReader log(*m);
    QSignalSpy busy(m.get(), &SystemManager::felDriverInstallBusyChanged);
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    QSignalSpy usb(m.get(), &SystemManager::usbConnectedChanged);
    QSignalSpy fel(m.get(), &SystemManager::felReadyChanged);

    if (install)
        m->installFelDriver();
    else
        m->uninstallFelDriver();
    // The busy flag has to be set before the call returns, while the result arrives later through
    // the event loop. That order is what lets the interface lock its buttons at once.
    QVERIFY(m->felDriverInstallBusy());
    QCOMPARE(busy.count(), 1);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), ok);
    QCOMPARE(finished.at(0).at(1).toString(), message);
    QVERIFY(!m->felDriverInstallBusy());
    // One change to busy and one back; a third signal would mean that the flag flickered.
    QCOMPARE(busy.count(), 2);
    // The forced presence check afterwards reports both values even though
    // nothing changed.
    QTRY_COMPARE(fel.count(), 1);
    QCOMPARE(usb.count(), 1);

    const QString op = install ? QStringLiteral("installFelDriver") : QStringLiteral("uninstallFelDriver");
    const QStringList lines = log.lines();
    QCOMPARE(lines.value(0), QStringLiteral("%1 started. script=%2").arg(op, app.scriptPath(name)));
    // The prefix stops at "stdout=" because the script's output follows. For the row "script
    // fails" it reads "installFelDriver finished. success=0 exitCode=4 stdout=".
    QCOMPARE(
        log.countStartingWith(QStringLiteral("%1 finished. success=%2 exitCode=%3 stdout=").arg(op).arg(int(ok)).arg(exitCode)),
        1);
    // This holds for the declined rows too: the prompt was asked once, with the script's path and
    // "--trigger" as separate arguments.
    const QList<QStringList> calls = elevatedCalls(m_pkexecLog);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.at(0), (QStringList { app.scriptPath(name), "--trigger" }));
}

void TestFirmwareDriver::scriptNotFound()
{
    FakeAppDir app; // no FELdrivers folder, and none below the working folder
    // A precondition: such a folder below the working folder would be found as well and the test
    // would prove nothing.
    QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/docs/FELdrivers"));
    auto m = makeManager(app.path(), m_work.filePath("nosys"));
    QSignalSpy busy(m.get(), &SystemManager::felDriverInstallBusyChanged);
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    m->installFelDriver();
    m->uninstallFelDriver();
    // Both results are there without waiting, since a missing script is reported inside the call.
    // Busy never turns on, so the second call is not swallowed by the first.
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0), (QVariantList { false, QStringLiteral("FEL driver files were not found.") }));
    QCOMPARE(finished.at(1), (QVariantList { false, QStringLiteral("FEL driver uninstall files were not found.") }));
    QCOMPARE(busy.count(), 0);
    QVERIFY(!QFileInfo::exists(m_pkexecLog));
}

// The column "reason" is the part below the application folder, with %1 for the script's name. An
// empty reason means that only the general wording is compared.
void TestFirmwareDriver::unsafeScriptIsRefusedBeforeThePrompt_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("owned by another user") << "chown"
                                           << "FELdrivers/%1 is owned by uid 4242";
    QTest::newRow("group-writable folder") << "chmod"
                                           << "FELdrivers is writable by group or others (mode 0775)";
    // The product's own rule, not the test's: a temporary folder is never
    // root's alone.
    QTest::newRow("default rule") << "default"
                                  << "";
}

void TestFirmwareDriver::unsafeScriptIsRefusedBeforeThePrompt()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    FakeAppDir app;
    QVERIFY(app.addScript(uninstallName, "exit 0\n"));
    const QString script = app.scriptPath(uninstallName);
    FirmwareEnvironment env = testEnvironment(app.path(), m_work.filePath("nosys"));
    // Takes back the owner and top folder that testEnvironment() set, so the rule's own defaults
    // judge the script.
    if (setup == QLatin1String("default"))
        env.scriptTrust = ScriptTrustRule();
    // The manager is made before the owner or the mode changes, so the refusal shows that the
    // script is examined at the press and not at construction.
    auto m = makeManager(env);
    if (setup == QLatin1String("chown")) {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root (the CI runs as root)");
        QCOMPARE(::chown(QFile::encodeName(script).constData(), 4242, 4242), 0);
    } else if (setup == QLatin1String("chmod")) {
        // chmod sets the mode exactly, whereas the mode given at creation would depend on the
        // umask. 0775 includes the group's write bit, which is enough for a refusal although the
        // script file itself is unchanged.
        QCOMPARE(::chmod(QFile::encodeName(app.path() + "/FELdrivers").constData(), 0775), 0);
    }
    LogReader log(*m);
    QSignalSpy busy(m.get(), &SystemManager::felDriverInstallBusyChanged);
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    m->uninstallFelDriver();
    // Refused at once, before anything runs.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    const QString message = finished.at(0).at(1).toString();
    // Not a failed run with an exit code: why it was refused, and what the
    // user can do, in the interface's language (Chinese by default).
    QVERIFY2(message.startsWith(QStringLiteral("未卸载 FEL 驱动：其脚本不能安全地以管理员身份运行（")), qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("请安装 Ampliq 软件包，或从已安装的 Ampliq 运行。")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("Exit code")), qPrintable(message));
    QCOMPARE(busy.count(), 0);
    QVERIFY(!m->felDriverInstallBusy());
    QVERIFY(!QFileInfo::exists(m_pkexecLog));
    const QStringList lines = log.lines();
    // Exactly one line: a refused action must not log a "started" line as well.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("uninstallFelDriver refused. script=%1 reason=").arg(script)),
             qPrintable(lines.at(0)));
    if (!reason.isEmpty()) {
        // For the row "chmod" this is the application folder followed by "/FELdrivers is writable
        // by group or others (mode 0775)".
        const QString expected = app.path() + "/" + reason.arg(uninstallName);
        QVERIFY2(lines.at(0).contains(expected), qPrintable(lines.at(0)));
        // The log must hold the whole reason, the message only its first 120 characters, so a long
        // temporary path does not break the comparison.
        QVERIFY2(message.contains(expected.left(120)), qPrintable(message));
    }
}

void TestFirmwareDriver::busyIgnoresSecondPress()
{
    FakeAppDir app;
    QVERIFY(app.addScript(installName, "exit 0\n"));
    // The removal script exists too, so the third press is ignored because of the running action
    // and not for want of a file.
    QVERIFY(app.addScript(uninstallName, "exit 0\n"));
    auto m = makeManager(app.path(), m_work.filePath("nosys"));
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    // No event loop runs between the three presses, so the first action cannot have reported its
    // end yet, however fast the script is.
    m->installFelDriver();
    m->installFelDriver();
    m->uninstallFelDriver();
    QCOMPARE(finished.count(), 0);
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("FEL WinUSB driver installed successfully."));
    // Wait for the forced check the completion starts, so any stray second
    // action would have had time to report too.
    QTRY_VERIFY(!m->connectionCheckBusy());
    QCOMPARE(finished.count(), 1);
    // The count of calls is checked besides the signals: a second prompt would be an error even if
    // its result were never reported.
    QCOMPARE(elevatedCalls(m_pkexecLog).size(), 1);
}

void TestFirmwareDriver::pathWithBlanksAndApostropheIsOneArgument()
{
    // Each of these characters means something to a shell. If the path were pasted into a command
    // line, the blanks would split it, the quotes would pair up wrongly and $HOME would be
    // expanded.
    FakeAppDir app(QStringLiteral("My Apps/O'Brien's \"tools\" $HOME"));
    const QString seen = m_work.filePath("seen-by-script");
    // The script reports from its own side: $0 is the path it was started by and $# the number of
    // its arguments. The single quotes around the output path are for this script's shell only.
    QVERIFY(app.addScript(installName, "printf '%s\\n' \"$0\" \"$#\" > '" + seen.toUtf8() + "'\nexit 0\n"));
    auto m = makeManager(app.path(), m_work.filePath("nosys"));
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    m->installFelDriver();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    const QString script = app.scriptPath(installName);
    QCOMPARE(elevatedCalls(m_pkexecLog).value(0), (QStringList { script, "--trigger" }));
    QFile f(seen);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // $0 is the whole path and "--trigger" the only argument.
    QCOMPARE(QString::fromUtf8(f.readAll()), script + QStringLiteral("\n1\n"));
}

void TestFirmwareDriver::missingPkexecSaysWhatToRun()
{
    FakeAppDir app;
    QVERIFY(app.addScript(installName, "exit 0\n"));
    FirmwareEnvironment env = testEnvironment(app.path(), m_work.filePath("nosys"));
    // An empty program path is how the environment says that pkexec was not found.
    env.elevationProgram.clear();
    auto m = makeManager(env);
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    m->installFelDriver();
    // wait() succeeds only for a signal that comes after it is called, so this failure has to
    // arrive through the event loop, like the result of a real run and unlike a refusal. The exit
    // code -1 in the message stands for a program that never ran.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(),
             QStringLiteral("FEL driver installation failed. Exit code: -1 pkexec is missing (Debian package \"pkexec\"). "
                            "Run: sudo sh '%1' --trigger")
                 .arg(app.scriptPath(installName)));
}

void TestFirmwareDriver::packagedRuleLeavesNothingToInstall()
{
    FakeAppDir app;
    QVERIFY(app.addScript(installName, "exit 0\n"));
    QVERIFY(app.addScript(uninstallName, "exit 0\n"));
    const QString packaged = m_work.filePath("system/usr/lib/udev/rules.d/70-ampliq.rules");
    QVERIFY(writeFile(packaged, "# the package's rule\n"));
    FirmwareEnvironment env = testEnvironment(app.path(), m_work.filePath("nosys"));
    // The first path does not exist, so the search has to go on to the second, and the message
    // must name the file that was found.
    env.packagedUdevRules = QStringList { m_work.filePath("system/lib/udev/rules.d/70-ampliq.rules"), packaged };
    auto m = makeManager(env);
    LogReader log(*m);
    QSignalSpy busy(m.get(), &SystemManager::felDriverInstallBusyChanged);
    QSignalSpy finished(m.get(), &SystemManager::felDriverInstallFinished);
    m->installFelDriver();
    // At once, without the permission prompt: nothing is written.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0),
             (QVariantList { true, QStringLiteral("The package's udev rule is already in place: %1").arg(packaged) }));
    QCOMPARE(busy.count(), 0);
    QVERIFY(!QFileInfo::exists(m_pkexecLog));
    QCOMPARE(log.lines().value(0),
             QStringLiteral("installFelDriver skipped: the package's rule is in place. rule=%1").arg(packaged));
    // Removing still runs: it takes away a copy an earlier version wrote.
    m->uninstallFelDriver();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(1).at(1).toString(), QStringLiteral("FEL WinUSB driver uninstalled successfully."));
    // One call in all: the skipped install left no trace, and the rule in place does not hold back
    // the removal.
    QCOMPARE(elevatedCalls(m_pkexecLog), (QList<QStringList> { { app.scriptPath(uninstallName), "--trigger" } }));
}

// testEnvironment() empties this list for the other tests, so the product's paths and their order
// are checked only here.
void TestFirmwareDriver::packagedRuleIsLookedForWhereUdevReads()
{
    QCOMPARE(FirmwareEnvironment::product().packagedUdevRules,
             (QStringList { "/usr/lib/udev/rules.d/70-ampliq.rules", "/lib/udev/rules.d/70-ampliq.rules" }));
}

void TestFirmwareDriver::shippedScriptsInstallAndRemoveTheRule()
{
    const QString dir = QStringLiteral(AMPLIQ_SOURCE_DIR "/packaging/linux/");
    const QString root = m_work.filePath("root");
    const QString rule = root + "/etc/udev/rules.d/70-ampliq-fel-driver.rules";
    QProcess p;
    // Runs the real script without the manager and without pkexec. "--root" moves each path it
    // writes below the test folder, so no administrator rights are needed.
    p.start("/bin/sh", { dir + "FELdrivers/" + installName, "--root", root, "--trigger" });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QFile installed(rule);
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QFile shipped(dir + "70-ampliq.rules");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    // The script writes exactly the rule file the package ships.
    QCOMPARE(installed.readAll(), shipped.readAll());
    // This is mode 0644. Qt reports the rights of the current user besides those of the owner, and
    // both show up here because the test's user created the file.
    QCOMPARE(installed.permissions(),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);

    p.start("/bin/sh", { dir + "FELdrivers/" + uninstallName, "--root", root });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(rule));
    // Removing twice is fine; a bad option is a usage error, never 126/127.
    p.start("/bin/sh", { dir + "FELdrivers/" + uninstallName, "--root", root });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    p.start("/bin/sh", { dir + "FELdrivers/" + installName, "--bogus" });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 1);
    // A file where the rules folder must be: the rule cannot be written.
    const QString blocked = m_work.filePath("blocked");
    // With a plain file at etc/udev the folder rules.d cannot be created below it. The script must
    // report this as 2, apart from the 1 of a usage error.
    QVERIFY(writeFile(blocked + "/etc/udev", "not a folder"));
    p.start("/bin/sh", { dir + "FELdrivers/" + installName, "--root", blocked });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
}

// What the scripts do beside a package: with its rule in place the install
// writes nothing; the removal takes the rule the action wrote and the copy
// earlier versions wrote under the package rule's name, unless someone
// changed that copy.
void TestFirmwareDriver::shippedScriptsAndThePackagesRule_data()
{
    // The paths are relative to the root, and %1 in the expected output becomes that root. The
    // output is compared as a whole, so an additional line from the script fails the row.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("before"); // files below the root; "legacy" holds an earlier version's text
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("output");
    const QString packaged = "usr/lib/udev/rules.d/70-ampliq.rules";
    const QString unmerged = "lib/udev/rules.d/70-ampliq.rules";
    const QString own = "etc/udev/rules.d/70-ampliq-fel-driver.rules";
    const QString legacy = "etc/udev/rules.d/70-ampliq.rules";
    QTest::newRow("install, package in /usr/lib")
        << installName << QStringList { packaged } << QStringList { packaged } << "already in place: %1/" + packaged;
    QTest::newRow("install, package in /lib")
        << installName << QStringList { unmerged } << QStringList { unmerged } << "already in place: %1/" + unmerged;
    QTest::newRow("install, no package") << installName << QStringList {} << QStringList { own } << "installed %1/" + own;
    // Both files go in one run, the action's own rule first, and the package's rule stays.
    QTest::newRow("remove own and unchanged legacy")
        << uninstallName << QStringList { packaged, own, legacy } << QStringList { packaged }
        << "removed %1/" + own + "\nremoved %1/" + legacy;
    // The suffix "+changed" is a mark for the test and not part of the file name. The kept copy is
    // not mentioned in the output, which only says that there was no rule of the action's own.
    QTest::newRow("remove keeps a changed legacy copy")
        << uninstallName << QStringList { legacy + "+changed" } << QStringList { legacy } << "no rule at %1/" + own;
}

void TestFirmwareDriver::shippedScriptsAndThePackagesRule()
{
    QFETCH(QString, script);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, output);
    const QString dir = QStringLiteral(AMPLIQ_SOURCE_DIR "/packaging/linux/");
    QFile shippedFile(dir + "70-ampliq.rules");
    QVERIFY(shippedFile.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedFile.readAll();
    const QString root = m_work.filePath("pkg-root");
    // The rows share this root, so what the row before left must go first. Removing a folder that
    // does not exist counts as success.
    QVERIFY(QDir(root).removeRecursively());
    // Taken by value because the mark is cut off below. "+changed" has 8 characters, which leaves
    // the plain file name.
    for (QString file : before) {
        QByteArray content = "# the package's rule\n";
        if (file.endsWith("+changed")) {
            file.chop(8);
            content = shipped + "# changed here\n";
        } else if (file.endsWith("/70-ampliq.rules") && file.startsWith("etc/")) {
            // Only the legacy copy gets the shipped text, since the script tells an untouched copy
            // by its content. The action's own rule keeps the placeholder text and must still be
            // removed.
            content = shipped; // the text earlier versions wrote
        }
        QVERIFY(writeFile(root + "/" + file, content));
    }
    QProcess p;
    p.start("/bin/sh", { dir + "FELdrivers/" + script, "--root", root });
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), output.arg(root));
    QStringList left;
    // Hidden files are listed too, so a leftover dot file of the script would fail the comparison.
    // The iterator promises no order, hence the sorting of both lists.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(root).relativeFilePath(it.next());
    left.sort();
    after.sort();
    QCOMPARE(left, after);
    QFile own(root + "/etc/udev/rules.d/70-ampliq-fel-driver.rules");
    // Only the row "install, no package" leaves this file. In the other rows it cannot be opened
    // and there is nothing to compare.
    if (own.open(QIODevice::ReadOnly))
        QCOMPARE(own.readAll(), shipped); // the shipped file, as it is
}

void TestFirmwareDriver::shippedScriptsAreCopiedNextToTheProgram()
{
    // The first candidate folder of the real program, which lives in the
    // build folder's top, with the rule file the install script copies.
    for (const char* name : { installName, uninstallName })
        QVERIFY2(QFileInfo::exists(QStringLiteral(AMPLIQ_BINARY_DIR "/FELdrivers/") + name), name);
    // The rule file sits one folder above the scripts, as in the source tree. Comparing the bytes
    // also catches an outdated copy in the build folder.
    QFile built(QStringLiteral(AMPLIQ_BINARY_DIR "/70-ampliq.rules"));
    QFile shipped(QStringLiteral(AMPLIQ_SOURCE_DIR "/packaging/linux/70-ampliq.rules"));
    QVERIFY(built.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    QCOMPARE(built.readAll(), shipped.readAll());
}

void TestFirmwareDriver::exportWithoutLogFolder()
{
    // With the log on, the manager would write lines and could create the very folder this test
    // needs to be absent.
    setDebugLog(false);
    auto m = makeManager(QString(), m_work.filePath("nosys"));
    QDir(logsFolder()).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).removeRecursively();
    // Nothing to pack gives an empty path, and the attempt must not create the log or desktop
    // folder along the way.
    QCOMPARE(m->exportLogsArchive(), QString());
    QVERIFY(!QFileInfo::exists(logsFolder()));
    QVERIFY(!QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
    setDebugLog(true);
}

void TestFirmwareDriver::exportReplacesOldArchive()
{
    auto m = makeManager(QString(), m_work.filePath("nosys"));
    m->writeSystemLog(QStringLiteral("a line to pack"));
    QVERIFY(writeFile(logsFolder() + "/hid_link_20240101.log", "link log\r\n"));
    // The target already exists and is no archive, so the export has to replace it; opening it to
    // add entries would fail.
    QVERIFY(writeFile(desktopArchive(), "an old archive, not even a zip"));

    // Made after the line to pack was written, so the first line it sees is the one about the
    // export.
    LogReader log(*m);
    const QString archive = m->exportLogsArchive();
    QCOMPARE(archive, desktopArchive());
    QVERIFY2(
        log.lines().value(0).startsWith(QStringLiteral("exportLogsArchive finished. ok=1 exitCode=0 archive=%1").arg(archive)),
        qPrintable(log.lines().join('\n')));

    KZip zip(archive);
    QVERIFY(zip.open(QIODevice::ReadOnly));
    const QStringList entries = zip.directory()->entries();
    // The folder itself is the yardstick: each file in it must be an entry at the top of the
    // archive, with nothing more and no folder in front. The manager's current log has to be among
    // them.
    QStringList expected = QDir(logsFolder()).entryList(QDir::Files);
    QVERIFY(expected.contains(QFileInfo(m->systemLogFilePath()).fileName()));
    QCOMPARE(entries.size(), expected.size());
    for (const QString& name : expected)
        QVERIFY2(entries.contains(name), qPrintable(name));
    // The cast gives null for a missing entry as well as for a folder. The entry belongs to the
    // archive, so it is used only while zip is alive.
    const auto* link = dynamic_cast<const KArchiveFile*>(zip.directory()->entry("hid_link_20240101.log"));
    QVERIFY(link);
    QCOMPARE(link->data(), QByteArray("link log\r\n"));
}

void TestFirmwareDriver::exportToUnmakeableDesktop()
{
    auto m = makeManager(QString(), m_work.filePath("nosys"));
    // Makes sure there is something to pack, so that the empty result can only come from the
    // desktop.
    m->writeSystemLog(QStringLiteral("something"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir(desktop).removeRecursively();
    // A plain file at the desktop's path keeps the folder from being created, even for root, whom
    // missing write permission would not stop.
    QVERIFY(writeFile(desktop, "a file where the desktop folder should be"));
    QCOMPARE(m->exportLogsArchive(), QString());
    // Clears the path again, so the desktop folder can be created by whatever runs next.
    QFile::remove(desktop);
}

AMPLIQ_TEST_MAIN(TestFirmwareDriver)
#include "tst_firmware_driver.moc"

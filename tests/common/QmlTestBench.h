#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantMap>
#include <atomic>
#include <memory>

class HttpFixture;

// What a Qt Quick test needs from outside QML, as the context property
// "TestBench": the toolbox's system manager pointed at a throw-away
// application folder with the fake FEL tool and driver scripts, a fake
// sysfs tree to plug the FEL device into, the loopback HTTP server, the
// fake tools' environment, and the URLs the program asked the desktop to
// open (caught instead of starting a browser or a file manager).
class QmlTestBench : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)

public:
    explicit QmlTestBench(QObject* parent = nullptr);
    ~QmlTestBench() override;

    QStringList openedUrls() const { return m_openedUrls; }

    // The toolbox's system manager gets the bench's application folder,
    // sysfs root and the fake pkexec; its waits become 0 and its own timers
    // are pushed out of the way. Driver scripts: install exits
    // installExitCode, uninstall 0.
    Q_INVOKABLE bool useFirmwareBench();
    Q_INVOKABLE bool setDriverScriptExitCode(bool install, int exitCode);
    // The package's udev rule where the manager looks for it (present), or
    // nowhere (the bench's default); answers the rule's path, "" on failure.
    Q_INVOKABLE QString placePackagedUdevRule(bool present);
    // Adds or removes the FEL device (1f3a:efe8) in the fake sysfs tree and
    // reports it as a device change, as the udev monitor would.
    Q_INVOKABLE bool plugFelDevice(bool present);
    // A device change that adds or removes nothing: the presence check runs
    // again and sees what the fake FEL tool answers now.
    Q_INVOKABLE void refreshPresence();
    // An asynchronous presence check is running; a device change reported
    // meanwhile is dropped, as the udev path would drop it.
    Q_INVOKABLE bool presenceCheckBusy() const;
    Q_INVOKABLE void setEnv(const QString& name, const QString& value);
    Q_INVOKABLE void unsetEnv(const QString& name);

    Q_INVOKABLE bool startHttpServer();
    Q_INVOKABLE QString httpBaseUrl() const;
    Q_INVOKABLE int httpPort() const;
    Q_INVOKABLE bool setHttpRoute(const QString& path, const QVariantMap& route);
    Q_INVOKABLE QVariantList httpRequests() const;
    // SHA-256 (hexadecimal) of the body the route at path delivers.
    Q_INVOKABLE QString httpRouteSha256(const QString& path) const;
    // Forgets every route and every recorded request.
    Q_INVOKABLE bool resetHttpServer();
    // Where the application update download puts the installer.
    Q_INVOKABLE QString installerPath() const;
    // The update controller (the QML singleton) behaves as in a build for a
    // distribution package (true) or as this build does (false).
    Q_INVOKABLE bool setPackageManaged(QObject* upgradeControl, bool managed);

    Q_INVOKABLE void clearOpenedUrls();
    // The desktop folder replaced by a plain file, so nothing can be saved
    // there (true), or given back (false).
    Q_INVOKABLE bool blockDesktop(bool blocked);
    // A line in the log folder, so that a log export has something to pack.
    Q_INVOKABLE bool makeLogFile();
    // A file in the bench folder, for tests that need one that exists.
    Q_INVOKABLE QString makeFile(const QString& name, const QString& content);
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // Files under the (throw-away) home folder whose bytes contain text:
    // settings, logs, caches, anything the program wrote for this user.
    Q_INVOKABLE QStringList userFilesContaining(const QString& text) const;

    // Holds the exports of a recordings page's library at their progress
    // steps while hold is true, so that a test sees (and presses) what shows
    // while one runs; false lets them go on.
    Q_INVOKABLE bool holdExports(QObject* library, bool hold);
    // Runs an installed tool (found on PATH) to its end: found, exitCode,
    // output (standard output). Not found: found is false.
    Q_INVOKABLE QVariantMap runTool(const QString& name, const QStringList& arguments);
    // Keys typed into another window than the test's own (the main window a
    // test opened): text as key presses, or one key with its modifiers.
    Q_INVOKABLE bool typeText(QObject* window, const QString& text);
    Q_INVOKABLE bool pressKey(QObject* window, int key, int modifiers = 0);
    // The titles, labels and button texts of the widget dialogs on screen:
    // without a desktop dialog service Qt's file dialogs are widgets, out of
    // a QML test's reach.
    Q_INVOKABLE QStringList shownDialogTexts() const;

signals:
    void openedUrlsChanged();

private slots:
    void open(const QUrl& url);

private:
    QTemporaryDir m_dir;
    QString m_appDir;
    QString m_sysfsRoot;
    std::unique_ptr<HttpFixture> m_http;
    QStringList m_openedUrls;
    std::shared_ptr<std::atomic<bool>> m_exportsHeld = std::make_shared<std::atomic<bool>>(false);
};

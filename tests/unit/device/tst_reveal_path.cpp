// revealInFileManager against a private D-Bus session bus: a stand-in file
// manager on the bus gets ShowItems; without one the folder is opened
// through QDesktopServices (caught here by a URL handler).
#include "platform/RevealPath.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QtTest>

// The class info sets the D-Bus interface name under which the slot is exported; without it Qt
// would derive a name from the class, and a call to FileManager1 would find no method.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// QDesktopServices invokes the handler by method name, so open has to stay a slot taking one QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestRevealPath : public QObject
{
    Q_OBJECT
public:
    explicit TestRevealPath(QString busAddress)
        : m_address(std::move(busAddress))
    {
    }

private slots:
    void initTestCase();
    void fileManagerOnTheBusSelectsTheFile();
    void withoutFileManagerTheFolderIsOpened();

private:
    QString m_address;
    QTemporaryDir m_dir;
    QString m_file;
    UrlCatcher m_catcher;
};

void TestRevealPath::initTestCase()
{
    // Skipping in initTestCase skips the tests after it as well, so none runs without a private
    // bus.
    if (m_address.isEmpty())
        QSKIP("dbus-daemon is not installed (Debian package dbus-daemon)");
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    m_file = m_dir.filePath(QStringLiteral("curve_20260131_140509.json"));
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // From here on file URLs end up in m_catcher and no program is started for them.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
}

void TestRevealPath::fileManagerOnTheBusSelectsTheFile()
{
    QDBusConnection fm = QDBusConnection::connectToBus(m_address, QStringLiteral("fake-file-manager"));
    FakeFileManager manager;
    // The object is registered before the service name, so whoever sees the name also finds the
    // object behind it.
    QVERIFY(fm.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager, QDBusConnection::ExportAllSlots));
    QVERIFY(fm.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    m_catcher.opened.clear();
    QVERIFY(revealInFileManager(m_file));
    // The call arrives through the event loop, hence the retrying compare. One exact entry also
    // rules out a second call.
    QTRY_COMPARE(manager.shown, QStringList { QUrl::fromLocalFile(m_file).toString() });
    QVERIFY(m_catcher.opened.isEmpty());

    // The name is given up here because the next test depends on its absence.
    QVERIFY(fm.unregisterService(QStringLiteral("org.freedesktop.FileManager1")));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
}

void TestRevealPath::withoutFileManagerTheFolderIsOpened()
{
    // Waits until the bus itself no longer lists the name left from the previous test.
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1")));
    m_catcher.opened.clear();
    QVERIFY(revealInFileManager(m_file));
    // Without a file manager the containing folder is opened, not the file.
    QCOMPARE(m_catcher.opened, QList<QUrl> { QUrl::fromLocalFile(m_dir.path()) });
}

int main(int argc, char** argv)
{
    // A bus of our own, so the test never talks to a desktop session.
    QStandardPaths::setTestModeEnabled(true);
    QString address;
    QProcess daemon;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (!program.isEmpty()) {
        // The daemon stays in the foreground as a child process and prints its address as a line
        // on standard output, which is read below.
        daemon.start(program, { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
        // Set before the application exists, since the shared session connection takes its address
        // from this variable when first used.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    int result = 0;
    {
        // The inner scope destroys the test and the application while the bus is still running;
        // the daemon is stopped afterwards.
        QCoreApplication app(argc, argv);
        TestRevealPath test(address);
        result = QTest::qExec(&test, argc, argv);
    }
    daemon.terminate();
    daemon.waitForFinished(3000);
    return result;
}

#include "tst_reveal_path.moc"

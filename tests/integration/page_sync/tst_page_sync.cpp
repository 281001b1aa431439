// The real main window (loaded by the application object exactly as the
// program does) against the simulated instrument: page selections must reach
// the instrument as screen switches, and the instrument's own requests must
// select pages without being echoed back.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "device/HidLink.h"
#include "device/PacketCodec.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

QByteArray screenReport(int screen)
{
    return packet::writeReport(packet::uiControlPacket(screen, 255, 255, 255, 1));
}

} // namespace

class TestPageSync : public QObject
{
    Q_OBJECT

private:
    GenApplication* app() const { return GenApplication::instance(); }
    QObject* window() const { return app()->mainWindow(); }
    QObject* stack() const { return window()->findChild<QObject*>(QStringLiteral("rightStack")); }
    QObject* menu() const { return window()->findChild<QObject*>(QStringLiteral("menuTool")); }
    int currentPage() const { return stack()->property("currentIndex").toInt(); }

    void selectPage(int index, bool emitSignal)
    {
        QVERIFY(QMetaObject::invokeMethod(menu(), "selectIndex", Q_ARG(QVariant, index), Q_ARG(QVariant, emitSignal)));
    }

    // A request as the instrument sends it.
    void instrumentSends(int direction, int layer0)
    {
        QVERIFY(ampliqsim::queuePacket(ampliqsim::demoPath(), packet::uiControlPacket(layer0, 255, 255, 255, direction)));
    }

private slots:
    void initTestCase()
    {
        ampliqsim::reset();
        ampliqsim::addDemoInstrument();
        GenApplication::registerTypes();
        QVERIFY(app()->init());
        QVERIFY(window());
        QVERIFY(stack());
        QVERIFY(menu());
        // The first page is selected when the menu is complete, which also
        // opens the instrument and tells it to show the main power screen.
        QTRY_COMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), QList<QByteArray> { screenReport(1) });
        QCOMPARE(ampliqsim::demoScreen(ampliqsim::demoPath()), 1);
    }

    void selectingPageSendsScreen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("screen");
        QTest::newRow("pointer gauge") << 0 << 1;
        QTest::newRow("power analysis") << 1 << 3;
        QTest::newRow("multimeter") << 2 << 4;
        QTest::newRow("charge data") << 3 << 2;
    }
    void selectingPageSendsScreen()
    {
        QFETCH(int, page);
        QFETCH(int, screen);
        ampliqsim::clearWrittenReports(ampliqsim::demoPath());
        selectPage(page, true);
        QCOMPARE(currentPage(), page);
        QTRY_COMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), QList<QByteArray> { screenReport(screen) });
        QTRY_COMPARE(ampliqsim::demoScreen(ampliqsim::demoPath()), screen);
    }

    void settingsPagesSendNothing_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("user settings") << 4;
        QTest::newRow("system settings") << 5;
        QTest::newRow("recordings") << 6;
    }
    void settingsPagesSendNothing()
    {
        QFETCH(int, page);
        ampliqsim::clearWrittenReports(ampliqsim::demoPath());
        selectPage(page, true);
        QCOMPARE(currentPage(), page);
        // A page that does send comes next: if the settings page had sent
        // anything it would be queued in front of this one.
        selectPage(3, true);
        QTRY_COMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), QList<QByteArray> { screenReport(2) });
    }

    void instrumentRequests_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("expectedPage"); // -1: unchanged
        QTest::newRow("screen 3 selects power analysis") << 2 << 3 << 1;
        QTest::newRow("screen 1 selects pointer gauge") << 2 << 1 << 0;
        QTest::newRow("screen 4 selects multimeter") << 2 << 4 << 2;
        QTest::newRow("screen 2 selects charge data") << 2 << 2 << 3;
        QTest::newRow("direction 1 is ignored") << 1 << 3 << -1;
        QTest::newRow("unknown screen is ignored") << 2 << 7 << -1;
        QTest::newRow("screen 255 is ignored") << 2 << 255 << -1;
    }
    void instrumentRequests()
    {
        QFETCH(int, direction);
        QFETCH(int, screen);
        QFETCH(int, expectedPage);
        // Start from a settings page (which tells the instrument nothing).
        selectPage(5, true);
        QCOMPARE(currentPage(), 5);
        ampliqsim::clearWrittenReports(ampliqsim::demoPath());

        QSignalSpy requested(app()->toolbox()->hidLink(), &HidLink::uiControlRequested);
        instrumentSends(direction, screen);
        QVERIFY(requested.wait(5000));
        QCOMPARE(requested.first().at(0).toInt(), direction);
        QCOMPARE(requested.first().at(1).toInt(), screen);

        const int page = expectedPage < 0 ? 5 : expectedPage;
        QCOMPARE(currentPage(), page);
        QCOMPARE(menu()->property("currentIndex").toInt(), page);
        QCOMPARE(window()->property("_suppressUiControlSync").toBool(), false);
        // Nothing went back: the instrument already shows that screen.
        QCoreApplication::processEvents();
        QCOMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), QList<QByteArray>());
    }

    void demoScreenSwitchSelectsPage()
    {
        selectPage(0, true);
        QTRY_COMPARE(ampliqsim::demoScreen(ampliqsim::demoPath()), 1);
        ampliqsim::clearWrittenReports(ampliqsim::demoPath());
        QVERIFY(ampliqsim::demoRequestScreen(ampliqsim::demoPath(), 3));
        QTRY_COMPARE(currentPage(), 1);
        QCOMPARE(menu()->property("currentIndex").toInt(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), QList<QByteArray>());
    }
};

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    TestPageSync tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_page_sync.moc"

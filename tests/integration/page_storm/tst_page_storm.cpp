// A storm of page switches against the real main window (loaded by the
// application object exactly as the program does) and the simulated
// instrument: 400 switches 0-40 ms apart, by pointer clicks on the menu and
// by the instrument's own screen requests, most of them arriving while the
// page asked for before is still being built in the background. The window
// must stay alive and end on the page asked for last, with that page alone
// left standing.
//
// The sequence (page, path, gap) comes from a seeded generator, so a failing
// run can be repeated exactly. The gaps are the rhythm of the storm, not a
// bound: nothing here depends on how fast the machine is.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "device/HidLink.h"
#include "device/PacketCodec.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/support/SmokeSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <random>

namespace {

enum class Path
{
    Menu,
    Instrument,
    Both
};

// The instrument's screen for each page that has one (pages 4 to 6 have none).
const int kScreenOfPage[] = { 1, 3, 4, 2 };
constexpr int kPages = 7;
constexpr int kPagesWithScreen = 4;

int pageOfScreen(int screen)
{
    for (int page = 0; page < kPagesWithScreen; ++page) {
        if (kScreenOfPage[page] == screen)
            return page;
    }
    return -1;
}

QByteArray screenReport(int screen)
{
    return packet::writeReport(packet::uiControlPacket(screen, 255, 255, 255, 1));
}

} // namespace

Q_DECLARE_METATYPE(Path)

class TestPageStorm : public QObject
{
    Q_OBJECT

private:
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(GenApplication::instance()->mainWindow()); }
    HidLink* link() const { return GenApplication::instance()->toolbox()->hidLink(); }

    QQuickItem* visual(const QString& name) const { return smoke::visualChild(window()->contentItem(), name); }
    QQuickItem* loader(int page) const { return visual(QStringLiteral("pageLoader%1").arg(page)); }
    int currentPage() const { return visual(QStringLiteral("rightStack"))->property("currentIndex").toInt(); }

    bool pageBeingBuilt() const
    {
        for (int page = 0; page < kPages; ++page) {
            if (loader(page)->property("status").toInt() == 2) // Loader.Loading
                return true;
        }
        return false;
    }

    // A pointer click in the middle of the page's menu button.
    bool clickMenu(int page)
    {
        QQuickItem* button = visual(QStringLiteral("menuButton%1").arg(page));
        if (!button || !button->isVisible())
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        return true;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Path>();
        ampliqsim::reset();
        ampliqsim::addDemoInstrument();
        GenApplication::registerTypes();
        QVERIFY(GenApplication::instance()->init());
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTRY_VERIFY_WITH_TIMEOUT(link()->connected(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(loader(0)->property("item").value<QQuickItem*>(), 15000);
    }

    void storm_data()
    {
        QTest::addColumn<Path>("path");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("menu") << Path::Menu << 20261218u;
        QTest::newRow("instrument") << Path::Instrument << 5750u;
        QTest::newRow("both") << Path::Both << 483u;
    }
    void storm()
    {
        QFETCH(Path, path);
        QFETCH(quint32, seed);
        std::mt19937 rng(seed);
        const auto below = [&rng](unsigned n) { return int(rng() % n); };

        // The page the window was asked for last, in the order the window
        // got the requests: a click counts when it is made, a screen request
        // when the link hands it over (it crosses the reader thread first).
        int expected = currentPage();
        int requestsSent = 0;
        int requestsHandled = 0;
        const QMetaObject::Connection watch
            = connect(link(), &HidLink::uiControlRequested, this, [&](int direction, int layer0, int, int, int) {
                  ++requestsHandled;
                  if (direction == 2 && pageOfScreen(layer0) >= 0)
                      expected = pageOfScreen(layer0);
              });
        ampliqsim::clearWrittenReports(ampliqsim::demoPath());
        QList<QByteArray> screensSent;

        int whileBuilding = 0;
        for (int i = 0; i < 400; ++i) {
            if (pageBeingBuilt())
                ++whileBuilding;
            const bool viaMenu = path == Path::Menu || (path == Path::Both && below(2) == 0);
            if (viaMenu) {
                const int page = below(kPages);
                QVERIFY2(clickMenu(page), qPrintable(QStringLiteral("menu button %1 not shown").arg(page)));
                expected = page;
                if (page < kPagesWithScreen)
                    screensSent.append(screenReport(kScreenOfPage[page]));
            } else {
                const int page = below(kPagesWithScreen);
                QVERIFY(ampliqsim::demoRequestScreen(ampliqsim::demoPath(), kScreenOfPage[page]));
                ++requestsSent;
            }
            QTest::qWait(below(41));
        }

        qInfo("%d of 400 switches came while a page was being built", whileBuilding);
        QTRY_COMPARE_WITH_TIMEOUT(requestsHandled, requestsSent, 30000);
        disconnect(watch);

        // The last page asked for is the one selected and shown, filling the
        // stack, and it is the only page left.
        QCOMPARE(currentPage(), expected);
        QCOMPARE(visual(QStringLiteral("menuTool"))->property("currentIndex").toInt(), expected);
        QVERIFY(visual(QStringLiteral("menuButton%1").arg(expected))->property("checked").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(loader(expected)->property("item").value<QQuickItem*>(), 30000);
        auto* page = loader(expected)->property("item").value<QQuickItem*>();
        QVERIFY(page->isVisible());
        QVERIFY(loader(expected)->isVisible());
        QQuickItem* stack = visual(QStringLiteral("rightStack"));
        QCOMPARE(page->mapRectToScene(page->boundingRect()), stack->mapRectToScene(stack->boundingRect()));
        for (int other = 0; other < kPages; ++other) {
            if (other == expected)
                continue;
            QTRY_VERIFY2_WITH_TIMEOUT(!loader(other)->property("item").value<QQuickItem*>(),
                                      qPrintable(QStringLiteral("page %1 is still built").arg(other)), 30000);
            QVERIFY(!loader(other)->isVisible());
        }

        // Every click on a page with a screen told the instrument, in order;
        // the instrument's own requests were not echoed back.
        QTRY_COMPARE_WITH_TIMEOUT(ampliqsim::writtenReports(ampliqsim::demoPath()).size(), screensSent.size(), 30000);
        QCOMPARE(ampliqsim::writtenReports(ampliqsim::demoPath()), screensSent);
    }
};

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    TestPageStorm tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_page_storm.moc"

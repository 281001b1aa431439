// Window control of the frameless main window: which edge a resize handle
// means, when a resize is refused, and which window the geometry calls move.
#include "platform/WindowResize.h"
#include "ui_support/ScreenToolsController.h"

#include <QFontMetrics>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

// Lets ResizeEdge travel through QVariant, which the test data columns and QFETCH use. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(ResizeEdge)

namespace {

// Stands in for the system call and remembers what it was asked.
struct RecordingStarter
{
    // Holds the calls in the order they came. The window pointers are only compared and never
    // owned.
    QList<QPair<QWindow*, ResizeEdge>> calls;
    // The lambda reads this at each call, so a test may change it even after function() has handed
    // the lambda out.
    bool answer = true;

    ScreenToolsController::ResizeStarter function()
    {
        // The lambda keeps a pointer to this object, so the starter has to outlive its use. The
        // tests declare it before the controller, which is therefore destroyed first.
        return [this](QWindow* window, ResizeEdge edge) {
            calls.append({ window, edge });
            return answer;
        };
    }
};

} // namespace

// Each test builds its own controller and windows, so no state passes between them. The resize
// tests plug in a RecordingStarter and need no window manager to answer, while the geometry tests
// act on real QWindow objects and skip where the display cannot give the focus state they need.
class TestScreenToolsController : public QObject
{
    Q_OBJECT

private slots:
    void edgeChoice_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<ResizeEdge>("edge");
        QTest::addColumn<int>("code");

        // The flags stand in the argument order of resizeEdgeFor(): left, top, right, bottom. The
        // code column repeats each enum value as a plain number, so renumbering the enum fails
        // here.
        QTest::newRow("none") << false << false << false << false << ResizeEdge::None << 0;
        QTest::newRow("left") << true << false << false << false << ResizeEdge::Left << 1;
        QTest::newRow("right") << false << false << true << false << ResizeEdge::Right << 2;
        QTest::newRow("top") << false << true << false << false << ResizeEdge::Top << 3;
        QTest::newRow("bottom") << false << false << false << true << ResizeEdge::Bottom << 6;
        QTest::newRow("top-left") << true << true << false << false << ResizeEdge::TopLeft << 4;
        QTest::newRow("top-right") << false << true << true << false << ResizeEdge::TopRight << 5;
        QTest::newRow("bottom-left") << true << false << false << true << ResizeEdge::BottomLeft << 7;
        QTest::newRow("bottom-right") << false << false << true << true << ResizeEdge::BottomRight << 8;
        // Contradicting flags: the first matching rule wins.
        QTest::newRow("left+top+right") << true << true << true << false << ResizeEdge::TopLeft << 4;
        // Together these rows fix the order of the rules: corners come before single edges, top
        // before bottom, and left before right. With left, right and bottom set, both top corners
        // fail for want of top, and BottomLeft is the first match, code 7.
        QTest::newRow("all four") << true << true << true << true << ResizeEdge::TopLeft << 4;
        QTest::newRow("left+right") << true << false << true << false << ResizeEdge::Left << 1;
        QTest::newRow("top+bottom") << false << true << false << true << ResizeEdge::Top << 3;
        QTest::newRow("right+top+bottom") << false << true << true << true << ResizeEdge::TopRight << 5;
        QTest::newRow("left+right+bottom") << true << false << true << true << ResizeEdge::BottomLeft << 7;
        QTest::newRow("left+top+bottom") << true << true << false << true << ResizeEdge::TopLeft << 4;
    }

    void edgeChoice()
    {
        QFETCH(bool, left);
        QFETCH(bool, top);
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        QFETCH(ResizeEdge, edge);
        QFETCH(int, code);
        QCOMPARE(resizeEdgeFor(left, top, right, bottom), edge);
        // The Windows side adds the code to SC_SIZE unchanged.
        QCOMPARE(static_cast<int>(edge), code);

        QWindow window;
        window.resize(300, 200);
        RecordingStarter starter;
        ScreenToolsController controller;
        controller.setResizeStarter(starter.function());
        const bool started = controller.startSystemResizeForWindow(&window, left, top, right, bottom);
        // Without an edge the controller has to refuse by itself; an empty call list proves that
        // the starter was not even asked.
        if (edge == ResizeEdge::None) {
            QVERIFY(!started);
            QVERIFY(starter.calls.isEmpty());
        } else {
            QVERIFY(started);
            QCOMPARE(starter.calls.size(), 1);
            // The starter must receive the very window that was passed in.
            QCOMPARE(starter.calls.first().first, &window);
            QCOMPARE(starter.calls.first().second, edge);
        }
    }

    void resizeRefusals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("null") << QStringLiteral("null");
        QTest::newRow("plain item") << QStringLiteral("item");
        QTest::newRow("plain object") << QStringLiteral("object");
        QTest::newRow("maximized") << QStringLiteral("maximized");
        QTest::newRow("full screen") << QStringLiteral("fullscreen");
        QTest::newRow("maximized and minimized") << QStringLiteral("maxmin");
    }

    void resizeRefusals()
    {
        QFETCH(QString, target);
        QWindow window;
        window.resize(300, 200);
        QQuickItem item;
        QObject object;
        // Stays null for the "null" row. The three window state rows all use the QWindow and
        // differ only in the state set below.
        QObject* windowObject = nullptr;
        if (target == QLatin1String("item"))
            windowObject = &item;
        else if (target == QLatin1String("object"))
            windowObject = &object;
        else if (target != QLatin1String("null"))
            windowObject = &window;
        // Window states are flags. Maximized together with minimized equals neither value alone,
        // so that row fails if the state is compared as a whole and not tested by bit.
        if (target == QLatin1String("maximized"))
            window.setWindowStates(Qt::WindowMaximized);
        else if (target == QLatin1String("fullscreen"))
            window.setWindowStates(Qt::WindowFullScreen);
        else if (target == QLatin1String("maxmin"))
            window.setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);

        RecordingStarter starter;
        ScreenToolsController controller;
        controller.setResizeStarter(starter.function());
        // Left and top form a valid corner, so a refusal can only come from the target.
        QVERIFY(!controller.startSystemResizeForWindow(windowObject, true, true, false, false));
        QVERIFY(starter.calls.isEmpty());
        // resizableWindow() must turn down the same targets, which ties the refusal to the choice
        // of window.
        QVERIFY(ScreenToolsController::resizableWindow(windowObject) == nullptr);
    }

    void resizeReportsWhetherTheSystemTookOver()
    {
        QWindow window;
        window.resize(300, 200);
        RecordingStarter starter;
        starter.answer = false; // e.g. no window manager
        ScreenToolsController controller;
        controller.setResizeStarter(starter.function());
        // The answer of the starter has to come back to the caller unchanged. Asking once and
        // getting false is different from a refusal, where the starter is never called.
        QVERIFY(!controller.startSystemResizeForWindow(&window, false, false, true, true));
        QCOMPARE(starter.calls.size(), 1);
        QCOMPARE(starter.calls.first().second, ResizeEdge::BottomRight);
    }

    void realSystemResizeNeedsAWindow()
    {
        // The real platform call refuses what has no window or no edge
        // before it asks the window manager.
        QVERIFY(!startSystemResize(nullptr, ResizeEdge::Left));
        QWindow window;
        QVERIFY(!startSystemResize(&window, ResizeEdge::None));
    }

    void geometryForWindowIgnoresNonWindows()
    {
        QWindow window;
        window.setGeometry(10, 20, 300, 200);
        QQuickItem item;
        // An item has a size of its own, so it would show the change if the call treated it like a
        // window.
        item.setSize(QSizeF(40, 30));
        ScreenToolsController controller;

        controller.setWindowGeometryForWindow(&item, 1, 2, 3, 4);
        controller.setWindowGeometryForWindow(nullptr, 1, 2, 3, 4);
        QCOMPARE(item.size(), QSizeF(40, 30));
        QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));

        controller.setWindowGeometryForWindow(&window, 50, 60, 320, 240);
        // The window system may apply a geometry later, so the comparison is retried until it
        // holds or times out.
        QTRY_COMPARE(window.geometry(), QRect(50, 60, 320, 240));
    }

    void geometryWithoutAnyVisibleWindowChangesNothing()
    {
        // A focused window would be moved in place of the fallback, so the test first makes sure
        // there is none. The tests above this one show no window.
        QVERIFY(QGuiApplication::focusWindow() == nullptr);
        QWindow hidden;
        hidden.setGeometry(10, 20, 300, 200);
        ScreenToolsController controller;
        controller.setWindowGeometry(50, 60, 320, 240);
        QCOMPARE(hidden.geometry(), QRect(10, 20, 300, 200));
    }

    void geometryGoesToTheFirstVisibleWindow()
    {
        // Created before the visible window, so simply taking the first window of the program
        // would pick the wrong one.
        QWindow hidden;
        hidden.setGeometry(10, 20, 300, 200);
        QWindow visible;
        visible.setGeometry(30, 40, 300, 200);
        // Set before show(), so that the window system is asked from the start not to give this
        // window the focus.
        visible.setFlag(Qt::WindowDoesNotAcceptFocus);
        visible.show();
        QVERIFY(QTest::qWaitForWindowExposed(&visible));
        if (QGuiApplication::focusWindow())
            QSKIP("the window system gave a window the focus; the fallback path is not reachable");

        ScreenToolsController controller;
        controller.setWindowGeometry(50, 60, 320, 240);
        QTRY_COMPARE(visible.geometry(), QRect(50, 60, 320, 240));
        // The wait above has already seen the visible window move, so an unchanged hidden window
        // means it was left alone.
        QCOMPARE(hidden.geometry(), QRect(10, 20, 300, 200));
    }

    void geometryPrefersTheFocusedWindow()
    {
        // Shown first and also visible, so it is a candidate for the fallback. Only a preference
        // for the focus makes the call move the second window.
        QWindow first;
        first.setGeometry(10, 20, 300, 200);
        first.show();
        QWindow focused;
        focused.setGeometry(30, 40, 300, 200);
        focused.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(QTest::qWaitForWindowExposed(&focused));
        focused.requestActivate();
        // Activation is a request the window system may ignore, and the wait ends after a timeout.
        if (!QTest::qWaitForWindowActive(&focused))
            QSKIP("no window can be activated on this display");

        ScreenToolsController controller;
        controller.setWindowGeometry(50, 60, 320, 240);
        QTRY_COMPARE(focused.geometry(), QRect(50, 60, 320, 240));
        QCOMPARE(first.geometry(), QRect(10, 20, 300, 200));
    }

    // The test display is one 1920 x 1080 screen without panels.
    void availableScreenGeometries()
    {
        ScreenToolsController controller;
        const QVariantList screens = controller.availableScreenGeometries();
        QCOMPARE(screens.size(), QGuiApplication::screens().size());
        QVERIFY(!screens.isEmpty());
        const QVariantMap first = screens.first().toMap();
        const QRect expected = QGuiApplication::screens().first()->availableGeometry();
        // A missing key reads as 0, so a map without "width" gives a rectangle 0 wide and fails
        // against the real screen.
        QCOMPARE(QRect(first.value("x").toInt(), first.value("y").toInt(), first.value("width").toInt(),
                       first.value("height").toInt()),
                 expected);
        QCOMPARE(expected, QRect(0, 0, 1920, 1080));
    }

    void platformFlagsAndFonts()
    {
        ScreenToolsController controller;
#ifdef Q_OS_LINUX
        // Each build compiles only the branch of its own platform, so the two flags are checked as
        // opposites there.
        QVERIFY(controller.isLinux());
        QVERIFY(!controller.isWindows());
#endif
#ifdef Q_OS_WIN
        QVERIFY(controller.isWindows());
        QVERIFY(!controller.isLinux());
#endif
        QVERIFY(!controller.isMobile());
        QVERIFY(!controller.fixedFontFamily().isEmpty());
        QVERIFY(!controller.normalFontFamily().isEmpty());

        // The descent is that of the normal family, in whole pixels, and it
        // grows with the point size.
        QFont font(controller.normalFontFamily());
        font.setPointSize(30);
        // Expects the controller to measure with the same family and point size as the font built
        // here.
        QCOMPARE(controller.defaultFontDescent(30), double(QFontMetrics(font).descent()));
        // The sizes 30 and 8 lie far enough apart that rounding to whole pixels does not make the
        // two descents equal.
        QVERIFY(controller.defaultFontDescent(30) > controller.defaultFontDescent(8));
    }
};

// Windows, screens and font metrics need a GUI application, which this macro creates before the
// tests run.
QTEST_MAIN(TestScreenToolsController)
#include "tst_ScreenToolsController.moc"

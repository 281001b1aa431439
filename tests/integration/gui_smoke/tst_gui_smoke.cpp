// GUI smoke test: the demo program's window under Xvfb, in Chinese and in
// English, with the menu collapsed and expanded, without and with the
// upgrade dialog in each of its states (checking, answer of a check asked
// for, automatic notice, download), and the power wave page recording the
// demo instrument. Every picture goes to <build>/screenshots; the checks
// make sure that things are drawn where they should be, and the upgrade
// dialog's own pixels that each of its states draws what it shows.
//
// The program reads no options and offers no remote control, so the test
// runs the same application object in-process: GenApplication::init() loads
// the same main.qml that ampliq-demo shows, against the same simulated
// instrument.
#include "AmpliqVersion.h"
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "app/RendererStart.h"
#include "device/HidLink.h"
#include "recording/RowFormat.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/support/SmokeSupport.h"
#include "ui_support/GenPalette.h"

#include <QColor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest>
#include <memory>

class TestGuiSmoke : public QObject
{
    Q_OBJECT

private:
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(GenApplication::instance()->mainWindow()); }
    QObject* dialog() const { return window()->findChild<QObject*>(QStringLiteral("upgradeWindow")); }
    QQuickItem* item(const char* name) const { return window()->findChild<QQuickItem*>(QLatin1String(name)); }

    // Items made by a repeater have no QObject parent; search the item tree.
    static QQuickItem* findItem(QQuickItem* root, const QString& name) { return smoke::findItem(root, name); }

    // Frames for a while after a change, so that animations started by it
    // have at least begun and the grab shows the new state.
    void settle(int ms) { smoke::settle(window(), ms); }

    QQuickItem* visualItem(const char* name) const { return findItem(window()->contentItem(), QLatin1String(name)); }

    // The pages' spacing unit w and line height, as ScreenTools gives them
    // to every page.
    qreal screenUnit(const char* name) const
    {
        QQmlComponent reader(qmlEngine(window()));
        reader.setData(QByteArrayLiteral("import QtQml 2.15\nimport GenControl.ScreenTools 1.0\nQtObject {\n"
                                         "  readonly property real value: ScreenTools.")
                           + name + "\n}\n",
                       QUrl());
        std::unique_ptr<QObject> object(reader.create());
        return object ? object->property("value").toReal() : qQNaN();
    }
    qreal unitW() const { return screenUnit("defaultFontPixelWidth"); }
    qreal unitFh() const { return screenUnit("defaultFontPixelHeight"); }

    // Waits on the wall clock: QTRY_* count their own steps, which take much
    // longer than nominal while the charts render on a busy machine.
    template <typename Condition>
    bool waitFor(Condition condition, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(20);
        }
        return true;
    }

    bool save(const QString& name, QString* message) { return smoke::save(window(), name, message); }

    // The colour the window shows at a point of the scene.
    static QColor pixelAt(const QImage& image, const QQuickWindow* w, QPointF scenePoint)
    {
        const qreal ratio = image.width() / qreal(w->width());
        return image.pixelColor(int(scenePoint.x() * ratio), int(scenePoint.y() * ratio));
    }

    static bool near(const QColor& a, const QColor& b, int tolerance = 3)
    {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
               && qAbs(a.blue() - b.blue()) <= tolerance;
    }

    // Pixels of an item's box that stand out from the colour behind them:
    // its text or its control is drawn.
    static int inkIn(const QImage& image, const QQuickWindow* w, const QQuickItem* item, const QColor& background)
    {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        int n = 0;
        for (qreal y = r.top() + 1; y < r.bottom() - 1; y += 1)
            for (qreal x = r.left() + 1; x < r.right() - 1; x += 1)
                n += near(pixelAt(image, w, QPointF(x, y)), background, 40) ? 0 : 1;
        return n;
    }

    // The upgrade dialog as drawn over the main window: a frame of 54 w by
    // 27 w in the middle of the window, in the palette's window colour with
    // its title strip twice as dark, over a half-transparent black that dims
    // what lies behind it (beforeDim: the colour there without the dialog).
    // Then what its state shows: "question" with or without the "Upgrade"
    // button, or "download" with the bar at 42 %.
    bool dialogDrawn(const QString& state, bool upgradeOffered, const QPointF& dimPoint, const QColor& beforeDim,
                     QString* message)
    {
        const QImage image = window()->grabWindow();
        QQuickItem* frame = visualItem("upgradeDialog");
        if (!frame) {
            *message = state + QStringLiteral(": no dialog frame");
            return false;
        }
        const qreal w = unitW();
        const qreal fh = unitFh();
        const QRectF box = frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height()));
        const QPointF middle(window()->width() / 2.0, window()->height() / 2.0);
        if (qAbs(box.width() - 54 * w) > 0.5 || qAbs(box.height() - 27 * w) > 0.5
            || (box.center() - middle).manhattanLength() > 2) {
            *message = QStringLiteral("%1: dialog at %2,%3 %4x%5, wanted %6x%7 in the middle")
                           .arg(state)
                           .arg(box.x())
                           .arg(box.y())
                           .arg(box.width())
                           .arg(box.height())
                           .arg(54 * w)
                           .arg(27 * w);
            return false;
        }
        const QColor windowColour = GenApplication::instance()->toolbox()->genPalette()->property("window").value<QColor>();
        // Just inside the right edge: below the title strip the view's margins
        // keep it free of controls.
        const QColor body = pixelAt(image, window(), QPointF(box.right() - 4, box.top() + 2 * fh + fh / 4));
        const QColor title = pixelAt(image, window(), QPointF(box.right() - 4, box.top() + fh));
        const QColor dimmed = pixelAt(image, window(), dimPoint);
        const QColor halfBlack
            = QColor::fromRgbF(beforeDim.redF() * 127 / 255, beforeDim.greenF() * 127 / 255, beforeDim.blueF() * 127 / 255);
        if (!near(body, windowColour) || !near(title, windowColour.darker(200)) || !near(dimmed, halfBlack, 4)) {
            *message = QStringLiteral("%1: body %2 (window %3), title strip %4 (wanted %5), behind %6 (was %7, wanted %8)")
                           .arg(state, body.name(), windowColour.name(), title.name(), windowColour.darker(200).name(),
                                dimmed.name(), beforeDim.name(), halfBlack.name());
            return false;
        }
        const auto drawn = [&](const char* name, bool wanted) {
            QQuickItem* it = visualItem(name);
            const bool shown = it && it->isVisible() && inkIn(image, window(), it, windowColour) > 20;
            if (shown != wanted)
                *message = QStringLiteral("%1: %2 %3")
                               .arg(state, QLatin1String(name), wanted ? QStringLiteral("not drawn") : QStringLiteral("drawn"));
            return shown == wanted;
        };
        if (state != QLatin1String("download"))
            return drawn("headline", true) && drawn("cancelButton", true) && drawn("upgradeButton", upgradeOffered)
                   && drawn("progressBar", false);
        // The bar at 42 %: its fill well left of that mark, its track well
        // right of it.
        QQuickItem* bar = visualItem("progressBar");
        if (!drawn("progressBar", true) || !drawn("downloadButton", true) || !drawn("upgradeButton", false))
            return false;
        const QRectF b = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
        const QColor fill = pixelAt(image, window(), QPointF(b.left() + 0.2 * b.width(), b.center().y()));
        const QColor track = pixelAt(image, window(), QPointF(b.left() + 0.8 * b.width(), b.center().y()));
        if (!near(fill, QColor(QStringLiteral("#87D06D"))) || !near(track, QColor(QStringLiteral("#2F2E30")))) {
            *message = QStringLiteral("download: bar fill %1, track %2").arg(fill.name(), track.name());
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(AMPLIQ_SCREENSHOT_DIR)));
        GenApplication::registerTypes();
        QVERIFY(GenApplication::instance()->init());
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(dialog());
        // Past the start-up gates (first page 120 ms, effects 650 ms).
        QTRY_VERIFY(window()->property("_loadWindowEffects").toBool());
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("cn-collapsed") << 0 << true;
        QTest::newRow("cn-expanded") << 0 << false;
        QTest::newRow("en-collapsed") << 1 << true;
        QTest::newRow("en-expanded") << 1 << false;
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(bool, collapsed);
        GenApplication* app = GenApplication::instance();
        QVERIFY(app->setLanguage(language));
        QCOMPARE(app->currentLanguage(), language);
        window()->setProperty("leftMenuCollapsed", collapsed);
        QQuickItem* menu = item("leftMenuRect");
        QVERIFY(menu);
        // 8 w collapsed, 33 w expanded.
        const qreal wanted = (collapsed ? 8 : 33) * unitW();
        QTRY_COMPARE(menu->width(), wanted);
        settle(300);

        const QString suffix = QStringLiteral("_%1_%2").arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                                            collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded"));
        QString message;
        QMetaObject::invokeMethod(dialog(), "close");
        settle(100);
        QVERIFY2(save(QStringLiteral("main") + suffix, &message), qPrintable(message));
        // Where the dialog's dimming is checked: the empty foot of the menu,
        // which does not change while the dialog is open.
        const QPointF dimPoint = menu->mapToScene(QPointF(menu->width() / 2, menu->height() - 12));
        const QColor beforeDim = pixelAt(window()->grabWindow(), window(), dimPoint);

        QVERIFY(QMetaObject::invokeMethod(dialog(), "showChecking"));
        settle(150);
        QVERIFY(dialog()->property("visible").toBool());
        QVERIFY2(save(QStringLiteral("upgrade_checking") + suffix, &message), qPrintable(message));
        QVERIFY2(dialogDrawn(QStringLiteral("checking"), false, dimPoint, beforeDim, &message), qPrintable(message));

        QVERIFY(QMetaObject::invokeMethod(
            dialog(), "showManualResult", Q_ARG(QVariant, true), Q_ARG(QVariant, QStringLiteral(AMPLIQ_VERSION)),
            Q_ARG(QVariant, QStringLiteral("1.2.0")),
            Q_ARG(QVariant, QStringLiteral("Faster start-up; a clearer multimeter table; fixes for the wave chart read-out.")),
            Q_ARG(QVariant, QStringLiteral("http://127.0.0.1:9/Ampliq-installer")), Q_ARG(QVariant, QString())));
        settle(150);
        QVERIFY2(save(QStringLiteral("upgrade_manual_result") + suffix, &message), qPrintable(message));
        QVERIFY2(dialogDrawn(QStringLiteral("manual result"), true, dimPoint, beforeDim, &message), qPrintable(message));

        QVERIFY(QMetaObject::invokeMethod(dialog(), "show2", Q_ARG(QVariant, QStringLiteral("1.2.0")),
                                          Q_ARG(QVariant, QStringLiteral("Faster start-up; a clearer multimeter table."))));
        settle(150);
        QVERIFY2(save(QStringLiteral("upgrade_notice") + suffix, &message), qPrintable(message));
        QVERIFY2(dialogDrawn(QStringLiteral("notice"), true, dimPoint, beforeDim, &message), qPrintable(message));

        // The download view as the worker's statuses leave it mid-transfer:
        // Upgrade pressed, with a stand-in controller in the dialog's
        // controller seam that reports the download 42 % through instead of
        // fetching anything.
        QQmlComponent standInComponent(qmlEngine(window()));
        standInComponent.setData(
            QByteArrayLiteral("import QtQml 2.15\nQtObject {\n"
                              "  signal updateStatus(int status)\n"
                              "  signal emitdownloadProgress(string progress)\n"
                              "  property bool packageManaged: false\n"
                              "  function startUpdate(url) { updateStatus(2); emitdownloadProgress(\"0.42\") }\n"
                              "  function stopUpdate() {}\n"
                              "  function startInstall() {}\n}\n"),
            QUrl());
        std::unique_ptr<QObject> standIn(standInComponent.create());
        QVERIFY2(standIn, qPrintable(standInComponent.errorString()));
        const QVariant realControl = dialog()->property("upgradeControl");
        QVERIFY(dialog()->setProperty("upgradeControl", QVariant::fromValue(standIn.get())));
        settle(50);
        QQuickItem* upgrade = visualItem("upgradeButton");
        QVERIFY(upgrade && upgrade->isVisible());
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          upgrade->mapToScene(QPointF(upgrade->width() / 2, upgrade->height() / 2)).toPoint());
        QObject* bar = dialog()->findChild<QObject*>(QStringLiteral("progressBar"));
        QVERIFY(bar);
        QTRY_COMPARE(bar->property("value").toReal(), 42.0);
        settle(150);
        QVERIFY2(save(QStringLiteral("upgrade_download") + suffix, &message), qPrintable(message));
        QVERIFY2(dialogDrawn(QStringLiteral("download"), false, dimPoint, beforeDim, &message), qPrintable(message));
        QMetaObject::invokeMethod(dialog(), "close");
        QVERIFY(dialog()->setProperty("upgradeControl", realControl));
    }

    // The two settings pages in both languages, at the first-run size and
    // at the window's minimum size (where both drop their side panel).
    void settingsPages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("heroName");
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("compact");
        for (int language : { 0, 1 }) {
            for (bool compact : { false, true }) {
                const QString tag = QStringLiteral("_%1_%2").arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                                                 compact ? QStringLiteral("compact") : QStringLiteral("wide"));
                QTest::newRow(qPrintable(QStringLiteral("userSettings") + tag))
                    << 4 << QStringLiteral("userSettings") + tag << QStringLiteral("userHeroPanel") << language << compact;
                QTest::newRow(qPrintable(QStringLiteral("sysSettings") + tag))
                    << 5 << QStringLiteral("sysSettings") + tag << QStringLiteral("heroPanel") << language << compact;
            }
        }
    }
    void settingsPages()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, heroName);
        QFETCH(int, language);
        QFETCH(bool, compact);
        GenApplication* app = GenApplication::instance();
        QVERIFY(app->setLanguage(language));
        QMetaObject::invokeMethod(dialog(), "close");
        window()->setProperty("leftMenuCollapsed", true);
        const QSize wide(int(unitW() * 179), int(unitW() * 110));
        const QSize small(int(window()->minimumWidth()), int(window()->minimumHeight()));
        window()->resize(compact ? small : wide.boundedTo(window()->screen()->availableSize()));
        QObject* menu = window()->findChild<QObject*>(QStringLiteral("menuTool"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, page), Q_ARG(QVariant, true)));
        QQuickItem* loader = findItem(window()->contentItem(), QStringLiteral("pageLoader%1").arg(page));
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("item").value<QQuickItem*>());
        auto* pageItem = loader->property("item").value<QQuickItem*>();
        QQuickItem* hero = findItem(pageItem, heroName);
        QVERIFY(hero);
        settle(300);
        QCOMPARE(hero->isVisible(), !compact);
        QString message;
        QVERIFY2(save(name, &message), qPrintable(message));
        if (!compact) {
            // The side panel is drawn where it is laid out: its blue-green
            // gradient, not the page's dark background.
            const QImage image = window()->grabWindow();
            const QPointF centre = hero->mapToScene(QPointF(hero->width() / 2, hero->height() * 0.9));
            const qreal ratio = image.width() / qreal(window()->width());
            const QColor c = image.pixelColor(int(centre.x() * ratio), int(centre.y() * ratio));
            QVERIFY2(c.blue() > c.red() + 15 && c.green() > c.red(), qPrintable(c.name()));
        }
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 0), Q_ARG(QVariant, true)));
    }

    // The multimeter page with the demo instrument's readings: both
    // languages, records shown and hidden, both themes, and the smallest
    // window in two of them.
    void multimeterPage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("tableShown");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("compact");
        for (const int language : { 0, 1 })
            for (const bool shown : { true, false })
                for (const int theme : { int(GenPalette::Dark), int(GenPalette::Light) })
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1_%2_%3")
                                       .arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                            shown ? QStringLiteral("table") : QStringLiteral("notable"),
                                            theme == GenPalette::Light ? QStringLiteral("light") : QStringLiteral("dark"))))
                        << language << shown << theme << false;
        QTest::newRow("cn_table_dark_compact") << 0 << true << int(GenPalette::Dark) << true;
        QTest::newRow("en_table_light_compact") << 1 << true << int(GenPalette::Light) << true;
    }
    void multimeterPage()
    {
        QFETCH(int, language);
        QFETCH(bool, tableShown);
        QFETCH(int, theme);
        QFETCH(bool, compact);
        GenApplication* app = GenApplication::instance();
        GenPalette* palette = app->toolbox()->genPalette();
        HidLink* link = app->toolbox()->hidLink();
        const qreal w = unitW();
        const QSize firstRun = QSize(int(w * 179), int(w * 110)).boundedTo(window()->screen()->availableSize());
        const QSize size = compact ? QSize(window()->minimumWidth(), window()->minimumHeight()) : firstRun;
        window()->resize(size);
        QTRY_COMPARE(window()->size(), size);
        QVERIFY(app->setLanguage(language));
        palette->setGlobalTheme(GenPalette::Theme(theme));
        window()->setProperty("leftMenuCollapsed", true);

        QObject* menu = window()->findChild<QObject*>(QStringLiteral("menuTool"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 2), Q_ARG(QVariant, true)));
        QQuickItem* loader = findItem(window()->contentItem(), QStringLiteral("pageLoader2"));
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("item").value<QQuickItem*>());
        QQuickItem* page = loader->property("item").value<QQuickItem*>();
        QCOMPARE(page->objectName(), QStringLiteral("multimeterRoot"));
        const auto pageItem = [page](const char* name) { return findItem(page, QLatin1String(name)); };
        // The demo shows its multimeter once told to, and its steady readings
        // become records.
        QTRY_VERIFY_WITH_TIMEOUT(!link->multimeterCurrentTable().isEmpty(), 20000);
        QVERIFY(QMetaObject::invokeMethod(page, "setHistoryTableVisible", Q_ARG(QVariant, tableShown)));
        QQuickItem* panel = pageItem("historyTablePanel");
        QVERIFY(panel);
        // Shown: the table ends inside the page (on the smallest window it
        // gives way rather than push past the bottom). Hidden: nothing left.
        QQuickItem* table = pageItem("historyTable");
        QVERIFY(table);
        QTRY_COMPARE(table->opacity(), tableShown ? 1.0 : 0.0);
        settle(400);
        if (tableShown) {
            QVERIFY(panel->height() > 100);
            QVERIFY(panel->mapToItem(page, QPointF(0, panel->height())).y() <= page->height());
        } else {
            QCOMPARE(panel->height(), 0.0);
        }

        // Five buttons side by side, sharing the bar.
        qreal previousRight = -1;
        for (int mode = 1; mode <= 5; ++mode) {
            QQuickItem* button = pageItem(qPrintable(QStringLiteral("modeButton%1").arg(mode)));
            QVERIFY(button);
            QVERIFY2(button->width() > 40 && button->height() > 20, qPrintable(QStringLiteral("button %1").arg(mode)));
            const QRectF r = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
            QVERIFY(r.left() > previousRight);
            previousRight = r.right();
        }
        QVERIFY(pageItem("numericText"));
        QVERIFY(pageItem("numericText")->property("text").toString() != QStringLiteral("--"));

        const QImage image = window()->grabWindow();
        QVERIFY(!image.isNull());
        const qreal dpr = image.devicePixelRatio();
        if (tableShown) {
            // The first record's row: light grey in the light theme, the
            // page's dark fill otherwise.
            QTRY_VERIFY(pageItem("row_0"));
            QQuickItem* row = pageItem("row_0");
            const QPointF p = row->mapToScene(QPointF(20, 4));
            const QColor fill = image.pixelColor(int(p.x() * dpr), int(p.y() * dpr));
            if (theme == GenPalette::Light)
                QVERIFY2(fill.lightness() > 200, qPrintable(fill.name()));
            else
                QVERIFY2(fill.lightness() < 60, qPrintable(fill.name()));
        }

        QString message;
        QVERIFY2(save(QStringLiteral("multimeter_") + QString::fromLatin1(QTest::currentDataTag()), &message),
                 qPrintable(message));
        palette->setGlobalTheme(GenPalette::Dark);
        window()->resize(firstRun);
    }

    // The power wave page against the demo instrument: recording for 20 s,
    // then running with the control panel open and closed, and paused with
    // the hover read-out, at the window's default and its smallest size, in
    // both languages.
    void wavePage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("compact");
        QTest::newRow("cn") << 0 << false;
        QTest::newRow("cn-compact") << 0 << true;
        QTest::newRow("en") << 1 << false;
        QTest::newRow("en-compact") << 1 << true;
    }
    void wavePage()
    {
        QFETCH(int, language);
        QFETCH(bool, compact);
        QVERIFY(GenApplication::instance()->setLanguage(language));
        window()->setProperty("leftMenuCollapsed", true);
        QObject* menu = window()->findChild<QObject*>(QStringLiteral("menuTool"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 1), Q_ARG(QVariant, true)));
        QElapsedTimer loading;
        loading.start();
        QVERIFY(waitFor([&] { return visualItem("powerAnalys") != nullptr; }, 30000));
        qInfo("wave page shown after %lld ms", loading.elapsed());
        QQuickItem* page = visualItem("powerAnalys");
        // The demo instrument recorded for at least 20 s (fewer samples than
        // 20 s / 80 ms when a busy machine delays the timer).
        static QElapsedTimer recording;
        if (!recording.isValid())
            recording.start();
        QVERIFY(waitFor([&] { return recording.elapsed() >= 20000; }, 30000));
        QObject* history = page->property("history").value<QObject*>();
        QVERIFY(history);
        QVERIFY(history->property("count").toInt() >= 20);

        const QSize normal = window()->size();
        if (compact) {
            window()->resize(int(window()->minimumWidth()), int(window()->minimumHeight()));
            QTRY_COMPARE(window()->width(), int(window()->minimumWidth()));
        }
        const QString suffix = QStringLiteral("_%1%2").arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                                           compact ? QStringLiteral("_compact") : QString());
        QQuickItem* chart = visualItem("chartView");
        QVERIFY(chart);
        QString message;

        auto setPanelOpen = [&](bool open) {
            // What a click on the panel toggle does.
            QObject* toggle = page->findChild<QObject*>(QStringLiteral("controlPanelToggle"));
            QVERIFY(toggle);
            if (toggle->property("collapsed").toBool() == open)
                QVERIFY(QMetaObject::invokeMethod(toggle, "toggled"));
            QQuickItem* wrapper = visualItem("controlPanelWrapper");
            QTRY_VERIFY(open ? wrapper->height() > 40 : !wrapper->isVisible());
            settle(250);
        };
        // Red current pixels inside the chart: the curve is drawn.
        auto curvePixels = [&](const QImage& image) {
            const QRectF r = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
            int n = 0;
            for (int y = int(r.top()); y < int(r.bottom()); y += 2)
                for (int x = int(r.left()); x < int(r.right()); x += 2) {
                    const QColor c = image.pixelColor(x, y);
                    n += c.red() > 200 && c.green() < 115 && c.blue() < 115;
                }
            return n;
        };

        // The pointer off the charts (over the preview it would pause the view).
        QTest::mouseMove(window(), QPoint(window()->width() / 2, 5));
        history->setProperty("running", true);
        setPanelOpen(true);
        QVERIFY(visualItem("clearBtn")->isVisible());
        QVERIFY2(save(QStringLiteral("wave_running_panel_open") + suffix, &message), qPrintable(message));
        QVERIFY(curvePixels(window()->grabWindow()) > 20);

        setPanelOpen(false);
        QVERIFY2(save(QStringLiteral("wave_running_panel_closed") + suffix, &message), qPrintable(message));
        QVERIFY(curvePixels(window()->grabWindow()) > 20);

        // Pause (what the pause button does; the page tests press it), then
        // point at the plot.
        setPanelOpen(true);
        QVERIFY(QMetaObject::invokeMethod(page, "togglePlayback"));
        QVERIFY(!history->property("running").toBool());
        const QRectF plot = chart->property("plotArea").toRectF();
        const QPointF target = chart->mapToScene(plot.center() - QPointF(plot.width() / 6, 0));
        QTest::mouseMove(window(), (target - QPointF(10, 10)).toPoint());
        QTest::mouseMove(window(), target.toPoint());
        QQuickItem* tip = visualItem("hoverTip");
        QTRY_VERIFY(tip->isVisible());
        settle(250);
        QVERIFY2(save(QStringLiteral("wave_paused_hover") + suffix, &message), qPrintable(message));
        // The tip is drawn where it says it is: its border colour at its left edge.
        const QImage shot = window()->grabWindow();
        const QPointF edge = tip->mapToScene(QPointF(0, tip->height() / 2));
        bool borderFound = false;
        for (int dx = -2; dx <= 2 && !borderFound; ++dx) {
            const QColor c = shot.pixelColor(edge.toPoint() + QPoint(dx, 0));
            borderFound = qAbs(c.red() - 0x32) < 40 && qAbs(c.green() - 0xE8) < 40 && qAbs(c.blue() - 0xC3) < 40;
        }
        QVERIFY2(borderFound, "no tip border at its left edge");

        QVERIFY(QMetaObject::invokeMethod(page, "togglePlayback"));
        QVERIFY(history->property("running").toBool());
        if (compact) {
            window()->resize(normal);
            QTRY_COMPARE(window()->size(), normal);
        }
    }

    // The recordings page with one recording in its folder, in both
    // languages, at the first-run size and at the window's minimum: the
    // card is drawn in the panel's fill where it is laid out, and its name
    // and its session have ink on it.
    void recordingsPage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("compact");
        for (int language : { 0, 1 }) {
            for (bool compact : { false, true })
                QTest::newRow(
                    qPrintable(QStringLiteral("%1_%2").arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                                           compact ? QStringLiteral("compact") : QStringLiteral("wide"))))
                    << language << compact;
        }
    }
    void recordingsPage()
    {
        QFETCH(int, language);
        QFETCH(bool, compact);
        const QString file = testDocumentsFolder() + QStringLiteral("/Sessions/session_20261218_080000.csv");
        if (!QFileInfo::exists(file)) {
            QByteArray rows = rowformat::fileStart(rowformat::Format::Csv);
            for (int k = 0; k < 300; ++k) {
                SessionRow r;
                r.elapsedMs = k * 100;
                r.wallMs = 1797580800000 + r.elapsedMs;
                r.values[0] = 9.0f;
                r.values[1] = 1.5f;
                r.values[2] = 13.5f;
                rowformat::appendCsv(rows, r);
            }
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly) && out.write(rows) == rows.size());
        }
        GenApplication* app = GenApplication::instance();
        QVERIFY(app->setLanguage(language));
        QMetaObject::invokeMethod(dialog(), "close");
        window()->setProperty("leftMenuCollapsed", true);
        const QSize wide(int(unitW() * 179), int(unitW() * 110));
        const QSize small(int(window()->minimumWidth()), int(window()->minimumHeight()));
        window()->resize(compact ? small : wide.boundedTo(window()->screen()->availableSize()));
        QObject* menu = window()->findChild<QObject*>(QStringLiteral("menuTool"));
        QVERIFY(menu);
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 6), Q_ARG(QVariant, true)));
        QQuickItem* loader = findItem(window()->contentItem(), QStringLiteral("pageLoader6"));
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("item").value<QQuickItem*>());
        auto* page = loader->property("item").value<QQuickItem*>();
        QQuickItem* card = nullptr;
        QTRY_VERIFY((card = findItem(page, QStringLiteral("recordingCard0"))) != nullptr);
        settle(300);
        QString message;
        QVERIFY2(save(QStringLiteral("recordings_%1_%2")
                          .arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                               compact ? QStringLiteral("compact") : QStringLiteral("wide")),
                      &message),
                 qPrintable(message));
        const QImage image = window()->grabWindow();
        // Inside the card's left margin, half-way down: nothing but its fill.
        const QColor fill = pixelAt(image, window(), card->mapToScene(QPointF(5, card->height() / 2)));
        const QColor page0 = pixelAt(image, window(), card->mapToScene(QPointF(-6, card->height() / 2)));
        QVERIFY2(fill.lightness() < 60 && !near(fill, page0, 1), qPrintable(fill.name() + QStringLiteral(" on ") + page0.name()));
        QQuickItem* title = findItem(card, QStringLiteral("recordingTitle"));
        QQuickItem* session = findItem(card, QStringLiteral("session0"));
        QVERIFY(title && session);
        QVERIFY2(inkIn(image, window(), title, fill) > 30, "the recording's name is drawn");
        QVERIFY2(inkIn(image, window(), session, fill) > 100, "its session is drawn");
        QVERIFY(QMetaObject::invokeMethod(menu, "selectIndex", Q_ARG(QVariant, 0), Q_ARG(QVariant, true)));
    }

    void cleanupTestCase()
    {
        // Back to the default language for whoever shares the settings.
        GenApplication::instance()->setLanguage(0);
    }
};

int main(int argc, char** argv)
{
    // The renderer as users get it, chosen as ampliq-demo chooses it (this
    // executable answers the probe): under Xvfb, whose OpenGL is llvmpipe,
    // the software scene graph.
    if (const std::optional<int> exitCode = RendererStart::runProbeIfAsked(argc, argv))
        return *exitCode;
    isolateUserFolders();
    RendererStart::choose(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, RendererStart::sharesOpenGlContexts());
    GenApplication app(argc, argv);
    TestGuiSmoke tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_gui_smoke.moc"

// GUI smoke test of the instrument pages: the demo program's window under
// Xvfb, in Chinese and in English, at its first-run size and at its minimum
// size, with the pointer gauge and the charge data page opened from the menu
// as a user opens them. Pictures go to <build>/screenshots; the checks make
// sure each page fits the window, reads "connected" in the language shown
// and shows live values that move.
//
// The same application object as ampliq-demo runs in-process (see
// tst_gui_smoke.cpp), against the same simulated instrument.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "app/RendererStart.h"
#include "device/HidLink.h"
#include "tests/common/TestEnv.h"
#include "tests/support/SmokeSupport.h"

#include <QtTest>

class TestGuiSmokePages : public QObject
{
    Q_OBJECT

private:
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(GenApplication::instance()->mainWindow()); }
    QQuickItem* visual(const QString& name) const { return smoke::visualChild(window()->contentItem(), name); }

    // A card made by a loader answers for the loader.
    static QObject* resolved(QObject* object)
    {
        if (QObject* loaded = object->property("item").value<QObject*>())
            return loaded;
        return object;
    }

    QQuickItem* openFromMenu(int index)
    {
        QQuickItem* button = visual(QStringLiteral("menuButton%1").arg(index));
        if (!button)
            return nullptr;
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QQuickItem* loader = visual(QStringLiteral("pageLoader%1").arg(index));
        if (!loader)
            return nullptr;
        QQuickItem* page = nullptr;
        QElapsedTimer t;
        t.start();
        while (!(page = loader->property("item").value<QQuickItem*>()) && t.elapsed() < 15000)
            QTest::qWait(20);
        return page;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(QStringLiteral(AMPLIQ_SCREENSHOT_DIR)));
        GenApplication::registerTypes();
        QVERIFY(GenApplication::instance()->init());
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTRY_VERIFY_WITH_TIMEOUT(GenApplication::instance()->toolbox()->hidLink()->connected(), 15000);
    }

    void pages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("compact");
        QTest::newRow("cn-normal") << 0 << false;
        QTest::newRow("cn-compact") << 0 << true;
        QTest::newRow("en-normal") << 1 << false;
        QTest::newRow("en-compact") << 1 << true;
    }
    void pages()
    {
        QFETCH(int, language);
        QFETCH(bool, compact);
        GenApplication* app = GenApplication::instance();
        QVERIFY(app->setLanguage(language));
        window()->setProperty("leftMenuCollapsed", true);
        const QSize normalSize = window()->size();
        if (compact)
            window()->resize(window()->minimumSize());
        QTRY_COMPARE(window()->size(), compact ? window()->minimumSize() : normalSize);

        const QString connected = language == 0 ? QStringLiteral("已连接") : QStringLiteral("Connected");
        const QString suffix = QStringLiteral("_%1_%2").arg(language == 0 ? QStringLiteral("cn") : QStringLiteral("en"),
                                                            compact ? QStringLiteral("compact") : QStringLiteral("normal"));
        struct Page
        {
            int index;
            const char* name;
            const char* status; // item showing the connection, and its text property
            const char* statusText;
            const char* reading; // a reading the demo keeps changing, and its property
            const char* readingValue;
        };
        const Page pages[] = {
            { 0, "pointerGaugePage", "statusText", "text", "metricCard1", "valueText" },
            { 3, "chargeDataPage", "statusCard", "valueText", "currentCard", "valueText" },
        };
        for (const Page& p : pages) {
            QQuickItem* page = openFromMenu(p.index);
            QVERIFY2(page, p.name);
            QCOMPARE(page->objectName(), QLatin1String(p.name));

            // The page fits the window: nothing of it lies outside.
            const QRectF inWindow = page->mapRectToScene(QRectF(0, 0, page->width(), page->height()));
            QVERIFY2(QRectF(QPointF(0, 0), window()->size()).contains(inWindow), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                                                                .arg(QLatin1String(p.name))
                                                                                                .arg(inWindow.x())
                                                                                                .arg(inWindow.y())
                                                                                                .arg(inWindow.width())
                                                                                                .arg(inWindow.height())));

            QObject* status = page->findChild<QObject*>(QLatin1String(p.status));
            QVERIFY(status);
            QTRY_COMPARE(resolved(status)->property(p.statusText).toString(), connected);

            // Live: the demo's current wanders, so the reading moves.
            QObject* reading = page->findChild<QObject*>(QLatin1String(p.reading));
            QVERIFY(reading);
            reading = resolved(reading);
            const QString first = reading->property(p.readingValue).toString();
            QVERIFY(!first.isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(reading->property(p.readingValue).toString() != first, 15000);

            smoke::settle(window(), 300);
            QString message;
            QVERIFY2(smoke::save(window(), QStringLiteral("page_%1").arg(QLatin1String(p.name)) + suffix, &message),
                     qPrintable(message));
        }
        if (compact)
            window()->resize(normalSize);
        QTRY_COMPARE(window()->size(), normalSize);
    }

    void cleanupTestCase() { GenApplication::instance()->setLanguage(0); }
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
    TestGuiSmokePages tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_gui_smoke_pages.moc"

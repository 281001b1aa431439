// The multimeter page with a full records table (1000 rows, the cap), in a
// window on the real link against the simulated instrument. Prints:
//   - creating the page until its first frame is on screen (as when the page
//     is selected in the menu),
//   - the page's reload of its table model (1000 rows),
//   - one more record: from the link's table signal to the next frame,
//   - frame intervals while the table scrolls through all rows.
//
//   ampliq_bench_multimeter_page [rounds=10]
//
// Run it under a display (xvfb-run -a). Nothing is asserted.
#include "app/GenApplication.h"
#include "app/GenToolbox.h"
#include "device/HidLink.h"
#include "sim/SimScenario.h"
#include "tests/common/TestEnv.h"
#include "tests/unit/device/PacketBuilders.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QByteArray kPath = QByteArrayLiteral("sim://bench/multimeter");

struct Stats
{
    double min = 0, median = 0, p95 = 0, max = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    s.max = v.back();
    return s;
}

void print(const char* what, const Stats& s, int n)
{
    std::printf("%-44s n=%-4d min %8.2f  median %8.2f  p95 %8.2f  max %8.2f ms\n", what, n, s.min, s.median, s.p95, s.max);
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Distinct resistance readings: no two share a similarity key.
QByteArray reading(int i)
{
    return QByteArray::number(1000 + i) + QByteArrayLiteral(" Ohm");
}

void queueRecord(int i)
{
    for (int k = 0; k < 5; ++k)
        ampliqsim::queuePacket(kPath, testpackets::multimeter(2, reading(i)));
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    isolateUserFolders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GenApplication app(argc, argv);
    GenApplication::registerTypes();
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    ampliqsim::reset();
    ampliqsim::InterfaceSpec spec;
    spec.path = kPath;
    ampliqsim::addInterface(spec);
    HidLink* link = app.toolbox()->hidLink();
    if (!waitFor([link] { return link->connected(); }, 15000)) {
        std::fprintf(stderr, "the link did not open the simulated instrument\n");
        return 1;
    }

    // 1000 records, plus a few that push the oldest off the end.
    QElapsedTimer fill;
    fill.start();
    for (int i = 0; i < 1005; ++i)
        queueRecord(i);
    if (!waitFor([link] { return link->multimeterCurrentTable().size() == 1000 && ampliqsim::pendingPackets(kPath) == 0; },
                 120000)) {
        std::fprintf(stderr, "table did not fill: %d rows\n", int(link->multimeterCurrentTable().size()));
        return 1;
    }
    std::printf("filled 1000 records through the link in %lld ms (5025 packets)\n", fill.elapsed());

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qml"));
    engine.rootContext()->setContextProperty(QStringLiteral("GenApp"), &app);
    QQuickWindow window;
    window.resize(1400, 860);
    window.show();
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    waitFor([&] { return swapped.count() > 0; }, 5000);

    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qml/toolsUI/MultimeterGauge.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    // Page creation until its first frame, fresh each round as when the
    // menu selects it (the main window destroys the page it leaves).
    std::vector<double> create, firstFrame;
    QQuickItem* page = nullptr;
    for (int r = 0; r < rounds; ++r) {
        delete page;
        page = nullptr;
        QCoreApplication::processEvents();
        swapped.clear();
        QElapsedTimer t;
        t.start();
        page = qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext()));
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(window.width(), window.height()));
        component.completeCreate();
        create.push_back(t.nsecsElapsed() / 1e6);
        waitFor([&] { return swapped.count() > 0; }, 5000);
        firstFrame.push_back(t.nsecsElapsed() / 1e6);
    }
    // The first round also compiles the page's QML; the others are what a
    // user sees on every later visit.
    std::printf("first creation (compiles the QML): objects %.2f ms, first frame %.2f ms\n", create.front(), firstFrame.front());
    if (rounds > 1) {
        create.erase(create.begin());
        firstFrame.erase(firstFrame.begin());
        print("create page (1000 rows), objects only", stats(create), rounds - 1);
        print("create page (1000 rows) to first frame", stats(firstFrame), rounds - 1);
    }
    QQuickItem* table = findItem(page, QStringLiteral("historyTable"));
    swapped.clear();
    waitFor([&] { return swapped.count() > 0; }, 5000);
    std::printf("table rows: %d\n", table ? table->property("rowCount").toInt() : -1);

    // The reload itself, repeated on the same page.
    std::vector<double> reload;
    for (int r = 0; r < rounds * 2; ++r) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(page, "reloadHistory");
        reload.push_back(t.nsecsElapsed() / 1e6);
    }
    print("reloadHistory(), table unchanged (1000)", stats(reload), rounds * 2);

    // A full refill, as after "Clear" and the first records, or reordering.
    std::vector<double> refill;
    for (int r = 0; r < rounds * 2; ++r) {
        page->setProperty("_rowIds", QVariantList());
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(page, "reloadHistory");
        refill.push_back(t.nsecsElapsed() / 1e6);
    }
    print("reloadHistory(), full refill of 1000 rows", stats(refill), rounds * 2);

    // One more record each round. QML handlers run before any other slot
    // of a signal, so the link's signals are held back while the record is
    // made, and the page's handler is timed by emitting the signal here;
    // then the way on to the next frame.
    std::vector<double> handler, toFrame;
    for (int r = 0; r < rounds; ++r) {
        const QVariant newestBefore = link->multimeterCurrentTable().value(0).toMap().value(QStringLiteral("id"));
        link->blockSignals(true);
        queueRecord(2000 + r);
        waitFor([&] { return link->multimeterCurrentTable().value(0).toMap().value(QStringLiteral("id")) != newestBefore; },
                10000);
        link->blockSignals(false);
        swapped.clear();
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(link, "multimeterCurrentTableChanged");
        handler.push_back(t.nsecsElapsed() / 1e6);
        waitFor([&] { return swapped.count() > 0; }, 5000);
        toFrame.push_back(t.nsecsElapsed() / 1e6);
    }
    print("one more record: page's handler (insert)", stats(handler), rounds);
    print("one more record: signal to next frame", stats(toFrame), rounds);

    // What a frame of this window costs without any change to the table.
    {
        std::vector<double> frames;
        QElapsedTimer t;
        t.start();
        qint64 last = t.nsecsElapsed();
        for (int i = 0; i < 60; ++i) {
            swapped.clear();
            window.update();
            waitFor([&] { return swapped.count() > 0; }, 2000);
            const qint64 now = t.nsecsElapsed();
            frames.push_back((now - last) / 1e6);
            last = now;
        }
        print("idle repaint, frame interval", stats(frames), int(frames.size()));
    }

    // Scrolling: 40 px a frame through the whole table.
    QObject* flick = table ? table->property("flickableItem").value<QObject*>() : nullptr;
    if (flick) {
        std::vector<double> frames;
        const qreal end = flick->property("contentHeight").toReal() - flick->property("height").toReal();
        qreal y = flick->property("contentY").toReal();
        const qreal start = y;
        QElapsedTimer t;
        t.start();
        qint64 last = t.nsecsElapsed();
        while (y < start + end) {
            y += 40;
            flick->setProperty("contentY", y);
            swapped.clear();
            window.update();
            waitFor([&] { return swapped.count() > 0; }, 2000);
            const qint64 now = t.nsecsElapsed();
            frames.push_back((now - last) / 1e6);
            last = now;
        }
        print("scroll 40 px per frame, frame interval", stats(frames), int(frames.size()));
    }
    delete page;
    return 0;
}

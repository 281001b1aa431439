#include "ui_support/WindowShadow.h"

#include <QtTest>

// The nine-patch of the window's shadow: what the stretched edges and the
// corners carry decides what every window size shows.
class TstWindowShadow : public QObject
{
    Q_OBJECT

private:
    static int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

private slots:
    void patchShape_data()
    {
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<qreal>("corner");
        QTest::newRow("default radius") << qreal(10) << qreal(10);
        QTest::newRow("small") << qreal(4) << qreal(4);
        QTest::newRow("square frame") << qreal(8) << qreal(0);
        QTest::newRow("no blur") << qreal(0) << qreal(6);
    }
    void patchShape()
    {
        QFETCH(qreal, blur);
        QFETCH(qreal, corner);
        const WindowShadowPatch patch = makeWindowShadowPatch(blur, corner);
        const QImage& image = patch.image;
        const int side = image.width();
        QCOMPARE(image.height(), side);
        QCOMPARE(side, 2 * patch.border + 1);
        QVERIFY(patch.border > patch.pad + qCeil(corner));

        // Inside the frame nothing: the centre (stretched over the whole
        // frame) and a point inside the rounding of each corner.
        const int mid = side / 2;
        QCOMPARE(alphaAt(image, mid, mid), 0);
        const int in = patch.pad + qCeil(corner) + 1;
        for (const QPoint& p :
             { QPoint(in, in), QPoint(side - 1 - in, in), QPoint(in, side - 1 - in), QPoint(side - 1 - in, side - 1 - in) })
            QCOMPARE(alphaAt(image, p.x(), p.y()), 0);

        // Outside the right and bottom edges (the shadow falls right and
        // down): dark at the outline, fading to nothing at the image's edge.
        const int edge = side - patch.pad; // first column beyond the frame
        QVERIFY2(alphaAt(image, edge, mid) > 100, qPrintable(QString::number(alphaAt(image, edge, mid))));
        QCOMPARE(alphaAt(image, side - 1, mid), 0);
        QCOMPARE(alphaAt(image, mid, side - 1), 0);
        for (int x = edge; x + 1 < side; ++x)
            QVERIFY2(alphaAt(image, x + 1, mid) <= alphaAt(image, x, mid), qPrintable(QString::number(x)));
        QCOMPARE(alphaAt(image, mid, edge), alphaAt(image, edge, mid));

        // The offset: one pixel outside the left edge is lighter than one
        // pixel outside the right edge.
        QVERIFY(alphaAt(image, patch.pad - 1, mid) < alphaAt(image, edge, mid));
    }

    void blurWidensTheShadow()
    {
        const WindowShadowPatch narrow = makeWindowShadowPatch(4, 10);
        const WindowShadowPatch wide = makeWindowShadowPatch(10, 10);
        auto reach = [](const WindowShadowPatch& p) {
            const int mid = p.image.height() / 2;
            int x = p.image.width() - p.pad;
            while (x < p.image.width() && qAlpha(p.image.pixel(x, mid)) > 0)
                ++x;
            return x - (p.image.width() - p.pad);
        };
        QVERIFY2(reach(wide) > reach(narrow) + 3, qPrintable(QStringLiteral("%1 vs %2").arg(reach(wide)).arg(reach(narrow))));
    }

    // The QML face makes each patch once and hands out the same one after.
    void ninePatchIsMadeOncePerRadius()
    {
        WindowShadow shadow;
        const QVariantMap first = shadow.ninePatch(10, 10);
        QVERIFY(first.value("source").toString().startsWith("data:image/png;base64,"));
        QCOMPARE(shadow.generatedCount(), 1);
        QCOMPARE(shadow.ninePatch(10, 10), first);
        QCOMPARE(shadow.generatedCount(), 1);
        shadow.ninePatch(9, 10);
        QCOMPARE(shadow.generatedCount(), 2);

        QImage decoded;
        QVERIFY(decoded.loadFromData(QByteArray::fromBase64(first.value("source").toString().mid(22).toLatin1()), "PNG"));
        QCOMPARE(decoded.width(), 2 * first.value("border").toInt() + 1);
    }
};

QTEST_GUILESS_MAIN(TstWindowShadow)
#include "tst_WindowShadow.moc"

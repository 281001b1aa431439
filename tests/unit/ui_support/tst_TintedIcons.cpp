/*
 * Checks icon tinting at two levels: the pixel work on a hand-made strip of four pixels, and the
 * whole way from a file URL and a colour to a finished picture. On that way IconTint packs both
 * into an image URL, and the provider gets the id part of it back and renders the file in the
 * colour. The SVG used for this is written to a temporary directory before the first test. The
 * count of images made is static, so it is compared before and after a request and never with a
 * fixed number.
 */
#include "ui_support/TintedIcons.h"

#include <QtTest>

// Tinted icons: the colour comes from the caller, the shape from the file.
class TstTintedIcons : public QObject
{
    Q_OBJECT

private slots:
    void tintKeepsTheShape()
    {
        QImage shape(4, 1, QImage::Format_ARGB32);
        // Green, transparent, half-transparent white and black: only the alpha may carry over, so
        // the opaque green and the opaque black have to end up the same red.
        shape.setPixel(0, 0, qRgba(10, 200, 30, 255));
        shape.setPixel(1, 0, qRgba(0, 0, 0, 0));
        shape.setPixel(2, 0, qRgba(255, 255, 255, 128));
        shape.setPixel(3, 0, qRgba(0, 0, 0, 255));
        const QImage tinted = tintImage(shape, QColor(255, 0, 0)).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(tinted.pixel(0, 0), qRgba(255, 0, 0, 255));
        QCOMPARE(qAlpha(tinted.pixel(1, 0)), 0);
        // Alpha may be off by one, since blending and format conversion round to 8 bits.
        QVERIFY(qAbs(qAlpha(tinted.pixel(2, 0)) - 128) <= 1);
        QCOMPARE(qRed(tinted.pixel(2, 0)), 255);
        QCOMPARE(tinted.pixel(3, 0), qRgba(255, 0, 0, 255));
    }

    // Qt Test calls this slot before all others, wherever it stands in the class, so the file
    // exists when requests_data() builds its URL.
    void initTestCase()
    {
        // A plain square icon: 10 x 10 units, a 6 x 6 square in the middle.
        QVERIFY(m_dir.isValid());
        // The QFile closes when it leaves this scope, which flushes the SVG to disk before any
        // provider reads it.
        QFile svg(m_dir.filePath("square.svg"));
        QVERIFY(svg.open(QIODevice::WriteOnly));
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
                  "<rect x='2' y='2' width='6' height='6' fill='black'/></svg>");
    }

    void requests_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected"); // empty: no image
        const QString square = QUrl::fromLocalFile(m_dir.filePath("square.svg")).toString();
        // A width of -1 is left open and follows from the height: the icon is square, so 24 high
        // becomes 24 x 24.
        QTest::newRow("svg at a height") << square << QSize(-1, 24) << QSize(24, 24);
        QTest::newRow("svg in a box") << square << QSize(32, 32) << QSize(32, 32);
        QTest::newRow("missing file") << "qrc:/basic/none.svg" << QSize(-1, 24) << QSize();
        // Only the program's own files: a network address loads nothing.
        QTest::newRow("http") << "http://127.0.0.1:1/x.svg" << QSize(-1, 24) << QSize();
    }
    void requests()
    {
        QFETCH(QString, source);
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        IconTint tint;
        const QUrl url = tint.source(QUrl(source), QColor(0, 128, 255));
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("tinted"));
        // An image provider is handed only the part after the host, so the prefix is cut off here
        // as the QML engine would do it.
        const QString id = url.toString().mid(QStringLiteral("image://tinted/").size());

        TintedIconProvider provider;
        const int before = TintedIconProvider::madeCount();
        QSize size;
        const QImage image = provider.requestImage(id, &size, requested);
        // A default QSize is -1 x -1 and counts as empty, which marks the rows where no image may
        // come back and the counter must stand still.
        if (expected.isEmpty()) {
            QVERIFY(image.isNull());
            QCOMPARE(TintedIconProvider::madeCount(), before);
            return;
        }
        QCOMPARE(image.size(), expected);
        QCOMPARE(size, expected);
        QCOMPARE(TintedIconProvider::madeCount(), before + 1);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = QColor::fromRgba(image.pixel(x, y)).rgba();
                // Pixels on the square's border may be blended with the transparent ground, so
                // only fully opaque ones are checked for the exact colour and counted.
                if (qAlpha(p) == 255) {
                    QCOMPARE(QColor::fromRgba(p), QColor(0, 128, 255));
                    ++inked;
                }
            }
        // The 6 x 6 square of 10 x 10, scaled.
        QVERIFY2(qAbs(inked - expected.width() * expected.height() * 36 / 100) <= 2 * expected.width(),
                 qPrintable(QString::number(inked)));
    }

    void emptySourceGivesNoUrl() { QVERIFY(IconTint().source(QUrl(), Qt::red).isEmpty()); }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TstTintedIcons)
#include "tst_TintedIcons.moc"

// Lines of a recorded channel: where they break, how many points a view
// costs at each zoom, and that a lone spike survives the decimation.
#include "ui_support/TimedDecimation.h"

#include <QtTest>
#include <cmath>

namespace {

struct Channel
{
    std::vector<double> t;
    std::vector<float> v;
    std::vector<int> starts { 0 };
    timeddecimation::Rows rows(double offset = 0) const { return { t.data(), v.data(), int(t.size()), &starts, offset }; }
};

// `n` rows 0.1 s apart from 0 s, value 1; a gap (3 s) before each row in `gapsBefore`.
Channel make(int n, const QVector<int>& gapsBefore = {})
{
    Channel c;
    double s = 0;
    for (int j = 0; j < n; ++j) {
        if (gapsBefore.contains(j)) {
            s += 3.0;
            c.starts.push_back(j);
        }
        c.t.push_back(s);
        c.v.push_back(1.0f);
        s += 0.1;
    }
    return c;
}

decimation::Mapping view(double xMin, double xMax, double width = 1000)
{
    decimation::Mapping m;
    m.xMin = xMin;
    m.xMax = xMax;
    m.yMin = 0;
    m.yMax = 2;
    m.plot = QRectF(0, 0, width, 100);
    return m;
}

} // namespace

class TestTimedDecimation : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void spikeKept();
    void rowsAtTheirTimes();
};

void TestTimedDecimation::lines_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<int>>("gapsBefore");
    QTest::addColumn<int>("nanRow");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("maxPoints");
    QTest::addColumn<int>("minPoints");

    // A day at 10 rows/s on 1000 px: two points per column at most.
    QTest::newRow("day, whole") << 864000 << QVector<int>() << -1 << 0.0 << 86400.0 << 1 << 2000 << 1000;
    QTest::newRow("day with two gaps") << 864000 << QVector<int> { 100000, 500000 } << -1 << 0.0 << 86406.0 << 3 << 2006 << 900;
    // A minute is 600 rows: every one of them (and one past each edge).
    QTest::newRow("minute shows every row") << 864000 << QVector<int>() << -1 << 3600.0 << 3660.0 << 1 << 603 << 601;
    QTest::newRow("gap inside the minute") << 10000 << QVector<int> { 300 } << -1 << 0.0 << 60.0 << 2 << 600 << 570;
    QTest::newRow("row without a value breaks") << 100 << QVector<int>() << 50 << 0.0 << 10.0 << 2 << 99 << 99;
    QTest::newRow("view past the end") << 100 << QVector<int>() << -1 << 50.0 << 60.0 << 0 << 0 << 0;
}

void TestTimedDecimation::lines()
{
    QFETCH(int, rows);
    QFETCH(QVector<int>, gapsBefore);
    QFETCH(int, nanRow);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    QFETCH(int, lines);
    QFETCH(int, maxPoints);
    QFETCH(int, minPoints);
    Channel c = make(rows, gapsBefore);
    if (nanRow >= 0)
        c.v[std::size_t(nanRow)] = std::nanf("");
    const auto out = timeddecimation::polylines(c.rows(), view(xMin, xMax));
    QCOMPARE(out.size(), lines);
    int points = 0;
    for (const auto& line : out) {
        QVERIFY(!line.isEmpty());
        points += line.size();
        for (int k = 1; k < line.size(); ++k)
            QVERIFY2(line[k].x() >= line[k - 1].x(), "points go left");
    }
    QVERIFY2(points <= maxPoints && points >= minPoints, qPrintable(QString::number(points)));
    // No line spans a gap: each ends before the gap's first pixel and the next starts after its last.
    const decimation::Mapping m = view(xMin, xMax);
    for (int g : gapsBefore) {
        const double from = m.x(c.t[std::size_t(g - 1)]);
        const double to = m.x(c.t[std::size_t(g)]);
        for (const auto& line : out)
            QVERIFY(line.last().x() <= from + 1 || line.first().x() >= to - 1);
    }
}

void TestTimedDecimation::spikeKept()
{
    Channel c = make(864000);
    c.v[431999] = 1.9f;
    const auto out = timeddecimation::polylines(c.rows(), view(0, 86400));
    QCOMPARE(out.size(), 1);
    double top = 1e9;
    for (const QPointF& p : out.first())
        top = std::min(top, p.y());
    QCOMPARE(top, view(0, 86400).y(double(1.9f)));
}

void TestTimedDecimation::rowsAtTheirTimes()
{
    // Uneven rows are drawn where their times put them, shifted by the offset.
    Channel c;
    c.t = { 0.0, 0.13, 0.31, 1.0 };
    c.v = { 1, 1, 1, 1 };
    const auto out = timeddecimation::polylines(c.rows(10.0), view(10, 11));
    QCOMPARE(out.size(), 1);
    QCOMPARE(out.first().size(), 4);
    QCOMPARE(out.first()[1].x(), 130.0);
    QCOMPARE(out.first()[2].x(), 310.0);
    QCOMPARE(out.first()[3].x(), 1000.0);
}

QTEST_GUILESS_MAIN(TestTimedDecimation)
#include "tst_TimedDecimation.moc"

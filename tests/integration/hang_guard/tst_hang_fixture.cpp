// A test program that hangs on purpose, for the hang guard's own test
// (test_hang_guard.py): each function but the first never returns, one
// with its event loop turning, as a wait for something that never comes,
// one blocked, as a deadlock. It is not a test of its own.
#include <QSemaphore>
#include <QtTest>

class HangFixture : public QObject
{
    Q_OBJECT

private slots:
    void finishes() { QVERIFY(true); }

    void waitsInTheEventLoop()
    {
        qInfo("waiting for what never comes");
        for (;;)
            QTest::qWait(100);
    }

    void blocksOnALock()
    {
        qInfo("blocking on a lock nobody releases");
        QSemaphore never;
        never.acquire();
    }
};

QTEST_GUILESS_MAIN(HangFixture)
#include "tst_hang_fixture.moc"

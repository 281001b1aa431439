/*
 * Checks that a hidraw node's report descriptor is read from the sysfs entry of the same name,
 * with a temporary folder passed as the root in place of the real one. Each row gives a path, a
 * buffer capacity and the expected result: a byte count, or -1 where the path has no descriptor to
 * read.
 */
#include "platform/HidrawDescriptor.h"

#include <QtTest>

// Reads from a fake /sys laid out like the kernel's.
class TestHidrawDescriptor : public QObject
{
    Q_OBJECT
private slots:
    void readsDescriptorBesideNode_data();
    void readsDescriptorBesideNode();
};

void TestHidrawDescriptor::readsDescriptorBesideNode_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("result");
    QTest::newRow("hidraw node") << QByteArray("/dev/hidraw3") << 4096 << 34;
    // A short buffer is no error: the first 10 of the 34 bytes are copied and 10 is returned.
    QTest::newRow("buffer smaller than descriptor") << QByteArray("/dev/hidraw3") << 10 << 10;
    QTest::newRow("node without sysfs entry") << QByteArray("/dev/hidraw9") << 4096 << -1;
    QTest::newRow("not a hidraw path") << QByteArray("sim://ampliq-demo/0") << 4096 << -1;
    // Refused although hidraw3 exists: the whole text after /dev/ has to be a node name, or the
    // dots would lead the sysfs path elsewhere.
    QTest::newRow("path escaping the node name") << QByteArray("/dev/hidraw3/../../etc") << 4096 << -1;
    QTest::newRow("usb path of libusb back end") << QByteArray("1-2:1.0") << 4096 << -1;
}

void TestHidrawDescriptor::readsDescriptorBesideNode()
{
    QFETCH(QByteArray, path);
    QFETCH(int, capacity);
    QFETCH(int, result);
    QTemporaryDir sys;
    const QByteArray descriptor = QByteArray::fromHex("0600ff0901a101150026ff00750895400901810295409602910209018102c0aabbcc");
    QCOMPARE(descriptor.size(), 34);
    QVERIFY(QDir().mkpath(sys.path() + "/class/hidraw/hidraw3/device"));
    QFile f(sys.path() + "/class/hidraw/hidraw3/device/report_descriptor");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(descriptor);
    f.close();

    unsigned char buffer[4096] = {};
    QCOMPARE(readHidrawReportDescriptor(path, buffer, capacity, sys.path()), result);
    if (result > 0)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(buffer), result), descriptor.left(result));
}

QTEST_APPLESS_MAIN(TestHidrawDescriptor)
#include "tst_hidraw_descriptor.moc"

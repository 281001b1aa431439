#pragma once

#include <QByteArray>
#include <QString>

// The USB port a HID interface sits on ("1-2.3": bus 1, hub port 2, port 3),
// which names a tester that reports no serial number: it stays the same
// while the tester stays in that socket. On Linux hidapi names an interface
// by its node "/dev/hidrawN", and sysfs links the node to its USB interface
// (".../usb1/1-2/1-2.3/1-2.3:1.0/0003:0483:5750.0001/hidraw/hidraw0").
// A path that is no hidraw node (the simulated instrument's, another
// back end's) is its own port. sysRoot is replaceable for tests.
QString usbPortOfHidPath(const QByteArray& devicePath, const QString& sysRoot = QStringLiteral("/sys"));

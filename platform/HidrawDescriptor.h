#pragma once

#include <QByteArray>
#include <QString>

// The report descriptor of an opened HID interface, for hidapi versions
// without hid_get_report_descriptor (Debian 12 ships 0.13.1). On Linux the
// kernel publishes it beside the hidraw node:
// /sys/class/hidraw/<node>/device/report_descriptor.
// Copies at most capacity bytes into buffer and answers the size, or -1 when
// the path names no hidraw node or the file cannot be read. sysRoot is
// replaceable for tests.
int readHidrawReportDescriptor(const QByteArray& devicePath, unsigned char* buffer, int capacity,
                               const QString& sysRoot = QStringLiteral("/sys"));

/*
 * Turns a hidraw device path into the matching sysfs file and copies the raw descriptor bytes from
 * there into the caller's buffer.
 */
#include "platform/HidrawDescriptor.h"

#include <QFile>
#include <QRegularExpression>
#include <cstring>

int readHidrawReportDescriptor(const QByteArray& devicePath, unsigned char* buffer, int capacity, const QString& sysRoot)
{
    // hidapi's hidraw back end names devices by their node, "/dev/hidrawN".
    static const QRegularExpression node(QStringLiteral("^/dev/(hidraw\\d+)$"));
    const QRegularExpressionMatch m = node.match(QString::fromLocal8Bit(devicePath));
    if (!m.hasMatch() || !buffer || capacity <= 0)
        return -1;
    QFile file(QStringLiteral("%1/class/hidraw/%2/device/report_descriptor").arg(sysRoot, m.captured(1)));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // A descriptor longer than capacity is cut off here, and the result is then the number of
    // bytes copied.
    const QByteArray bytes = file.read(capacity);
    // An empty read can mean end of file or failure; only the error state tells them apart, so an
    // empty file gives 0.
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return -1;
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    return bytes.size();
}

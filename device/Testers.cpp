/*
 * Turns the HID interfaces that hidapi lists into a list of testers and looks testers up by a
 * user's selector. enumerateInterfaces() copies the raw entries, and group() cleans their strings,
 * picks an identity and merges interfaces that share it. The port lookup is passed in as a
 * function, so grouping itself needs neither hidapi nor a device. find() and matches() then work
 * on the finished list.
 */
#include "device/Testers.h"

#include "device/HidTransport.h"
#include "platform/UsbPort.h"

#include <hidapi/hidapi.h>

namespace testers {

namespace {

QString wide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

bool TesterInfo::matches(const QString& selector) const
{
    // Without this, an empty selector would match a tester whose port is unknown and therefore
    // empty.
    if (selector.isEmpty())
        return false;
    if (selector == identity || (!serial.isEmpty() && selector == serial) || selector == port)
        return true;
    const QByteArray path = selector.toLocal8Bit();
    return std::find(paths.cbegin(), paths.cend(), path) != paths.cend();
}

QString cleanText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Line and paragraph separators have Unicode categories of their own, so the control test
        // alone would let these line breaks through.
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out.append(c);
    }
    return out.trimmed();
}

QString fileNamePart(const QString& identity)
{
    QString out;
    out.reserve(identity.size());
    for (const QChar c : identity) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')
                          || c == QLatin1Char('_');
        out.append(keep ? c : QLatin1Char('_'));
    }
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String(".."))
        out = QStringLiteral("tester");
    // Only ASCII is left by now, so 64 characters are also 64 bytes. Different identities can give
    // the same part: "a/b" and "a_b" both become "a_b".
    return out.left(64);
}

QVector<TesterInfo> group(const QVector<HidInterfaceInfo>& interfaces, const PortOf& portOf)
{
    QVector<TesterInfo> list;
    for (const HidInterfaceInfo& i : interfaces) {
        if (i.path.isEmpty())
            continue;
        const QString serial = cleanText(i.serial);
        const QString port = cleanText(portOf(i.path));
        // The serial comes first because it stays the same when the tester moves to another port.
        const QString identity = serial.isEmpty() ? port : serial;
        auto same = std::find_if(list.begin(), list.end(), [&](const TesterInfo& t) { return t.identity == identity; });
        if (same == list.end()) {
            TesterInfo t;
            t.identity = identity;
            t.serial = serial;
            t.port = port;
            t.product = cleanText(i.product);
            list.append(t);
            // Appending may reallocate the list, so the iterator is taken afresh before use.
            same = list.end() - 1;
        }
        same->paths.append(i.path);
    }
    return list;
}

// The result points into the list, so it is valid only while that list lives unchanged; do not
// pass a temporary and keep the pointer.
const TesterInfo* find(const QVector<TesterInfo>& list, const QString& selector)
{
    // An identity wins over a port or path that happens to be spelt alike.
    for (const TesterInfo& t : list)
        if (t.identity == selector)
            return &t;
    for (const TesterInfo& t : list)
        if (t.matches(selector))
            return &t;
    return nullptr;
}

QVector<HidInterfaceInfo> enumerateInterfaces()
{
    QVector<HidInterfaceInfo> list;
    hid_device_info* devices = hid_enumerate(HidTransport::kVendorId, HidTransport::kProductId);
    for (const hid_device_info* d = devices; d; d = d->next) {
        HidInterfaceInfo i;
        // Strings are copied out, since hid_free_enumeration() below releases everything the
        // entries point to. With no device attached the head is null and the list stays empty.
        i.path = d->path ? QByteArray(d->path) : QByteArray();
        i.interfaceNumber = d->interface_number;
        i.usagePage = d->usage_page;
        i.usage = d->usage;
        i.releaseNumber = d->release_number;
        i.manufacturer = wide(d->manufacturer_string);
        i.product = wide(d->product_string);
        i.serial = wide(d->serial_number);
        list.append(i);
    }
    hid_free_enumeration(devices);
    return list;
}

QVector<TesterInfo> enumerateTesters()
{
    return group(enumerateInterfaces(), [](const QByteArray& path) { return usbPortOfHidPath(path); });
}

} // namespace testers

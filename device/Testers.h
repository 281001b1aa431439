#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

// Every attached tester (USB HID 0483:5750) with an identity that survives
// a replug: its serial number where the USB strings carry one, else the USB
// port it sits in. A tester may expose several HID interfaces; they share
// the serial (or the port) and count as one tester.
namespace testers {

// One HID interface as hidapi enumerates it, strings already decoded.
struct HidInterfaceInfo
{
    QByteArray path;
    int interfaceNumber = 0;
    int usagePage = 0;
    int usage = 0;
    int releaseNumber = 0;
    QString manufacturer;
    QString product;
    QString serial;
};

struct TesterInfo
{
    QString identity; // the serial, else the port
    QString serial;
    QString port;
    QString product;
    QVector<QByteArray> paths; // its interfaces, in enumeration order

    // A --device value names this tester: its identity, serial, port or
    // the path of one of its interfaces.
    bool matches(const QString& selector) const;
};

using PortOf = std::function<QString(const QByteArray& path)>;

// Text from the device is outside input: control characters (a newline
// in a serial would split a file header or a log line) are dropped and the
// rest trimmed.
QString cleanText(const QString& text);
// The identity as a piece of a file name: letters, digits, '.', '-' and '_'
// stay, everything else (a '/' above all) becomes '_'; never empty, never
// "." or "..".
QString fileNamePart(const QString& identity);

// Groups interfaces into testers, in the order their first interface was
// enumerated. Interfaces without a path are left out.
QVector<TesterInfo> group(const QVector<HidInterfaceInfo>& interfaces, const PortOf& portOf);
// The tester of interfaces that a selector names, or nullptr.
const TesterInfo* find(const QVector<TesterInfo>& list, const QString& selector);

// hid_enumerate for the instrument's vendor and product id. hidapi must be
// initialised.
QVector<HidInterfaceInfo> enumerateInterfaces();
// The same, grouped, with the ports from the platform layer.
QVector<TesterInfo> enumerateTesters();

} // namespace testers

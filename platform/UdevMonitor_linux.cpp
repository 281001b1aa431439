/*
 * Listens for USB events on a libudev socket and turns them into Qt signals. After start(), a
 * socket notifier calls readEvents() from the event loop; each action then passes through
 * handleAction(), which emits deviceChanged only if codeForAction() knows it. The thread therefore
 * needs a running event loop.
 */
#include "platform/DeviceChange.h"
#include "platform/UdevMonitor.h"

#include <QSocketNotifier>
#include <libudev.h>

struct UdevMonitor::Private
{
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Private()
    {
        // The notifier watches a descriptor that belongs to the monitor, so it has to go before
        // the monitor is released.
        notifier.reset();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }
};

UdevMonitor::UdevMonitor(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

// Defaulted here and not in the header because unique_ptr can delete Private only where its
// definition is known.
UdevMonitor::~UdevMonitor() = default;

bool UdevMonitor::start()
{
    if (d->monitor)
        return true;
    d->context = udev_new();
    if (!d->context)
        return false;
    // "udev" events come after udevd applied its rules, so a device that
    // just arrived already carries the permissions the FEL tool needs.
    d->monitor = udev_monitor_new_from_netlink(d->context, "udev");
    // The filter is set before receiving is enabled, so events of other subsystems are not queued
    // first. With no device type given, USB interfaces match as well as devices, and one plug-in
    // can emit several signals.
    if (!d->monitor || udev_monitor_filter_add_match_subsystem_devtype(d->monitor, "usb", nullptr) < 0
        || udev_monitor_enable_receiving(d->monitor) < 0) {
        if (d->monitor)
            udev_monitor_unref(d->monitor);
        // isActive() and the destructor both go by this pointer; left set, it would be released a
        // second time.
        d->monitor = nullptr;
        return false;
    }
    const int fd = udev_monitor_get_fd(d->monitor);
    d->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, &UdevMonitor::readEvents);
    return true;
}

bool UdevMonitor::isActive() const
{
    return d->monitor != nullptr;
}

void UdevMonitor::readEvents()
{
    // The socket is non-blocking: drain every queued event in one go.
    while (udev_device* device = udev_monitor_receive_device(d->monitor)) {
        const char* action = udev_device_get_action(device);
        // The action text belongs to the device, so it is copied before the device is released.
        const QString text = action ? QString::fromLatin1(action) : QString();
        udev_device_unref(device);
        handleAction(text);
    }
}

quintptr UdevMonitor::codeForAction(const QString& action)
{
    if (action == QLatin1String("add"))
        return DeviceChange::arrival;
    if (action == QLatin1String("remove"))
        return DeviceChange::removeComplete;
    if (action == QLatin1String("change"))
        return DeviceChange::nodesChanged;
    return 0;
}

void UdevMonitor::handleAction(const QString& action)
{
    const quintptr code = codeForAction(action);
    if (code != 0)
        emit deviceChanged(code, action);
}

#pragma once

#include <QObject>
#include <QString>
#include <memory>

// Reports USB device changes in the codes of the Windows notification:
// "add" as arrival (0x8000), "remove" as removal (0x8004), "change" as
// nodes changed (0x0007). Other udev actions ("bind", "unbind", ...) are
// not reported. In a container without udevd the monitor starts and simply
// never reports anything.
class UdevMonitor : public QObject
{
    Q_OBJECT
public:
    explicit UdevMonitor(QObject* parent = nullptr);
    ~UdevMonitor() override;

    // Opens the monitor; false when libudev could not set one up.
    bool start();
    bool isActive() const;

    // Maps one udev action and emits deviceChanged for the handled ones.
    // Called for every event received; public so tests can feed actions.
    void handleAction(const QString& action);

    // The code handleAction gives for an action, 0 for "not handled".
    static quintptr codeForAction(const QString& action);

signals:
    void deviceChanged(quintptr code, const QString& action);

private:
    void readEvents();

    struct Private;
    std::unique_ptr<Private> d;
};

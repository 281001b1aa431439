#include "platform/UdevMonitor.h"

// Windows reports device changes through WM_DEVICECHANGE to the manager's
// native event filter; this monitor stays inactive there.
struct UdevMonitor::Private
{
};

UdevMonitor::UdevMonitor(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

UdevMonitor::~UdevMonitor() = default;

bool UdevMonitor::start()
{
    return false;
}

bool UdevMonitor::isActive() const
{
    return false;
}

quintptr UdevMonitor::codeForAction(const QString& /*action*/)
{
    return 0;
}

void UdevMonitor::handleAction(const QString& action)
{
    const quintptr code = codeForAction(action);
    if (code != 0)
        emit deviceChanged(code, action);
}

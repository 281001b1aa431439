#include "platform/DeviceChange.h"

namespace DeviceChange {

bool decodeNativeMessage(const QByteArray& /*eventType*/, void* /*message*/, quint32* /*messageId*/, quintptr* /*wParam*/)
{
    // xcb events carry no device changes; the udev monitor reports them.
    return false;
}

} // namespace DeviceChange

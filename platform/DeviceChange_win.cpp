#include "platform/DeviceChange.h"

#include <windows.h>

namespace DeviceChange {

bool decodeNativeMessage(const QByteArray& eventType, void* message, quint32* messageId, quintptr* wParam)
{
    // Both event types the application delivers on Windows carry an MSG.
    if (!message || (eventType != "windows_generic_MSG" && eventType != "windows_dispatcher_MSG"))
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    *messageId = msg->message;
    *wParam = static_cast<quintptr>(msg->wParam);
    return true;
}

} // namespace DeviceChange

#pragma once

#include <QByteArray>
#include <QtGlobal>

// The Windows device-change notification the manager's native event filter
// reacts to. On Linux no native message carries it (the udev monitor stands
// in), so the decoder never reports one there.
namespace DeviceChange {

inline constexpr quint32 windowsMessage = 0x0219;  // WM_DEVICECHANGE
inline constexpr quintptr nodesChanged = 0x0007;   // DBT_DEVNODES_CHANGED
inline constexpr quintptr arrival = 0x8000;        // DBT_DEVICEARRIVAL
inline constexpr quintptr removeComplete = 0x8004; // DBT_DEVICEREMOVECOMPLETE

inline bool isHandledCode(quintptr wParam)
{
    return wParam == nodesChanged || wParam == arrival || wParam == removeComplete;
}

// Reads the message number and wParam of a native message of eventType.
// False when the event type carries no message record.
bool decodeNativeMessage(const QByteArray& eventType, void* message, quint32* messageId, quintptr* wParam);

} // namespace DeviceChange

#pragma once

#include <QString>
#include <atomic>
#include <functional>

// The two probes behind usbConnected and felReady. They block the calling
// thread (a pool thread on the normal path) and report through `log` only,
// so a task that outlives its manager can be cut off from it.
namespace PresenceProbe {

using Log = std::function<void(const QString&)>;

inline constexpr const char* felVendorId = "1F3A";
inline constexpr const char* felProductId = "EFE8";

// Bounds of the "version" probe: a tool that hangs (no device answering,
// no access to it) must not hold the check for long.
struct FelLimits
{
    int startMs = 800;
    int finishMs = 1200;
    int afterKillMs = 300;
};

bool checkUsbDevice(const QString& vid, const QString& pid, const QString& sysRoot, const Log& log,
                    const std::atomic_bool* cancel = nullptr);

// True when `tool version` prints the "AWUSBFEX" marker; its exit code
// does not decide.
bool checkFelDevice(const QString& tool, const Log& log, const std::atomic_bool* cancel = nullptr,
                    const FelLimits& limits = FelLimits());

} // namespace PresenceProbe

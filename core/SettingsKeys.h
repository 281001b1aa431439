#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Every group and key of "Ampliq.ini" in one place, with its type and the
// default its readers pass. C++ readers use the typed constants below with
// GenSettings::value()/setValue(); QML pages reach the same table through the
// singleton "SettingsKeys" (module "SettingsKeys") and GenSettings.read()/
// write(). Nothing is written to the file until a user changes a value: the
// defaults travel with the keys, so a fresh file and a file from an older
// version read the same.
namespace SettingsKeys {

// The store's default group: keys read and written with an empty group live here.
inline constexpr char Group_Default[] = "system";
inline constexpr char Group_SysSettings[] = "sysSettings";
inline constexpr char Group_Upgrade[] = "upgrade";
inline constexpr char Group_WindowGeometry[] = "windowGeometry";
inline constexpr char Group_PointerGauge[] = "pointerGauge";
inline constexpr char Group_PowerWaveAnalysis[] = "powerWaveAnalysis";
inline constexpr char Group_MultimeterGauge[] = "multimeterGauge";
inline constexpr char Group_Graphics[] = "graphics";

// The built-in firmware/update server; an installation points elsewhere
// through the seed settings file next to the executable.
inline constexpr char DefaultServerHost[] = "http://127.0.0.1";

template <typename T>
struct Key
{
    const char* group; // nullptr: the store's default group, passed as an empty group
    const char* name;
    T defaultValue;

    QString groupName() const { return group ? QString::fromLatin1(group) : QString(); }
    QString keyName() const { return QString::fromLatin1(name); }
};
using Text = const char*;

// One line per key: constant, type, group, key, default.
#define AMPLIQ_SETTINGS_KEYS(X)                                                                   \
    X(Language, int, nullptr, "language", 0)                                                      \
    X(UsbDebugEnabled, bool, Group_SysSettings, "usbDebugEnabled", false)                         \
    X(SaveMultimeterHistoryToFile, bool, Group_SysSettings, "saveMultimeterHistoryToFile", false) \
    X(AutoRecordOnConnect, bool, Group_SysSettings, "autoRecordOnConnect", false)                 \
    X(WindowBackgroundOpacity, double, Group_SysSettings, "windowBackgroundOpacity", 0.92)        \
    X(ServerHost, Text, Group_SysSettings, "serverHost", DefaultServerHost)                       \
    X(DocsPort, int, Group_SysSettings, "docsPort", 8000)                                         \
    X(ApiPort, int, Group_SysSettings, "apiPort", 8078)                                           \
    X(IgnoredVersion, Text, Group_Upgrade, "ignoredVersion", "")                                  \
    X(GeometryValid, bool, Group_WindowGeometry, "valid", false)                                  \
    X(GeometryX, int, Group_WindowGeometry, "x", 0)                                               \
    X(GeometryY, int, Group_WindowGeometry, "y", 0)                                               \
    X(GeometryWidth, int, Group_WindowGeometry, "width", -1)                                      \
    X(GeometryHeight, int, Group_WindowGeometry, "height", -1)                                    \
    X(GaugeCurrentRangeIndex, int, Group_PointerGauge, "currentRangeIndex", 4)                    \
    X(WaveShowVoltageCurve, bool, Group_PowerWaveAnalysis, "showVoltageCurve", true)              \
    X(WaveShowStandardCurve, bool, Group_PowerWaveAnalysis, "showStandardCurve", false)           \
    X(WaveAutoScaleAxis, bool, Group_PowerWaveAnalysis, "autoScaleAxis", false)                   \
    X(WaveControlPanelCollapsed, bool, Group_PowerWaveAnalysis, "controlPanelCollapsed", true)    \
    X(WaveCurrentRangeIndex, int, Group_PowerWaveAnalysis, "currentRangeIndex", 3)                \
    X(MultimeterHistoryTableVisible, bool, Group_MultimeterGauge, "historyTableVisible", true)    \
    X(Renderer, Text, Group_Graphics, "renderer", "auto")

#define AMPLIQ_DECLARE_SETTINGS_KEY(constant, type, group, key, defaultValue) \
    inline constexpr Key<type> constant { group, key, defaultValue };
AMPLIQ_SETTINGS_KEYS(AMPLIQ_DECLARE_SETTINGS_KEY)
#undef AMPLIQ_DECLARE_SETTINGS_KEY

// The table for QML: constant name -> {"group", "key", "defaultValue"}.
QVariantMap qmlTable();

} // namespace SettingsKeys

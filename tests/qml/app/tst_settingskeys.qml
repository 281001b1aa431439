import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0
import SettingsKeys 1.0

// The key table the pages read their settings through: the names, groups and
// defaults of the ini file, and typed values on a fresh and a written file.
TestCase {
    name: "SettingsKeys"

    function test_entries_data() {
        return [
            { tag: "language", id: "Language", group: "", key: "language", def: 0 },
            { tag: "debug flag", id: "UsbDebugEnabled", group: "sysSettings", key: "usbDebugEnabled", def: false },
            { tag: "opacity", id: "WindowBackgroundOpacity", group: "sysSettings", key: "windowBackgroundOpacity", def: 0.92 },
            { tag: "server host", id: "ServerHost", group: "sysSettings", key: "serverHost", def: "http://127.0.0.1" },
            { tag: "gauge range", id: "GaugeCurrentRangeIndex", group: "pointerGauge", key: "currentRangeIndex", def: 4 },
            { tag: "wave range", id: "WaveCurrentRangeIndex", group: "powerWaveAnalysis", key: "currentRangeIndex", def: 3 },
            { tag: "panel collapsed", id: "WaveControlPanelCollapsed", group: "powerWaveAnalysis", key: "controlPanelCollapsed", def: true },
            { tag: "table visible", id: "MultimeterHistoryTableVisible", group: "multimeterGauge", key: "historyTableVisible", def: true },
            { tag: "geometry width", id: "GeometryWidth", group: "windowGeometry", key: "width", def: -1 },
        ]
    }
    function test_entries(data) {
        var entry = SettingsKeys[data.id]
        verify(entry !== undefined, data.id)
        compare(entry.group, data.group)
        compare(entry.key, data.key)
        compare(entry.defaultValue, data.def)
        compare(typeof entry.defaultValue, typeof data.def)
    }

    function test_typed_read_and_write() {
        var settings = GenToolbox.genSettings
        var range = SettingsKeys.WaveCurrentRangeIndex
        settings.writeKey(range, 2)
        var back = settings.readKey(range)
        compare(back, 2)
        compare(typeof back, "number")
        compare(settings.iValue("currentRangeIndex", -1, "powerWaveAnalysis"), 2)

        // Stored as text in the ini file, handed back as a boolean.
        var collapsed = SettingsKeys.WaveControlPanelCollapsed
        settings.writeKey(collapsed, false)
        compare(settings.readKey(collapsed), false)
        compare(typeof settings.readKey(collapsed), "boolean")

        // Something that is not a number falls back to the default.
        settings.setValue("currentRangeIndex", "abc", "pointerGauge")
        compare(settings.readKey(SettingsKeys.GaugeCurrentRangeIndex), 0)
    }
}

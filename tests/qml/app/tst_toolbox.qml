import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0

TestCase {
    name: "Toolbox"

    function test_version() {
        compare(GenToolbox.version, expectedVersion)
        compare(applicationVersion, expectedVersion)
    }

    function test_tools_present() {
        verify(GenToolbox.genPalette !== null)
        verify(GenToolbox.screenTool !== null)
        verify(GenToolbox.genSettings !== null)
        verify(GenToolbox.toolsManager !== null)
        verify(GenToolbox.hidLink !== null)
        verify(GenToolbox.systemManager !== null)
    }

    function test_hex_data() {
        return [
            { tag: "empty", bytes: [], hex: "" },
            { tag: "zero", bytes: [0], hex: "00" },
            { tag: "two", bytes: [0x0a, 0xff], hex: "0A FF" },
            { tag: "three", bytes: [0x0a, 0x1b, 0xff], hex: "0A 1B FF" },
        ]
    }
    function test_hex(data) {
        var buf = new ArrayBuffer(data.bytes.length)
        var view = new Uint8Array(buf)
        for (var i = 0; i < data.bytes.length; ++i)
            view[i] = data.bytes[i]
        compare(GenToolbox.byteArrayToHexString(buf), data.hex)
    }

    function test_tool_types_are_reference_only_data() {
        return [
            { tag: "HidLink", module: "GenTool.HidLink", type: "HidLink" },
            { tag: "SystemManager", module: "GenTool.SystemManager", type: "SystemManager" },
            { tag: "GenSettings", module: "GenTool.GenSettings", type: "GenSettings" },
            { tag: "GenPalette", module: "GenTool.GenPalette", type: "GenPalette" },
            { tag: "ScreenTools", module: "GenTool.ScreenTools", type: "ScreenTools" },
            { tag: "ToolsManager", module: "GenTool.ToolsManager", type: "ToolsManager" },
        ]
    }
    function test_tool_types_are_reference_only(data) {
        var failed = false
        var message = ""
        try {
            Qt.createQmlObject("import " + data.module + " 1.0\n" + data.type + " {}", testCase, "dyn")
        } catch (e) {
            failed = true
            message = e.qmlErrors ? e.qmlErrors[0].message : String(e)
        }
        verify(failed, "creating " + data.type + " must fail")
        verify(message.indexOf("Reference only") >= 0, message)
    }

    property Item testCase: Item {}

    function test_language_context_property() {
        verify(GenApp !== null)
        compare(GenApp.currentLanguage, 0)
    }
}

import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenTool.GenPalette 1.0

TestCase {
    name: "Palette"

    readonly property var palette: GenToolbox.genPalette

    function cleanup() {
        palette.globalTheme = GenPalette.Dark
        palette.colorGroupEnabled = true
    }

    function test_enum_keys() {
        compare(GenPalette.Light, 0)
        compare(GenPalette.Dark, 1)
        // cMaxTheme is a count for the native side; QML cannot reach
        // lower-case enum keys.
    }

    function test_start_up_colours() {
        compare(palette.globalTheme, GenPalette.Dark)
        verify(Qt.colorEqual(palette.window, "#1f1f1f"))
        compare(palette.windowColors, ["#ffffff", "#ffffff", "#1f1f1f", "#232323"])
        compare(palette.buttonColors, ["#4766bb", "#778899", "#000000", "#000000"])
        compare(palette.colors.length, 43)
    }

    Rectangle {
        id: bound
        color: palette.window
    }

    SignalSpy {
        id: spy
        target: palette
        signalName: "paletteChanged"
    }

    function test_bindings_follow_the_theme() {
        spy.clear()
        palette.globalTheme = GenPalette.Light
        compare(spy.count, 1)
        verify(Qt.colorEqual(bound.color, "#ffffff"))
        palette.globalTheme = GenPalette.Light
        compare(spy.count, 1)
        palette.globalTheme = GenPalette.Dark
        verify(Qt.colorEqual(bound.color, "#1f1f1f"))
    }
}

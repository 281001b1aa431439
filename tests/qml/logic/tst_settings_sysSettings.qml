import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/sysSettings/sysSettings.js" as Logic

// The rules of the system settings page, without building the page.
TestCase {
    name: "SysSettingsLogic"

    function test_left_panel_data() {
        return [
            { tag: "both large", w: 96 * 8, h: 58 * 8, expect: true },
            { tag: "just too narrow", w: 96 * 8 - 1, h: 700, expect: false },
            { tag: "just too low", w: 1180, h: 58 * 8 - 1, expect: false },
        ]
    }
    function test_left_panel(data) {
        compare(Logic.showLeftPanel(data.w, data.h, 8), data.expect)
    }

    // Each row types its keys one after the other from an empty buffer.
    function test_key_sequence_data() {
        return [
            { tag: "lower case", keys: ["q", "z", "v"], toggles: 1, buffer: "" },
            { tag: "upper case", keys: ["Q", "Z", "V"], toggles: 1, buffer: "" },
            { tag: "stray letter before", keys: ["a", "q", "z", "v"], toggles: 1, buffer: "" },
            { tag: "stray letter inside", keys: ["q", "a", "z", "v"], toggles: 0, buffer: "azv" },
            { tag: "no text keys ignored", keys: ["q", "", "z", "", "v"], toggles: 1, buffer: "" },
            { tag: "several characters ignored", keys: ["q", "zv", "z", "v"], toggles: 1, buffer: "" },
            { tag: "undefined ignored", keys: ["q", undefined, "z", "v"], toggles: 1, buffer: "" },
            { tag: "twice", keys: ["q", "z", "v", "q", "z", "v"], toggles: 2, buffer: "" },
            { tag: "buffer keeps three", keys: ["a", "b", "c", "d"], toggles: 0, buffer: "bcd" },
        ]
    }
    function test_key_sequence(data) {
        var buffer = ""
        var toggles = 0
        for (var i = 0; i < data.keys.length; ++i) {
            var r = Logic.nextKeyBuffer(buffer, data.keys[i])
            buffer = r.buffer
            if (r.toggle)
                ++toggles
        }
        compare(toggles, data.toggles)
        compare(buffer, data.buffer)
    }

    function test_after_progress_data() {
        return [
            { tag: "100 completes", state: Logic.stateRunning, value: 100, fel: true, expState: Logic.stateComplete, expColor: Logic.colorOk },
            { tag: "100 without FEL completes", state: Logic.stateRunning, value: 100, fel: false, expState: Logic.stateComplete, expColor: Logic.colorOk },
            { tag: "below keeps state", state: Logic.stateRunning, value: 40, fel: true, expState: Logic.stateRunning, expColor: Logic.colorText },
            { tag: "below without FEL is yellow", state: Logic.stateFailed, value: 40, fel: false, expState: Logic.stateFailed, expColor: Logic.colorYellow },
        ]
    }
    function test_after_progress(data) {
        var r = Logic.afterProgress(data.state, data.value, data.fel)
        compare(r.state, data.expState)
        compare(r.color, data.expColor)
    }

    function test_fel_lost_data() {
        return [
            { tag: "mid-way", fel: false, bar: 40, expect: true },
            { tag: "nothing ran", fel: false, bar: 0, expect: false },
            { tag: "finished", fel: false, bar: 100, expect: false },
            { tag: "FEL came", fel: true, bar: 40, expect: false },
        ]
    }
    function test_fel_lost(data) {
        compare(Logic.felLostFails(data.fel, data.bar), data.expect)
    }

    function test_usb_change_data() {
        return [
            { tag: "disconnect after completion", usb: false, bar: 100, state: Logic.stateComplete, expect: true },
            { tag: "disconnect, complete label only", usb: false, bar: 70, state: Logic.stateComplete, expect: true },
            { tag: "disconnect mid-flash keeps", usb: false, bar: 40, state: Logic.stateRunning, expect: false },
            { tag: "disconnect after failure keeps", usb: false, bar: 40, state: Logic.stateFailed, expect: false },
            { tag: "disconnect idle keeps", usb: false, bar: 0, state: Logic.stateNone, expect: false },
            { tag: "connect idle", usb: true, bar: 0, state: Logic.stateNone, expect: true },
            { tag: "connect after completion", usb: true, bar: 100, state: Logic.stateComplete, expect: true },
            { tag: "connect after failure", usb: true, bar: 40, state: Logic.stateFailed, expect: true },
            { tag: "connect mid-flash keeps", usb: true, bar: 40, state: Logic.stateRunning, expect: false },
        ]
    }
    function test_usb_change(data) {
        compare(Logic.usbChangeResets(data.usb, data.bar, data.state), data.expect)
    }

    function test_texts_data() {
        return [
            { tag: "percent", got: Logic.percentText(40), expect: "40%" },
            { tag: "opacity rounds", got: Logic.opacityPercentText(0.925), expect: "93%" },
            { tag: "opacity zero", got: Logic.opacityPercentText(0), expect: "0%" },
            { tag: "dashes for empty", got: Logic.orDashes(""), expect: "--" },
            { tag: "dashes for undefined", got: Logic.orDashes(undefined), expect: "--" },
            { tag: "value kept", got: Logic.orDashes("V2.3"), expect: "V2.3" },
        ]
    }
    function test_texts(data) {
        compare(data.got, data.expect)
    }

    function test_export_status_colour() {
        verify(Logic.exportStatusIsAccent("Saved to: /home/u/Desktop/Ampliq_logs.zip"))
        verify(!Logic.exportStatusIsAccent("Log export failed."))
        verify(!Logic.exportStatusIsAccent(""))
    }

    function test_host_problem_data() {
        var label63 = new Array(64).join("a")
        return [
            { tag: "empty takes the built-in host", text: "", expect: "" },
            { tag: "bare address", text: "127.0.0.1", expect: "" },
            { tag: "http and slashes", text: "  http://127.0.0.1// ", expect: "" },
            { tag: "https name", text: "HTTPS://updates.example-1.local", expect: "" },
            { tag: "bracketed IPv6", text: "http://[::1]", expect: "" },
            { tag: "63-character label", text: label63 + ".local", expect: "" },
            { tag: "64-character label", text: label63 + "a.local", expect: Logic.hostForm },
            { tag: "blank inside", text: "http://my host .local", expect: Logic.hostBlank },
            { tag: "tab inside", text: "my\thost", expect: Logic.hostBlank },
            { tag: "254 characters", text: new Array(64).join("a") + "." + new Array(64).join("b") + "." + new Array(64).join("c") + "." + new Array(63).join("d") + ".ee", expect: Logic.hostTooLong },
            { tag: "port", text: "http://127.0.0.1:8000", expect: Logic.hostPort },
            { tag: "trailing colon", text: "localhost:", expect: Logic.hostPort },
            { tag: "path", text: "http://127.0.0.1/api", expect: Logic.hostForm },
            { tag: "scheme only", text: "http://", expect: Logic.hostForm },
            { tag: "other scheme", text: "ftp://127.0.0.1", expect: Logic.hostForm },
            { tag: "leading hyphen", text: "-host.local", expect: Logic.hostForm },
            { tag: "empty label", text: "a..b", expect: Logic.hostForm },
            { tag: "underscore", text: "my_host", expect: Logic.hostForm },
            { tag: "brackets without colon", text: "[1.2.3.4]", expect: Logic.hostForm },
        ]
    }
    function test_host_problem(data) {
        compare(Logic.hostProblem(data.text), data.expect)
    }

    function test_port_problem_data() {
        return [
            { tag: "1", text: "1", expect: "" },
            { tag: "65535", text: "65535", expect: "" },
            { tag: "blanks around", text: " 8000 ", expect: "" },
            { tag: "0", text: "0", expect: Logic.portRange },
            { tag: "65536", text: "65536", expect: Logic.portRange },
            { tag: "many digits", text: "99999999999999999999", expect: Logic.portRange },
            { tag: "empty", text: "", expect: Logic.portEmpty },
            { tag: "blank", text: "  ", expect: Logic.portEmpty },
            { tag: "letters around digits", text: "abc12x", expect: Logic.portNotNumber },
            { tag: "minus", text: "-1", expect: Logic.portNotNumber },
            { tag: "fraction", text: "80.5", expect: Logic.portNotNumber },
            { tag: "exponent", text: "8e3", expect: Logic.portNotNumber },
        ]
    }
    function test_port_problem(data) {
        compare(Logic.portProblem(data.text), data.expect)
    }

    function test_port_number() {
        compare(Logic.portNumber("8123"), 8123)
        compare(Logic.portNumber(" 8123 "), 8123)
    }
}

import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/ui/windowPlacement.js" as Placement

// Where a restored window goes, without opening one. Screens are available
// areas; the title bar is the frame's top strip (margin 8, height 48).
TestCase {
    name: "WindowPlacement"

    function place(x, y, width, screens) {
        var bar = Placement.titleBarRect(x, y, width, 8, 48)
        var shift = Placement.reachableShift(bar, screens)
        return [x + shift.dx, y + shift.dy]
    }

    readonly property var hd: [{ x: 0, y: 0, width: 1920, height: 1080 }]
    readonly property var small: [{ x: 0, y: 0, width: 1280, height: 720 }]
    // A 1920 x 1080 screen with a 1280 x 1024 one to its right, lower down.
    readonly property var pair: [{ x: 0, y: 0, width: 1920, height: 1080 }, { x: 1920, y: 200, width: 1280, height: 1024 }]
    // A panel of 32 px at the top of the screen.
    readonly property var panel: [{ x: 0, y: 32, width: 1280, height: 688 }]

    function test_place_data() {
        return [
            { tag: "fits: unchanged", at: [100, 50, 1000], screens: hd, expect: [100, 50] },
            { tag: "only the bottom outside: unchanged", at: [100, 800, 1000], screens: hd, expect: [100, 800] },
            { tag: "the frame margin may leave the screen", at: [-8, -8, 1000], screens: hd, expect: [-8, -8] },
            { tag: "saved on a larger screen: buttons brought in", at: [600, 400, 1229], screens: small, expect: [59, 400] },
            { tag: "right of the screen", at: [1900, 300, 900], screens: hd, expect: [1028, 300] },
            { tag: "far to the left", at: [-3000, 300, 900], screens: hd, expect: [-8, 300] },
            { tag: "above the screen", at: [100, -200, 900], screens: hd, expect: [100, -8] },
            { tag: "below the screen", at: [100, 2000, 900], screens: hd, expect: [100, 1024] },
            { tag: "under a top panel", at: [100, 0, 900], screens: panel, expect: [100, 24] },
            { tag: "off both axes", at: [1500, 1100, 900], screens: hd, expect: [1028, 1024] },
            { tag: "on the second screen: unchanged", at: [2000, 300, 900], screens: pair, expect: [2000, 300] },
            { tag: "across both screens: nearest one", at: [1500, 300, 900], screens: pair, expect: [1912, 300] },
            { tag: "above the second screen: nearest one", at: [2100, 100, 900], screens: pair, expect: [2100, 192] },
            { tag: "wider than the screen: buttons kept", at: [0, 100, 1500], screens: small, expect: [-212, 100] },
            { tag: "no screens known: unchanged", at: [5000, 5000, 900], screens: [], expect: [5000, 5000] },
        ]
    }
    function test_place(data) {
        compare(place(data.at[0], data.at[1], data.at[2], data.screens), data.expect)
    }

    function test_title_bar_rect() {
        compare(Placement.titleBarRect(600, 400, 1229, 8, 48), { x: 608, y: 408, width: 1213, height: 48 })
    }
}

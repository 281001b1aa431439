import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/ui/windowPlacement.js" as Placement

// Where a restored window goes, without opening one. Screens are available
// areas; the title bar is the frame's top strip (margin 8, height 48).
TestCase {
    name: "WindowPlacement"

    // The window at x, y, width, height fitted with a minimum of 720 x 496.
    function fit(g, screens) {
        var f = Placement.fitInto({ x: g[0], y: g[1], width: g[2], height: g[3] }, screens, 720, 496, 8, 48)
        return [f.x, f.y, f.width, f.height]
    }

    readonly property var hd: [{ x: 0, y: 0, width: 1920, height: 1080 }]
    readonly property var small: [{ x: 0, y: 0, width: 1280, height: 720 }]
    // A 1920 x 1080 screen with a 1280 x 1024 one to its right, lower down.
    readonly property var pair: [{ x: 0, y: 0, width: 1920, height: 1080 }, { x: 1920, y: 200, width: 1280, height: 1024 }]
    // Smaller than the minimum size.
    readonly property var tiny: [{ x: 0, y: 0, width: 640, height: 480 }]
    // A panel of 32 px at the top of the screen.
    readonly property var panel: [{ x: 0, y: 32, width: 1280, height: 688 }]

    // Saved geometries against screens: moved in first, then shrunk, never
    // below the minimum; every result inside the chosen available area.
    function test_fit_data() {
        return [
            { tag: "fits: unchanged", at: [100, 50, 1000, 700], screens: hd, expect: [100, 50, 1000, 700] },
            { tag: "bottom outside: moved up", at: [100, 800, 1000, 700], screens: hd, expect: [100, 380, 1000, 700] },
            { tag: "frame past the top left: moved in", at: [-8, -8, 1000, 700], screens: hd, expect: [0, 0, 1000, 700] },
            { tag: "saved on a larger screen, size already limited", at: [600, 400, 1229, 662], screens: small, expect: [51, 58, 1229, 662] },
            { tag: "larger than the screen: shrunk", at: [600, 400, 1790, 993], screens: small, expect: [0, 0, 1280, 720] },
            { tag: "right of the screen", at: [1900, 300, 900, 600], screens: hd, expect: [1020, 300, 900, 600] },
            { tag: "far to the left", at: [-3000, 300, 900, 600], screens: hd, expect: [0, 300, 900, 600] },
            { tag: "above the screen", at: [100, -200, 900, 600], screens: hd, expect: [100, 0, 900, 600] },
            { tag: "below the screen", at: [100, 2000, 900, 600], screens: hd, expect: [100, 480, 900, 600] },
            { tag: "under a top panel", at: [100, 0, 900, 600], screens: panel, expect: [100, 32, 900, 600] },
            { tag: "taller than the panel's room: shrunk", at: [100, 0, 900, 700], screens: panel, expect: [100, 32, 900, 688] },
            { tag: "off both axes", at: [1500, 1100, 900, 600], screens: hd, expect: [1020, 480, 900, 600] },
            { tag: "on the second screen: unchanged", at: [2000, 300, 900, 600], screens: pair, expect: [2000, 300, 900, 600] },
            { tag: "mostly on the first screen", at: [1400, 300, 900, 600], screens: pair, expect: [1020, 300, 900, 600] },
            { tag: "mostly on the second screen", at: [1800, 300, 900, 600], screens: pair, expect: [1920, 300, 900, 600] },
            { tag: "above the second screen, on none", at: [2100, -900, 900, 600], screens: pair, expect: [2100, 200, 900, 600] },
            { tag: "second screen too small: shrunk to it", at: [2000, 250, 1600, 1100], screens: pair, expect: [1920, 200, 1280, 1024] },
            { tag: "minimum wider than the screen: buttons kept", at: [0, 100, 1500, 500], screens: tiny, expect: [-80, 0, 720, 496] },
            { tag: "no screens known: unchanged", at: [5000, 5000, 900, 600], screens: [], expect: [5000, 5000, 900, 600] },
        ]
    }
    function test_fit(data) {
        var f = fit(data.at, data.screens)
        compare(f, data.expect)
        // Inside the area, unless the minimum size forbids it.
        if (data.screens.length > 0 && data.screens !== tiny) {
            var inside = false
            for (var i = 0; i < data.screens.length; ++i) {
                var s = data.screens[i]
                inside = inside || (f[0] >= s.x && f[1] >= s.y && f[0] + f[2] <= s.x + s.width && f[1] + f[3] <= s.y + s.height)
            }
            verify(inside, "inside an available area: " + f)
        }
        verify(f[2] >= 720 && f[3] >= 496, "never below the minimum")
    }

    function test_title_bar_rect() {
        compare(Placement.titleBarRect(600, 400, 1229, 8, 48), { x: 608, y: 408, width: 1213, height: 48 })
    }
}

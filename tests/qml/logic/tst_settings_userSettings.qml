import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/userSettings/userSettings.js" as Logic

// Geometry rules of the user settings page, without building the page.
TestCase {
    name: "UserSettingsLogic"

    function test_compact_data() {
        return [
            { tag: "wide", w: 82 * 8, expect: false },
            { tag: "one pixel narrower", w: 82 * 8 - 1, expect: true },
        ]
    }
    function test_compact(data) {
        compare(Logic.compactLayout(data.w, 8), data.expect)
    }

    function test_card_size_data() {
        return [
            { tag: "wide capped", flickW: 1500, flickH: 900, compact: false, w: 1120, h: 620 },
            { tag: "fits", flickW: 900, flickH: 560, compact: false, w: 900, h: 560 },
            { tag: "low, wide minimum", flickW: 900, flickH: 300, compact: false, w: 900, h: 400 },
            { tag: "low, compact minimum", flickW: 600, flickH: 300, compact: true, w: 600, h: 464 },
        ]
    }
    function test_card_size(data) {
        compare(Logic.cardWidth(data.flickW), data.w)
        compare(Logic.cardHeight(data.compact, data.flickH, 8), data.h)
    }

    function test_card_place_data() {
        return [
            { tag: "centred", flickH: 700, cardH: 620, margin: 16, content: 700, y: 40 },
            { tag: "taller than the view scrolls", flickH: 400, cardH: 464, margin: 16, content: 496, y: 16 },
            { tag: "exact fit keeps the margin", flickH: 528, cardH: 528, margin: 16, content: 560, y: 16 },
        ]
    }
    function test_card_place(data) {
        var content = Logic.contentHeight(data.flickH, data.cardH, data.margin)
        compare(content, data.content)
        compare(Logic.cardY(content, data.cardH, data.margin), data.y)
    }

    function test_page_opacity() {
        compare(Logic.pageOpacity(null), 1)
        compare(Logic.pageOpacity({}), 1)
        compare(Logic.pageOpacity({ windowBackgroundOpacity: 0.4 }), 0.4)
        compare(Logic.pageOpacity({ windowBackgroundOpacity: 1.7 }), 1)
    }
}

import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/settingsScale.js" as Scale

// Scaling and fill rules shared by the two settings pages.
TestCase {
    name: "SettingsScale"

    function test_content_scale_data() {
        return [
            { tag: "design size", w: 1180, h: 680, expect: 1 },
            { tag: "larger", w: 2000, h: 1400, expect: 1 },
            { tag: "narrow", w: 1003, h: 680, expect: 0.85 },
            { tag: "low", w: 1180, h: 578, expect: 0.85 },
            { tag: "never below 0.82", w: 400, h: 300, expect: 0.82 },
        ]
    }
    function test_content_scale(data) {
        fuzzyCompare(Scale.contentScale(data.w, data.h), data.expect, 1e-9)
    }

    function test_scaled_point_data() {
        return [
            { tag: "full", size: 20, scale: 1, expect: 20 },
            { tag: "scaled", size: 20, scale: 0.82, expect: 16.4 },
            { tag: "at least 10", size: 11, scale: 0.82, expect: 10 },
        ]
    }
    function test_scaled_point(data) {
        fuzzyCompare(Scale.scaledPoint(data.size, data.scale), data.expect, 1e-9)
    }
}

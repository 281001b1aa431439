import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import "qrc:/qml/toolsUI/common"
import GenToolbox 1.0
import "qrc:/qml/toolsUI/pointerGauge/gauge.js" as Gauge

// The pointer gauge page against the real link, fed by a scripted simulated
// instrument: every value the page shows went through a measurement packet.
ShownTestCase {
    id: testCase
    name: "PointerGaugePage"
    width: 1100
    height: 720
    visible: true

    readonly property var link: GenToolbox.hidLink
    readonly property var settings: GenToolbox.genSettings
    property var page: null
    readonly property string devicePath: "sim://qml-gauge/0"

    // The demo instrument gives way to a scripted one that sends only what
    // the test queues. Closing first joins the link's reader, so no read
    // error of the old handle can arrive later and close the new one; the
    // first report is queued before the open because the link watches for it.
    function useScriptedInstrument() {
        link.closeDevice()
        SimScenario.reset()
        SimScenario.addInterface(devicePath)
        verify(SimScenario.queueMeasurement(devicePath, {}))
        verify(link.openDevice(), "scripted instrument did not open")
        tryCompare(link, "connected", true)
    }
    function restoreDemo() {
        link.closeDevice()
        SimScenario.reset()
        SimScenario.addDemoInstrument(SimScenario.demoPath())
        link.openDevice()
    }

    Item { id: host; anchors.fill: parent }

    SignalSpy { id: measurementSpy; target: GenToolbox.hidLink; signalName: "measurementChanged" }

    // Sends one measurement and waits until the link has handled it.
    function send(values) {
        var before = measurementSpy.count
        verify(SimScenario.queueMeasurement(devicePath, values))
        tryVerify(function () { return measurementSpy.count > before }, 3000, "measurement not delivered")
    }

    function openPage(parentItem) {
        var component = Qt.createComponent("qrc:/qml/toolsUI/PointerGauge.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(parentItem || host)
        verify(page !== null)
        waitForRendering(page)
        return page
    }

    function child(name) {
        var item = findChild(page, name)
        verify(item !== null, name)
        return item
    }

    // What the page hands its dial: needle, glow and full scale.
    function dial() { return child("gaugeCanvas") }

    // The option of the range bar that shows itself selected.
    function selectedRange() {
        var found = -1
        for (var i = 0; i < 5; ++i) {
            if (child("rangeButton" + i).selected) {
                verify(found < 0, "two range buttons selected")
                found = i
            }
        }
        return found
    }

    // The needle and glow at rest on `current` after their animations.
    // compare() takes numbers within 1e-5 as equal, which an out-cubic
    // animation reaches several milliseconds before its end: the animations
    // must also have stopped, or their last step lands after this returns.
    function settleOn(current) {
        tryCompare(dial(), "currentValue", current, 10000)
        tryCompare(dial(), "glowValue", current, 10000)
        tryCompare(page, "needleMoving", false, 10000)
        tryCompare(page, "glowMoving", false, 10000)
        waitForRendering(page)
    }

    function selectRangeByClick(index) {
        var button = child("rangeButton" + index)
        mouseClick(button)
        compare(selectedRange(), index)
    }

    function initTestCase() {
        useScriptedInstrument()
    }

    function init() {
        settings.setValue("currentRangeIndex", 4, "pointerGauge")
        if (!link.connected)
            useScriptedInstrument()
        send({ mainOutputCurrent: 0 })
    }

    function cleanup() {
        if (page) {
            page.destroy()
            page = null
        }
        GenApp.setLanguage(0)
        wait(0)
    }

    function cleanupTestCase() {
        restoreDemo()
    }

    function test_default_range_is_auto_and_stored_range_is_restored() {
        openPage()
        compare(selectedRange(), 4)
        compare(child("rangeButton4").selected, true)
        page.destroy()
        settings.setValue("currentRangeIndex", 2, "pointerGauge")
        openPage()
        compare(selectedRange(), 2)
        compare(dial().rangeMaxValue, 6)
    }

    function test_stored_range_is_clamped_data() {
        return [
            { tag: "9", stored: 9, expect: 4 },
            { tag: "-3", stored: -3, expect: 0 },
        ]
    }
    function test_stored_range_is_clamped(data) {
        settings.setValue("currentRangeIndex", data.stored, "pointerGauge")
        openPage()
        compare(selectedRange(), data.expect)
        compare(child("rangeButton" + data.expect).selected, true)
    }

    function test_range_buttons_select_and_store() {
        openPage()
        var expectMax = [0.3, 2.4, 6, 8]
        for (var i = 0; i < 5; ++i) {
            selectRangeByClick(i)
            compare(settings.iValue("currentRangeIndex", -1, "pointerGauge"), i)
            for (var j = 0; j < 5; ++j)
                compare(child("rangeButton" + j).selected, i === j, "button " + j)
            if (i < 4)
                compare(dial().rangeMaxValue, expectMax[i])
        }
        // The choice outlives the page.
        selectRangeByClick(1)
        page.destroy()
        openPage()
        compare(selectedRange(), 1)
    }

    function test_auto_range_follows_the_current_data() {
        return [
            { tag: "0.3 A", current: 0.3, max: 0.3 },
            { tag: "0.31 A", current: 0.31, max: 2.4 },
            { tag: "2.4 A", current: 2.4, max: 2.4 },
            { tag: "2.41 A", current: 2.41, max: 6 },
            { tag: "6.01 A", current: 6.01, max: 8 },
        ]
    }
    function test_auto_range_follows_the_current(data) {
        openPage()
        // The packet carries a float: 0.3 arrives as 0.30000001192..., which
        // must still count as the 300 mA step.
        send({ mainOutputCurrent: data.current })
        compare(dial().rangeMaxValue, data.max)
    }

    function test_milliamp_read_out_and_scale() {
        openPage()
        selectRangeByClick(0)
        send({ mainOutputCurrent: 0.125 })
        settleOn(0.125)
        compare(page.gaugeDisplayValue(), "125.0")
        compare(page.gaugeDisplayUnit(), "mA")
        compare(page.scaleLabelForRatio(1), "300")
        selectRangeByClick(1)
        compare(page.gaugeDisplayValue(), "0.125")
        compare(page.gaugeDisplayUnit(), "A")
        compare(page.scaleLabelForRatio(0.5), "1.20")
    }

    // The needle belongs to the dial drawing, beneath the metrics bar: where
    // a card lies, no needle red shows through it, wherever the needle points
    // (its foot and the hub sit on the card row in a small window).
    function test_metric_cards_cover_the_needle_data() {
        return [
            { tag: "0", current: 0 }, { tag: "0.6 A", current: 0.6 }, { tag: "1.2 A", current: 1.2 },
            { tag: "1.8 A", current: 1.8 }, { tag: "2.4 A", current: 2.4 },
        ]
    }
    function test_metric_cards_cover_the_needle(data) {
        openPage()
        selectRangeByClick(1)
        send({ mainOutputCurrent: data.current })
        settleOn(data.current)
        var image = grabImage(page)
        // The current card's own text is red: the other three are looked at.
        var cards = [child("metricCard0"), child("metricCard2"), child("metricCard3")]
        for (var c = 0; c < cards.length; ++c) {
            var origin = cards[c].mapToItem(page, 0, 0)
            var red = 0
            for (var y = Math.ceil(origin.y) + 1; y < origin.y + cards[c].height - 1; ++y)
                for (var x = Math.ceil(origin.x) + 1; x < origin.x + cards[c].width - 1; ++x) {
                    var p = image.pixel(x, y)
                    if (p.r > 0.75 && p.g < 0.3 && p.b < 0.35)
                        ++red
                }
            compare(red, 0, cards[c].objectName + " shows the needle")
        }
    }

    // Above full scale the read-out turns to the warning colour and the range
    // that would hold the reading is marked; the range itself stays.
    function test_over_range_warns_and_hints_without_switching() {
        openPage()
        selectRangeByClick(0)
        var value = findChild(dial(), "dialReadoutValue")
        var unitText = findChild(dial(), "dialReadoutUnit")
        send({ mainOutputCurrent: 0.25 })
        settleOn(0.25)
        verify(!Qt.colorEqual(value.color, Theme.warning), "in range: the usual colour")
        for (var i = 0; i < 5; ++i)
            verify(!child("rangeButton" + i).hinted, "no hint in range " + i)

        send({ mainOutputCurrent: 2.0006 })
        tryVerify(function () { return Qt.colorEqual(value.color, Theme.warning) }, 3000, "read-out warns")
        verify(Qt.colorEqual(unitText.color, Theme.warning))
        compare(value.text, "2000.6")
        verify(child("rangeButton1").hinted, "2.4 A suggested")
        compare(child("rangeButton1").background.border.color, Theme.warning)
        for (i = 0; i < 5; ++i) {
            if (i !== 1)
                verify(!child("rangeButton" + i).hinted, "only one hint: " + i)
        }
        compare(selectedRange(), 0, "the range is not changed for the user")
        compare(settings.iValue("currentRangeIndex", -1, "pointerGauge"), 0)

        // Taking the hint: the warning goes.
        selectRangeByClick(1)
        tryVerify(function () { return !Qt.colorEqual(value.color, Theme.warning) }, 10000)
        verify(!child("rangeButton1").hinted)
    }

    function test_metric_cards_show_the_measurement() {
        openPage()
        send({ mainInputVoltage: 5.125, mainOutputCurrent: 1.5, mainTimeSec: 3725, mainMah: 12.5 })
        compare(findChild(child("metricCard0"), "metricValue").text, "5.125 V")
        compare(findChild(child("metricCard1"), "metricValue").text, "1.500 A")
        compare(findChild(child("metricCard2"), "metricValue").text, "01:02:05")
        compare(findChild(child("metricCard3"), "metricValue").text, "12.500 mAh")
    }

    function test_values_that_are_not_numbers() {
        openPage()
        send({ mainOutputCurrent: 1.5 })
        settleOn(1.5)
        send({ mainInputVoltage: NaN, mainOutputCurrent: NaN, mainTimeSec: NaN, mainMah: NaN })
        compare(findChild(child("metricCard0"), "metricValue").text, "--")
        compare(findChild(child("metricCard1"), "metricValue").text, "--")
        compare(findChild(child("metricCard2"), "metricValue").text, "00:00:00")
        compare(findChild(child("metricCard3"), "metricValue").text, "--")
        // A damaged current leaves the needle where it was.
        compare(dial().currentValue, 1.5)
        compare(page.gaugeDisplayValue(), "1.500")
    }

    function test_badge_follows_the_connection_in_both_languages() {
        openPage()
        var text = child("statusText")
        compare(text.text, "已连接")
        compare(text.font.bold, true)
        verify(Qt.colorEqual(child("statusDot").color, "#7DE78E"))
        // The application re-translates its own engine; this test's engine
        // sees the new catalogue in pages created after the switch, as the
        // window creates a page each time it is selected.
        page.destroy()
        GenApp.setLanguage(1)
        openPage()
        text = child("statusText")
        compare(text.text, "Connected")
        compare(child("rangeLabel").text, "Range")
        compare(findChild(child("metricCard3"), "metricTitle").text, "Capacity")
        verify(SimScenario.unplug(devicePath))
        tryCompare(link, "connected", false)
        tryCompare(text, "text", "Not Connected")
        compare(text.font.bold, false)
        verify(Qt.colorEqual(child("statusDot").color, "#6D747D"))
        page.destroy()
        GenApp.setLanguage(0)
        openPage()
        text = child("statusText")
        compare(text.text, "未连接")
        compare(child("rangeLabel").text, "量程档")
        compare(findChild(child("metricCard3"), "metricTitle").text, "容量")
        // With no device the values read 0: needle at rest.
        tryCompare(dial(), "currentValue", 0, 10000)
        useScriptedInstrument()
        tryCompare(text, "text", "已连接")
    }

    function test_glow_rise_within_the_hold_cancels_the_fall() {
        openPage()
        send({ mainOutputCurrent: 1 })
        settleOn(1)
        var lowest = 1
        var watch = function () { lowest = Math.min(lowest, dial().glowValue) }
        dial().glowValueChanged.connect(watch)
        // Drop and rise back to back: the rise arrives well inside 190 ms.
        verify(SimScenario.queueMeasurement(devicePath, { mainOutputCurrent: 0 }))
        verify(SimScenario.queueMeasurement(devicePath, { mainOutputCurrent: 0.5 }))
        tryCompare(dial(), "currentValue", 0.5, 10000)
        var timer = findChild(page, "glowFallbackTimer")
        verify(timer !== null)
        compare(timer.running, false)
        tryCompare(dial(), "glowValue", 0.5, 10000)
        dial().glowValueChanged.disconnect(watch)
        // It followed the rise at once and never went towards zero.
        verify(lowest >= 0.5, "glow fell to " + lowest)
    }

    // The hold and the fall on a clock the test sets: the page's clock is
    // stopped right at the drop and moved by hand.
    function test_glow_after_a_drop_on_a_set_clock_data() {
        return [
            { tag: "inside the hold", ms: 100, expect: 2 },
            { tag: "end of the hold", ms: 190, expect: 2 },
            { tag: "a tenth into the fall", ms: 288, expect: 1.3122 },
            { tag: "half way through the fall", ms: 680, expect: 0.125 },
            { tag: "fall over", ms: 1170, expect: 0 },
        ]
    }
    function test_glow_after_a_drop_on_a_set_clock(data) {
        openPage()
        send({ mainOutputCurrent: 2 })
        settleOn(2)
        var timer = child("glowFallbackTimer")
        // The clock counts milliseconds from the drop, one to one.
        compare(timer.from, 0)
        compare(timer.to, timer.duration)
        compare(timer.easing.type, Easing.Linear)
        verify(timer.duration >= 1170, "the clock stops at " + timer.duration + " ms")
        page.updateGlowCurrent(0)
        timer.pause()
        compare(timer.running, true)
        compare(dial().glowValue, 2)
        child("glowFall").elapsedMs = data.ms
        fuzzyCompare(dial().glowValue, data.expect, 1e-9)
        // A rise within the hold or the fall is followed from where the glow is.
        page.updateGlowCurrent(1)
        compare(timer.running, false)
        tryCompare(dial(), "glowValue", 1, 10000)
    }

    // A drop while the glow is still rising holds it where the rise got to.
    function test_drop_during_a_rise_holds_the_glow() {
        openPage()
        send({ mainOutputCurrent: 0.5 })
        settleOn(0.5)
        var timer = child("glowFallbackTimer")
        page.updateGlowCurrent(2)
        page.updateGlowCurrent(0)
        timer.pause()
        var held = dial().glowValue
        compare(child("glowFall").held, held)
        // Frames pass; neither the rise nor the fall moves the glow now.
        wait(100)
        compare(dial().glowValue, held)
        timer.resume()
        tryCompare(dial(), "glowValue", 0, 10000)
    }

    // The same in real time, by the order of events only: the drop, then the
    // glow sinking steadily to zero with the page's clock past the hold.
    function test_glow_falls_after_a_held_drop() {
        openPage()
        send({ mainOutputCurrent: 1 })
        settleOn(1)
        var timer = child("glowFallbackTimer")
        var fall = child("glowFall")
        var events = []
        var onDrop = function () {
            if (fall.running)
                events.push({ what: "drop" })
        }
        var onGlow = function () {
            events.push({ what: "glow", value: dial().glowValue, clock: fall.elapsedMs, running: timer.running })
        }
        fall.runningChanged.connect(onDrop)
        dial().glowValueChanged.connect(onGlow)
        send({ mainOutputCurrent: 0 })
        compare(fall.target, 0)
        tryCompare(dial(), "glowValue", 0, 10000)
        tryCompare(timer, "running", false, 10000)
        fall.runningChanged.disconnect(onDrop)
        dial().glowValueChanged.disconnect(onGlow)

        compare(events[0].what, "drop")
        verify(events.length > 1, "the glow never moved")
        var last = 1
        for (var i = 1; i < events.length; ++i) {
            var e = events[i]
            compare(e.what, "glow")
            verify(e.running, "the glow moved with the clock stopped, to " + e.value)
            verify(e.clock > 190, "the glow moved at " + e.clock + " ms, inside the hold")
            verify(e.value < last, "the glow rose again, to " + e.value)
            last = e.value
        }
        compare(last, 0)
        // A small current is not zero: it is followed at once.
        send({ mainOutputCurrent: 0.25 })
        compare(timer.running, false)
        tryCompare(dial(), "glowValue", 0.25, 10000)
    }

    function test_static_layers_are_not_repainted_by_measurements() {
        openPage()
        var dial = child("gaugeCanvas")
        var base = findChild(dial, "dialBaseLayer")
        var scale = findChild(dial, "dialScaleLayer")
        var hub = findChild(dial, "dialHubLayer")
        var glow = findChild(dial, "dialGlowLayer")
        var backdrop = child("pageBackdrop")
        selectRangeByClick(3)
        waitForRendering(page)
        var baseCount = base.paintCount
        var scaleCount = scale.paintCount
        var hubCount = hub.paintCount
        var glowCount = glow.paintCount
        var backdropCount = backdrop.renderCount
        for (var i = 1; i <= 5; ++i)
            send({ mainOutputCurrent: i })
        settleOn(5)
        // The read-out is text: it names the reading without painting.
        compare(child("dialReadoutValue").text, "5.000")
        compare(child("dialReadoutUnit").text, "A")
        verify(glow.paintCount > glowCount)
        compare(base.paintCount, baseCount)
        compare(scale.paintCount, scaleCount)
        compare(hub.paintCount, hubCount)
        compare(backdrop.renderCount, backdropCount)
        // A new full scale redraws the labels.
        selectRangeByClick(2)
        tryVerify(function () { return scale.paintCount > scaleCount })
    }

    function ringCellItems(ring) {
        var items = []
        for (var i = 0; i < ring.cells.length; ++i) {
            var cell = findChild(ring, ring.objectName + "Cell" + i)
            verify(cell !== null, ring.objectName + " cell " + i)
            items.push(cell)
        }
        return items
    }

    // The scale and the glow are thin rings: drawn as the grid cells they
    // cross, they blend a fraction of the dial's pixels (the single-canvas
    // comparison checks that no ink is lost), and the glow draws only the
    // cells it reaches. A move of the glow's end repaints the cells about
    // its end, not the ones far behind it.
    function test_rings_are_drawn_and_repainted_by_cells() {
        openPage()
        selectRangeByClick(1)
        send({ mainOutputCurrent: 0.3 })
        settleOn(0.3)
        var dial = child("gaugeCanvas")
        var scale = findChild(dial, "dialScaleLayer")
        var glow = findChild(dial, "dialGlowLayer")
        var dialArea = dial.width * dial.height
        var area = function (items, onlyShown) {
            var sum = 0
            for (var i = 0; i < items.length; ++i) {
                if (!onlyShown || items[i].visible)
                    sum += items[i].width * items[i].height
            }
            return sum
        }
        var scaleCells = ringCellItems(scale)
        var glowCells = ringCellItems(glow)
        verify(area(scaleCells, false) < 0.45 * dialArea, "scale cells " + area(scaleCells, false) + " of " + dialArea)
        verify(area(glowCells, false) < 0.3 * dialArea, "glow cells " + area(glowCells, false) + " of " + dialArea)
        var lowShown = area(glowCells, true)
        verify(lowShown > 0, "no glow cell drawn")

        // Paints asked for before the move (cells shown by the range change,
        // the settle's last frames) may land a frame or two later on a busy
        // machine: count from a moment when two frames in a row paint nothing.
        var paints = function () { return glowCells.map(function (c) { return c.paintCount }).join(",") }
        var counts = null
        for (var quiet = 0, tries = 0; quiet < 2 && tries < 50; ++tries) {
            var before = paints()
            // A pending paint brings a frame at once; with none pending the
            // wait runs out, which is what a quiet frame looks like here.
            waitForRendering(page, 1500)
            quiet = paints() === before ? quiet + 1 : 0
        }
        verify(quiet === 2, "the glow's cells kept painting with nothing changing")
        counts = glowCells.map(function (c) { return c.paintCount })
        send({ mainOutputCurrent: 0.33 })
        settleOn(0.33)
        var repainted = 0
        var start = null
        for (var i = 0; i < glowCells.length; ++i) {
            if (glowCells[i].paintCount === counts[i])
                continue
            ++repainted
            // Every repainted cell lies near the end, which moved from
            // 0.3 A to 0.33 A on the 2.4 A scale.
            var c = glow.cells[i]
            verify(c.a1 >= Gauge.glowPieceStart(Gauge.angleFor(0.3 / 2.4)) - Gauge.glowReachAngle(dial.geometry),
                   "cell " + i + " far behind the end was repainted")
        }
        verify(repainted > 0, "the glow's end moved without a repaint")
        verify(repainted < glowCells.length / 2, repainted + " of " + glowCells.length + " cells repainted")

        send({ mainOutputCurrent: 2.2 })
        settleOn(2.2)
        verify(area(glowCells, true) > 2 * lowShown, "a longer glow draws more cells")
    }

    function test_dial_repaints_once_after_a_window_drag() {
        host.anchors.fill = undefined
        host.width = 1000
        host.height = 700
        openPage()
        var dial = child("gaugeCanvas")
        var base = findChild(dial, "dialBaseLayer")
        var scale = findChild(dial, "dialScaleLayer")
        waitForRendering(page)
        var baseCount = base.paintCount
        var scaleCount = scale.paintCount
        var paintedWidth = dial.width
        page.resizingWindow = true
        for (var i = 1; i <= 5; ++i) {
            host.width = 1000 + 20 * i
            waitForRendering(page)
        }
        // The layers kept their size and were stretched, not repainted.
        compare(base.paintCount, baseCount)
        compare(scale.paintCount, scaleCount)
        compare(base.width, paintedWidth)
        verify(dial.width > paintedWidth)
        page.resizingWindow = false
        // Each layer paints on its own turn of the event loop: wait for both,
        // then a frame more, in which neither may paint again.
        tryVerify(function () { return base.paintCount === baseCount + 1 })
        tryVerify(function () { return scale.paintCount >= scaleCount + 1 })
        compare(base.width, dial.width)
        waitForRendering(page)
        compare(base.paintCount, baseCount + 1)
        compare(scale.paintCount, scaleCount + 1)
        host.anchors.fill = testCase
    }

    // A change that moves the needle by less than a device pixel is set
    // without an animation (the needle and the glow stay where they are);
    // one of a pixel or more is animated. The read-out names the reading in
    // both cases. The glow reaches farther out than the needle, so half a
    // needle pixel is still under one pixel of glow.
    function test_needle_animates_only_a_visible_change_data() {
        return [
            { tag: "2.4 A, half a pixel", range: 1, pixels: 0.5, animates: false },
            { tag: "2.4 A, two pixels", range: 1, pixels: 2, animates: true },
            { tag: "300 mA, half a pixel", range: 0, pixels: 0.5, animates: false },
            { tag: "300 mA, two pixels", range: 0, pixels: 2, animates: true },
            { tag: "8 A, 0.8 pixel", range: 3, pixels: 0.8, animates: false },
            { tag: "8 A, 1.5 pixels", range: 3, pixels: 1.5, animates: true },
            { tag: "8 A, 1.5 pixels down", range: 3, pixels: -1.5, animates: true },
        ]
    }
    function test_needle_animates_only_a_visible_change(data) {
        openPage()
        selectRangeByClick(data.range)
        var max = [0.3, 2.4, 6, 8][data.range]
        var from = 0.4 * max
        send({ mainOutputCurrent: from })
        settleOn(link.mainOutputCurrent)
        tryCompare(page, "needleMoving", false)
        tryCompare(page, "glowMoving", false)
        var needleBefore = dial().currentValue
        var glowBefore = dial().glowValue
        // Arc length and chord differ by far less than a pixel's tenth here.
        var step = data.pixels / (dial().needleReach * 0.82 * Math.PI) * max
        var sawNeedle = false, sawGlow = false
        var onNeedle = function () { sawNeedle = sawNeedle || page.needleMoving }
        var onGlow = function () { sawGlow = sawGlow || page.glowMoving }
        page.needleMovingChanged.connect(onNeedle)
        page.glowMovingChanged.connect(onGlow)
        send({ mainOutputCurrent: from + step })
        var reading = link.mainOutputCurrent
        var expectText = max <= 0.3 ? (reading * 1000).toFixed(1) : reading.toFixed(3)
        compare(child("dialReadoutValue").text, expectText)
        if (data.animates) {
            tryCompare(dial(), "currentValue", reading, 10000)
            tryCompare(dial(), "glowValue", reading, 10000)
        } else {
            waitForRendering(page)
            compare(dial().currentValue, needleBefore)
            compare(dial().glowValue, glowBefore)
        }
        page.needleMovingChanged.disconnect(onNeedle)
        page.glowMovingChanged.disconnect(onGlow)
        compare(sawNeedle, data.animates)
        compare(sawGlow, data.animates)
    }

    // Sub-pixel changes add up: once they reach a pixel from where the needle
    // stands, it moves there.
    function test_small_changes_move_the_needle_once_they_add_up() {
        openPage()
        selectRangeByClick(1)
        send({ mainOutputCurrent: 1 })
        settleOn(link.mainOutputCurrent)
        var rest = dial().currentValue
        var pixel = 2.4 / (dial().needleReach * 0.82 * Math.PI)
        send({ mainOutputCurrent: 1 + 0.4 * pixel })
        send({ mainOutputCurrent: 1 + 0.8 * pixel })
        compare(dial().currentValue, rest)
        send({ mainOutputCurrent: 1 + 1.2 * pixel })
        tryCompare(dial(), "currentValue", link.mainOutputCurrent, 10000)
    }

    // A reading the tester repeats is skipped only where the needle and the
    // glow stand on it: a current the needle stopped short of (less than a
    // pixel on a coarse range) is reached when it comes again on a finer one.
    function test_a_repeated_reading_reaches_the_needle_on_a_finer_range() {
        openPage()
        selectRangeByClick(3)
        send({ mainOutputCurrent: 0.1 })
        settleOn(link.mainOutputCurrent)
        var rest = dial().currentValue
        var pixel8 = 8 / (dial().needleReach * 0.82 * Math.PI)
        send({ mainOutputCurrent: 0.1 + 0.5 * pixel8 })
        var reading = link.mainOutputCurrent
        waitForRendering(page)
        compare(dial().currentValue, rest)
        // Half a pixel of 8 A is some thirteen pixels of 300 mA.
        selectRangeByClick(0)
        send({ mainOutputCurrent: reading })
        tryCompare(dial(), "currentValue", reading, 10000)
        settleOn(reading)
        // Once there, the same reading again moves nothing.
        send({ mainOutputCurrent: reading })
        compare(page.needleMoving, false)
        compare(dial().currentValue, reading)
    }

    // A reading that changes nothing on screen asks for no frame.
    function test_an_unchanged_picture_asks_for_no_frame() {
        openPage()
        selectRangeByClick(1)
        send({ mainOutputCurrent: 0.96, mainInputVoltage: 5 })
        settleOn(link.mainOutputCurrent)
        tryCompare(page, "needleMoving", false)
        tryCompare(page, "glowMoving", false)
        // A frame asked for before (the settle's last animation step) may
        // still land on a busy machine: count from a moment when none came
        // for a while.
        var quiet = false
        for (var tries = 0; !quiet && tries < 20; ++tries)
            quiet = !waitForRendering(page, 1000)
        verify(quiet, "the page kept drawing with nothing changing")
        var frames = 0
        var onFrame = function () { frames += 1 }
        var win = page.Window.window
        win.frameSwapped.connect(onFrame)
        // 0.1 mA: a thirtieth of a pixel, and "0.960" either way.
        for (var i = 0; i < 5; ++i)
            send({ mainOutputCurrent: 0.9601 + (i % 2) * 0.0001, mainInputVoltage: 5 })
        wait(250)
        compare(frames, 0)
        // A visible change does draw, so the count above could have moved.
        send({ mainOutputCurrent: 1.2, mainInputVoltage: 5 })
        tryVerify(function () { return frames > 0 }, 10000)
        win.frameSwapped.disconnect(onFrame)
    }

    // The backdrop (page gradient, soft shapes, the panel and range bar
    // frames) is drawn again for a new size or opacity, and then shows the
    // same pixels as the items it was drawn from.
    function test_backdrop_follows_size_and_opacity_data() {
        return [
            { tag: "opacity", opacity: 0.6, width: 1000 },
            { tag: "size", opacity: 0.5, width: 1180 },
        ]
    }
    function test_backdrop_follows_size_and_opacity(data) {
        settings.setValue("currentRangeIndex", 3, "pointerGauge")
        var win = windowComponent.createObject(null)
        win.show()
        waitForRendering(win.contentItem)
        openPage(win.contentItem)
        var backdrop = child("pageBackdrop")
        var base = findChild(dial(), "dialBaseLayer")
        // By default only OpenGL gets the texture: the software scene graph
        // repaints what changed, and a texture would make it repaint the
        // whole window. The texture itself must follow on both.
        compare(findChild(backdrop, "staticTexture").visible, GraphicsInfo.api !== GraphicsInfo.Software)
        backdrop.flattened = true
        tryCompare(backdrop, "redrawPending", false)
        waitForRendering(page)
        var count = backdrop.renderCount
        var baseCount = base.paintCount
        send({ mainOutputCurrent: 2 })
        send({ mainOutputCurrent: 3 })
        settleOn(link.mainOutputCurrent)
        compare(backdrop.renderCount, count)
        win.windowBackgroundOpacity = data.opacity
        win.width = data.width
        tryVerify(function () { return backdrop.renderCount > count })
        tryCompare(backdrop, "redrawPending", false)
        if (data.opacity !== 0.5)
            tryVerify(function () { return base.paintCount > baseCount })
        waitForRendering(page)
        var flat = grabImage(page)
        backdrop.flattened = false
        waitForRendering(page)
        var layered = grabImage(page)
        var worst = 0
        for (var y = 1; y < page.height - 1; y += 4) {
            for (var x = 1; x < page.width - 1; x += 4) {
                worst = Math.max(worst, Math.abs(flat.red(x, y) - layered.red(x, y)),
                                 Math.abs(flat.green(x, y) - layered.green(x, y)),
                                 Math.abs(flat.blue(x, y) - layered.blue(x, y)))
            }
        }
        verify(worst <= 2, "flattened and layered pages differ by " + worst)
        page.destroy()
        page = null
        win.destroy()
    }

    // ---- The picture ----

    // Points are in the coordinates of the page's grab: grabImage crops the
    // window by an item's own x and y, so only the page (at the window's
    // origin) is grabbed and the dial's offset is added here.
    function dialPoint(dial, ratio, distance) {
        var g = dial.geometry
        var origin = dial.mapToItem(page, 0, 0)
        var a = 1.09 * Math.PI + 0.82 * Math.PI * ratio
        return { x: Math.round(origin.x + g.cx + distance * Math.cos(a)),
                 y: Math.round(origin.y + g.cy + distance * Math.sin(a)) }
    }
    // Where the near-white text is inside a box of a grab.
    function inkBounds(image, x0, y0, w, h) {
        var b = { left: 1e9, right: -1, top: 1e9, bottom: -1 }
        for (var y = Math.max(0, Math.floor(y0)); y < Math.min(page.height, y0 + h); ++y) {
            for (var x = Math.max(0, Math.floor(x0)); x < Math.min(page.width, x0 + w); ++x) {
                if (image.red(x, y) > 200 && image.green(x, y) > 200 && image.blue(x, y) > 200) {
                    b.left = Math.min(b.left, x)
                    b.right = Math.max(b.right, x)
                    b.top = Math.min(b.top, y)
                    b.bottom = Math.max(b.bottom, y)
                }
            }
        }
        return b
    }
    function isRed(image, p) {
        return image.red(p.x, p.y) > 180 && image.green(p.x, p.y) < 110 && image.blue(p.x, p.y) < 120
    }
    function isCyan(image, p) {
        var r = image.red(p.x, p.y), g = image.green(p.x, p.y), b = image.blue(p.x, p.y)
        return b > 150 && g > 120 && b - r > 60
    }

    function test_no_glow_at_zero_and_glow_at_half_scale() {
        openPage()
        selectRangeByClick(1)
        var dial = child("gaugeCanvas")
        settleOn(0)
        // Inside the glow's 12 px band, beside its bright centre line.
        var onArc = dialPoint(dial, 0.25, dial.geometry.r - 8)
        var idle = grabImage(page)
        verify(!isCyan(idle, onArc), "glow drawn at zero current: " + idle.pixel(onArc.x, onArc.y))
        send({ mainOutputCurrent: 1.2 })
        settleOn(1.2)
        var lit = grabImage(page)
        verify(isCyan(lit, onArc), "no glow at half scale: " + lit.pixel(onArc.x, onArc.y))
        // The glow ends at half scale: three quarters of the way along it is dark.
        var beyond = dialPoint(dial, 0.75, dial.geometry.r - 8)
        verify(!isCyan(lit, beyond), "glow past the current: " + lit.pixel(beyond.x, beyond.y))
    }

    function test_needle_tip_where_the_geometry_puts_it_data() {
        return [
            { tag: "45 % of 2.4 A", range: 1, current: 1.08, ratio: 0.45 },
            { tag: "a fifth of 8 A", range: 3, current: 1.6, ratio: 0.2 },
            { tag: "above full scale", range: 1, current: 5, ratio: 1 },
        ]
    }
    function test_needle_tip_where_the_geometry_puts_it(data) {
        openPage()
        selectRangeByClick(data.range)
        var dial = child("gaugeCanvas")
        send({ mainOutputCurrent: data.current })
        settleOn(data.current)
        fuzzyCompare(dial.needleRatio, data.ratio, 1e-6)
        var image = grabImage(page)
        var r = dial.geometry.r
        // Just inside the tip the needle is red; just past it is not.
        verify(isRed(image, dialPoint(dial, data.ratio, r - 22)), "no needle near the tip")
        verify(isRed(image, dialPoint(dial, data.ratio, r - 60)), "no needle along the shaft")
        // Past the end of the needle there is only the track and ticks, and
        // nowhere else at the same distance is the needle drawn.
        var past = dialPoint(dial, data.ratio, r - 10)
        verify(!isRed(image, past), "needle longer than R - 18")
        var elsewhere = dialPoint(dial, data.ratio > 0.5 ? data.ratio - 0.3 : data.ratio + 0.3, r - 22)
        verify(!isRed(image, elsewhere), "needle drawn at the wrong angle")
    }

    function test_cached_layers_draw_the_same_dial_as_one_canvas() {
        openPage()
        selectRangeByClick(1)
        send({ mainOutputCurrent: 0.9 })
        settleOn(0.9)
        var dial = child("gaugeCanvas")
        var layered = grabImage(page)
        dial.staticLayersCached = false
        waitForRendering(page)
        var single = grabImage(page)
        dial.staticLayersCached = true
        var worst = 0
        var origin = dial.mapToItem(page, 0, 0)
        // The read-out is text over the layered dial and canvas text on the
        // single one: the two rasterise glyphs differently, so it is compared
        // by where its ink is, below.
        var box = Gauge.readoutBox(dial.geometry, page.w)
        var inBox = function (x, y) {
            return x >= origin.x + box.x && x < origin.x + box.x + box.width
                && y >= origin.y + box.y && y < origin.y + box.y + box.height
        }
        for (var y = origin.y; y < origin.y + dial.height; y += 3) {
            for (var x = origin.x; x < origin.x + dial.width; x += 3) {
                if (inBox(x, y))
                    continue
                var d = Math.max(Math.abs(layered.red(x, y) - single.red(x, y)),
                                 Math.abs(layered.green(x, y) - single.green(x, y)),
                                 Math.abs(layered.blue(x, y) - single.blue(x, y)))
                worst = Math.max(worst, d)
            }
        }
        // Layers blend in a different order of rounding only.
        verify(worst <= 3, "layered and single-canvas dials differ by " + worst)
        // The read-out's bright ink spans the same rows and columns in both.
        var inkLayered = inkBounds(layered, origin.x + box.x, origin.y + box.y, box.width, box.height)
        var inkSingle = inkBounds(single, origin.x + box.x, origin.y + box.y, box.width, box.height)
        verify(inkSingle.right > inkSingle.left, "no read-out on the single canvas")
        verify(Math.abs(inkLayered.left - inkSingle.left) <= 3, "left " + inkLayered.left + " vs " + inkSingle.left)
        verify(Math.abs(inkLayered.right - inkSingle.right) <= 3, "right " + inkLayered.right + " vs " + inkSingle.right)
        verify(Math.abs(inkLayered.top - inkSingle.top) <= 3, "top " + inkLayered.top + " vs " + inkSingle.top)
        verify(Math.abs(inkLayered.bottom - inkSingle.bottom) <= 3, "bottom " + inkLayered.bottom + " vs " + inkSingle.bottom)
    }

    function test_page_opacity_comes_from_the_window() {
        openPage()
        compare(page.pageBackgroundOpacity, 1)
        page.destroy()
        var win = windowComponent.createObject(null)
        win.show()
        waitForRendering(win.contentItem)
        openPage(win.contentItem)
        compare(page.pageBackgroundOpacity, 0.5)
        fuzzyCompare(page.bgColor("#141C24", 0.8).a, 0.4, 0.005)
        compare(page.cssRgba(1, 2, 3, 0.5), "rgba(1, 2, 3, 0.25)")
        win.windowBackgroundOpacity = 0.8
        compare(page.pageBackgroundOpacity, 0.8)
        page.destroy()
        page = null
        win.destroy()
    }

    Component {
        id: windowComponent
        Window {
            property real windowBackgroundOpacity: 0.5
            width: 1000
            height: 700
        }
    }
}

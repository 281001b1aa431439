import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import GenControl.ScreenTools 1.0

// The charge data page against the real link, fed by a scripted simulated
// instrument.
ShownTestCase {
    id: testCase
    name: "ChargeDataPage"
    width: 1300
    height: 820
    visible: true

    readonly property var link: GenToolbox.hidLink
    readonly property real unit: ScreenTools.defaultFontPixelWidth
    property var page: null
    readonly property string devicePath: "sim://qml-charge/0"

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

    Item { id: host; width: 1240; height: 780 }

    SignalSpy { id: measurementSpy; target: GenToolbox.hidLink; signalName: "measurementChanged" }

    function send(values) {
        var before = measurementSpy.count
        verify(SimScenario.queueMeasurement(devicePath, values))
        tryVerify(function () { return measurementSpy.count > before }, 3000, "measurement not delivered")
    }

    function openPage(parentItem) {
        var component = Qt.createComponent("qrc:/qml/toolsUI/ChargeData.qml")
        compare(component.status, Component.Ready, component.errorString())
        page = component.createObject(parentItem || host)
        verify(page !== null)
        waitForRendering(page)
        return page
    }

    function child(name, from) {
        var item = findChild(from || page, name)
        verify(item !== null, name)
        return item
    }
    // The card a loader made, and a text of it.
    function card(name) {
        var loader = child(name)
        tryCompare(loader, "status", Loader.Ready)
        return loader.item
    }
    function cardText(name, part) {
        return child(part || "cardValue", card(name)).text
    }

    // The info row keeps its specified height unless its cards need more:
    // a card's value is never cut off by the card.
    function checkInfoRow(specified) {
        var row = child("infoRow")
        verify(row.height >= specified * unit - 0.5, "info row " + row.height + " < " + specified * unit)
        var names = ["statusCard", "elapsedCard", "capacityCard"]
        for (var i = 0; i < names.length; ++i) {
            var c = card(names[i])
            var value = child("cardValue", c)
            var bottom = value.mapToItem(c, 0, value.implicitHeight).y
            verify(bottom <= c.height + 0.5, names[i] + ": value ends at " + bottom + ", card is " + c.height)
            verify(value.mapToItem(c, 0, 0).y >= -0.5, names[i] + ": value starts above its card")
        }
    }

    function initTestCase() {
        useScriptedInstrument()
    }

    function init() {
        host.width = 1240
        host.height = 780
        if (!link.connected)
            useScriptedInstrument()
        send({})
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

    function test_fast_and_slow_charge_data() {
        return [
            { tag: "5.5 V is slow", volts: 5.5, fast: false, badge: "S", accent: "#F0C96B", text: "5.500V" },
            { tag: "5.51 V is fast", volts: 5.51, fast: true, badge: "F", accent: "#7DE78E", text: "5.510V" },
        ]
    }
    function test_fast_and_slow_charge(data) {
        openPage()
        send({ typeCInputVoltage: data.volts })
        compare(page.fastCharge, data.fast)
        compare(child("chargeBadgeText").text, data.badge)
        verify(Qt.colorEqual(child("chargeBadge").color, data.fast ? "#F0C96B" : "#36E0D0"))
        verify(Qt.colorEqual(card("voltageCard").accentColor, data.accent))
        compare(cardText("voltageCard"), data.text)
        // The active segment is lit, the other dark with dim text.
        var active = child(data.fast ? "fastSegment" : "slowSegment")
        var other = child(data.fast ? "slowSegment" : "fastSegment")
        compare(active.active, true)
        compare(other.active, false)
        verify(Qt.colorEqual(child("segmentLabel", active).color, "#061014"))
        verify(Qt.colorEqual(child("segmentLabel", other).color, "#8E9AA8"))
        verify(Qt.colorEqual(active.color, data.fast ? "#F0C96B" : "#36E0D0"))
    }

    function test_every_value_reaches_its_card() {
        openPage()
        send({ typeCInputVoltage: 9.125, typeCInputCurrent: 1.5, typeCInputPower: 13.6875, typeCTimeSec: 3725,
               typeCMah: 12.5, typeCCC1Voltage: 1.25, typeCCC2Voltage: 0.125, typeCDPlusVoltage: 0.625,
               typeCDMinusVoltage: 0.5 })
        compare(cardText("voltageCard"), "9.125V")
        compare(cardText("currentCard"), "1.500A")
        compare(cardText("powerCard"), "13.688W")
        compare(cardText("elapsedCard"), "01:02:05")
        compare(cardText("capacityCard"), "12.500mAh")
        compare(cardText("signalCard0"), "1.25V")
        compare(cardText("signalCard1"), "0.13V")
        compare(cardText("signalCard2"), "0.63V")
        compare(cardText("signalCard3"), "0.50V")
        compare(cardText("signalCard2", "cardTitle"), "D+")
        compare(cardText("signalCard3", "cardTitle"), "D-")
        compare(card("voltageCard").iconText, "V")
        compare(card("powerCard").iconText, "P")
        compare(cardText("powerCard", "cardHint"), "TYPE-C 输入功率")
    }

    function test_values_that_are_not_numbers() {
        openPage()
        send({ typeCInputVoltage: NaN, typeCInputCurrent: NaN, typeCInputPower: NaN, typeCTimeSec: NaN,
               typeCMah: NaN, typeCCC1Voltage: NaN, typeCCC2Voltage: NaN, typeCDPlusVoltage: NaN,
               typeCDMinusVoltage: NaN })
        var cards = ["voltageCard", "currentCard", "powerCard", "capacityCard",
                     "signalCard0", "signalCard1", "signalCard2", "signalCard3"]
        for (var i = 0; i < cards.length; ++i)
            compare(cardText(cards[i]), "--", cards[i])
        compare(cardText("elapsedCard"), "00:00:00")
        compare(page.fastCharge, false)
    }

    function test_device_status_in_both_languages() {
        openPage()
        compare(cardText("statusCard"), "已连接")
        compare(cardText("statusCard", "cardTitle"), "设备状态")
        compare(child("pageTitle").text, "充电数据采集")
        verify(Qt.colorEqual(card("statusCard").accentColor, "#7DE78E"))
        page.destroy()
        // Pages are created after a language switch, as the window does.
        GenApp.setLanguage(1)
        openPage()
        compare(cardText("statusCard"), "Connected")
        compare(child("pageTitle").text, "Charge Data Collect")
        compare(child("signalHeading").text, "Signal Lines")
        compare(child("chargeBadgeText").text, "S")
        verify(SimScenario.unplug(devicePath))
        tryCompare(link, "connected", false)
        tryCompare(card("statusCard"), "valueText", "Not Connected")
        verify(Qt.colorEqual(card("statusCard").accentColor, "#6D747D"))
        useScriptedInstrument()
        tryCompare(card("statusCard"), "valueText", "Connected")
    }

    function test_compact_switch_data() {
        return [
            { tag: "92 x 64 w", w: 92, h: 64, compact: false },
            { tag: "narrower than 92 w", w: 91.75, h: 64, compact: true },
            { tag: "lower than 64 w", w: 92, h: 63.75, compact: true },
        ]
    }
    function test_compact_switch(data) {
        host.width = data.w * unit
        host.height = data.h * unit
        openPage()
        compare(page.compactLayout, data.compact)
        compare(page.pageMargin, (data.compact ? 1.1 : 2) * unit)
        compare(page.pageSpacing, (data.compact ? 0.85 : 1.6) * unit)
        // Every size pair follows: the header's height, the badge's size,
        // the metric cards' values.
        fuzzyCompare(child("headerPanel").height, (data.compact ? 8.6 : 10) * unit, 0.5)
        fuzzyCompare(child("metricRow").height, (data.compact ? 12.2 : 14) * unit, 0.5)
        checkInfoRow(data.compact ? 7.2 : 8)
        fuzzyCompare(child("chargeBadge").width, (data.compact ? 4.1 : 4.6) * unit, 0.5)
        fuzzyCompare(child("cardValue", card("voltageCard")).font.pointSize,
                     Math.max(10, (data.compact ? 27 : 33) * page.contentScale), 0.01)
    }

    function test_signal_panel_takes_the_spare_height() {
        host.height = 1000
        openPage()
        fuzzyCompare(child("metricRow").height, 14 * unit, 0.5)
        checkInfoRow(8)
        var panel = child("signalPanel")
        verify(panel.height > 18 * unit + 100, "signal panel " + panel.height)
        // It ends at the bottom of the page's content.
        var bottom = panel.mapToItem(page, 0, panel.height).y
        fuzzyCompare(bottom, page.height - page.pageMargin, 1)
    }

    function test_fonts_shrink_with_the_page_but_not_below_10_points() {
        host.width = 600
        host.height = 420
        openPage()
        compare(page.contentScale, 0.73)
        verify(page.compactLayout)
        // 27 pt compact value at 0.73; 9 pt compact hint held at 10 pt.
        fuzzyCompare(child("cardValue", card("voltageCard")).font.pointSize, 27 * 0.73, 0.01)
        compare(child("cardHint", card("voltageCard")).font.pointSize, 10)
        compare(child("cardTitle", card("statusCard")).font.pointSize, 10)
        compare(page.scaledPoint(12), 10)
        compare(page.adaptivePoint(20, 16), 16 * 0.73)
    }

    function test_column_scrolls_only_when_taller_than_the_page() {
        openPage()
        var flick = child("contentFlick")
        compare(flick.interactive, false)
        mouseDrag(flick, flick.width / 2, flick.height - 20, 0, -200)
        compare(flick.contentY, 0)
        page.destroy()
        host.width = 900
        host.height = 380
        openPage()
        flick = child("contentFlick")
        verify(flick.contentHeight > flick.height)
        compare(flick.interactive, true)
        mouseDrag(flick, flick.width / 2, flick.height - 20, 0, -200)
        tryVerify(function () { return flick.contentY > 0 }, 3000, "the column did not scroll")
        // It stops at its end.
        tryVerify(function () { return !flick.moving })
        verify(flick.contentY <= flick.contentHeight - flick.height + 0.5)
    }

    function test_page_opacity_comes_from_the_window() {
        openPage()
        compare(page.pageBackgroundOpacity, 1)
        page.destroy()
        var win = windowComponent.createObject(null)
        win.show()
        waitForRendering(win.contentItem)
        openPage(win.contentItem)
        compare(page.pageBackgroundOpacity, 0.25)
        fuzzyCompare(page.bgColor("#141C24", 0.92).a, 0.23, 0.005)
        // Lit segments and the badge keep at least 0.58 so they stay legible.
        fuzzyCompare(child("chargeBadge").color.a, 0.58, 0.005)
        // Every card is given the page's opacity for its fill and border.
        var cards = ["voltageCard", "statusCard", "signalCard3"]
        for (var i = 0; i < cards.length; ++i) {
            fuzzyCompare(card(cards[i]).color.a, 0.9 * 0.25, 0.005)
            fuzzyCompare(card(cards[i]).border.color.a, 0.95 * 0.25, 0.005)
        }
        page.destroy()
        page = null
        win.destroy()
    }

    readonly property var allCards: ["voltageCard", "currentCard", "powerCard", "statusCard", "elapsedCard",
                                     "capacityCard", "signalCard0", "signalCard1", "signalCard2", "signalCard3"]
    // The page's backdrop and every card's frame, each drawn once as a texture.
    function staticGroups() {
        var groups = [child("pageBackdrop")]
        for (var i = 0; i < allCards.length; ++i)
            groups.push(child("cardChrome", card(allCards[i])))
        return groups
    }
    function renderCounts(groups) {
        return groups.map(function (g) { return g.renderCount })
    }
    function settled(groups) {
        return groups.every(function (g) { return !g.redrawPending })
    }

    // Packets change texts only: no static texture is drawn again. A new
    // opacity or size draws each again, and the textures then show the same
    // pixels as the items they were drawn from.
    function test_static_textures_follow_size_and_opacity_not_packets_data() {
        return [
            { tag: "opacity", opacity: 0.6, width: 1000 },
            { tag: "size", opacity: 0.25, width: 1160 },
            { tag: "compact size", opacity: 0.25, width: 700 },
        ]
    }
    function test_static_textures_follow_size_and_opacity_not_packets(data) {
        var win = windowComponent.createObject(null)
        win.show()
        waitForRendering(win.contentItem)
        openPage(win.contentItem)
        var groups = staticGroups()
        // Flattened by default under OpenGL, which these tests run on.
        compare(GraphicsInfo.api === GraphicsInfo.Software, false)
        groups.forEach(function (g) { verify(g.flattened) })
        tryVerify(function () { return settled(groups) })
        waitForRendering(page)
        var before = renderCounts(groups)
        send({ typeCInputVoltage: 9.1, typeCInputCurrent: 1.25, typeCCC1Voltage: 0.4, typeCTimeSec: 61 })
        send({ typeCInputVoltage: 5.1, typeCInputCurrent: 0.5, typeCCC1Voltage: 1.1, typeCTimeSec: 62 })
        waitForRendering(page)
        compare(renderCounts(groups), before)

        win.windowBackgroundOpacity = data.opacity
        win.width = data.width
        tryCompare(page, "width", data.width)
        tryVerify(function () { return settled(groups) })
        var after = renderCounts(groups)
        for (var i = 0; i < groups.length; ++i)
            verify(after[i] > before[i], "group " + i + " not drawn again")
        waitForRendering(page)
        var flat = grabImage(page)
        groups.forEach(function (g) { g.flattened = false })
        waitForRendering(page)
        var layered = grabImage(page)
        var worst = 0
        for (var y = 1; y < page.height - 1; y += 3) {
            for (var x = 1; x < page.width - 1; x += 3) {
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

    // In the program's window the page ends at the frame's rounded
    // bottom-right corner and leaves it unpainted; elsewhere it is square.
    function test_page_leaves_the_frame_corner_round() {
        var win = roundedWindowComponent.createObject(null)
        win.show()
        waitForRendering(win.contentItem)
        openPage(win.contentItem)
        waitForRendering(page)
        var image = grabImage(win.contentItem)
        var w = win.width, h = win.height
        verify(Qt.colorEqual(image.pixel(w - 1, h - 1), "#ff0000"), "corner " + image.pixel(w - 1, h - 1))
        verify(!Qt.colorEqual(image.pixel(w - 9, h - 9), "#ff0000"), "inside the rounding")
        verify(!Qt.colorEqual(image.pixel(0, h - 1), "#ff0000"), "bottom-left stays square")
        verify(!Qt.colorEqual(image.pixel(w - 1, 0), "#ff0000"), "top-right stays square")
        page.destroy()
        page = null
        win.destroy()
    }

    Component {
        id: roundedWindowComponent
        Window {
            property real radiusValue: 10
            property real frameMargin: 10
            color: "red"
            width: 1000
            height: 700
        }
    }

    Component {
        id: windowComponent
        Window {
            property real windowBackgroundOpacity: 0.25
            width: 1000
            height: 700
        }
    }
}

import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import "../../qml_support/settle.js" as Settle

// What the system settings page tests share: the bench set-up, a fresh page
// per case, finding, revealing and clicking its items, and the FEL device
// plugged and unplugged through the fake sysfs tree. The scene (this
// case's parent) provides the size of the page.
ShownTestCase {
    id: tc

    Component {
        id: pageComponent
        Loader { source: "qrc:/qml/toolsUI/SysSettings.qml" }
    }

    SignalSpy { id: languageSpy; target: GenApp; signalName: "languageChanged" }
    property alias languageSpy: languageSpy

    property var page: null
    property var progressSeen: []

    Connections {
        target: GenToolbox.systemManager
        function onProgressChanged(value) { tc.progressSeen.push(value) }
    }

    function initTestCase() {
        verify(TestBench.useFirmwareBench())
        verify(TestBench.startHttpServer())
    }

    function init() {
        TestBench.setEnv("FAKE_FEL_VERSION", "device")
        TestBench.setEnv("FAKE_PKEXEC_MODE", "run")
        TestBench.unsetEnv("FAKE_FEL_FAIL_AT")
        TestBench.unsetEnv("FAKE_FEL_PROGRESS")
        unplugFel()
        tryCompare(GenToolbox.systemManager, "felReady", false)
        tryCompare(GenToolbox.systemManager, "felDriverInstallBusy", false)
        if (GenApp.currentLanguage !== 0)
            GenApp.setLanguage(0)
        TestBench.clearOpenedUrls()
        progressSeen = []
    }

    function cleanup() {
        page = null
        TestBench.blockDesktop(false)
    }

    function openPage(w, h) {
        var loader = createTemporaryObject(pageComponent, parent, { width: w || parent.width, height: h || parent.height })
        verify(loader)
        tryCompare(loader, "status", Loader.Ready)
        page = loader.item
        page.width = Qt.binding(function () { return loader.width })
        page.height = Qt.binding(function () { return loader.height })
        waitForRendering(page)
        return page
    }

    function item(name) {
        var found = findChild(page, name)
        verify(found !== null, "no item " + name)
        return found
    }

    // The service code shows the two driver buttons, and until their row
    // is laid out again both sit at its start, the second over the first.
    function settleLayout(target) {
        verify(Settle.settle(tc, target), "the layout around " + target + " never settled")
    }

    // Scrolls the right column so that the item is inside the view.
    function reveal(target) {
        settleLayout(target)
        var flick = item("rightSettingsFlick")
        var p = target.mapToItem(flick.contentItem, 0, 0)
        var maxY = Math.max(0, flick.contentHeight - flick.height)
        flick.contentY = Math.max(0, Math.min(maxY, p.y - 10))
        waitForRendering(page)
        settleLayout(target)
        return target
    }

    function click(name) {
        var target = reveal(item(name))
        verify(target.visible, name + " is hidden")
        mouseClick(target)
    }

    function typeCode(keys) {
        for (var i = 0; i < keys.length; ++i) {
            if (typeof keys[i] === "string")
                keyClick(keys[i])
            else
                keyClick(keys[i])
        }
    }

    // Opens the combo box with the pointer and clicks the entry.
    function choose(combo, index) {
        reveal(combo)
        mouseClick(combo)
        // Seen once under heavy load: the list never opened. Say what the
        // combo box looked like then, so the next failure names its cause.
        for (var waited = 0; !combo.popup.opened && waited < 10000; waited += 50)
            wait(50)
        if (!combo.popup.opened) {
            var at = combo.mapToItem(null, combo.width / 2, combo.height / 2)
            fail("the list of " + combo.objectName + " did not open: visible " + combo.visible
                 + ", enabled " + combo.enabled + ", down " + combo.down + ", pressed " + combo.pressed
                 + ", list visible " + combo.popup.visible + ", centre at " + at.x + "," + at.y
                 + " in a window of " + (combo.Window.window ? combo.Window.window.width + "x"
                                                              + combo.Window.window.height : "none")
                 + ", item under the centre " + (combo.Window.window
                     ? combo.Window.window.contentItem.childAt(at.x, at.y) : "none"))
        }
        var list = combo.popup.contentItem
        tryVerify(function () { return list.itemAtIndex(index) !== null }, 3000, "no entry " + index)
        var entry = list.itemAtIndex(index)
        waitForRendering(entry)
        mouseClick(entry)
        tryCompare(combo.popup, "visible", false)
    }

    function colourIs(itemWithColour, expected) {
        return Qt.colorEqual(itemWithColour.color, expected)
    }

    // A device change that arrives while a check runs is dropped, so
    // each one waits for the previous check to end.
    function settlePresence() {
        tryVerify(function () { return !TestBench.presenceCheckBusy() }, 10000)
    }

    function unplugFel() {
        settlePresence()
        verify(TestBench.plugFelDevice(false))
        tryCompare(GenToolbox.systemManager, "usbConnected", false)
        settlePresence()
    }

    function refreshPresence() {
        settlePresence()
        TestBench.refreshPresence()
        settlePresence()
    }

    // The FEL probe gives the tool 1.2 s to answer; on a machine busy
    // with other tests a probe may run out of time, so ask again.
    function plugFel() {
        settlePresence()
        verify(TestBench.plugFelDevice(true))
        settlePresence()
        for (var attempt = 0; attempt < 3 && !GenToolbox.systemManager.felReady; ++attempt)
            refreshPresence()
        compare(GenToolbox.systemManager.felReady, true)
    }
}

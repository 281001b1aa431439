import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import GenToolbox 1.0
import GenControl 1.0
import GenControl.ScreenTools 1.0
import GenControl.ScreenToolsController 1.0
import CUpgradeControl 1.0
import "customize"
import "ui"
import "toolsUI"
import "toolsUI/common"
import "ui/windowPlacement.js" as Placement
import "toolsUI/common/format.js" as Format
import SettingsKeys 1.0

ApplicationWindow {
    id: mainwindows

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property var _palette: GenToolbox.genPalette
    readonly property var _settings: GenToolbox.genSettings

    title: qsTr("Ampliq", "Ampliq")
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"

    minimumWidth: (ScreenTools.isCompactDesktop ? 78 : 90) * _w
    minimumHeight: (ScreenTools.isCompactDesktop ? 54 : 62) * _w
    width: fitWidth(storedSizeOrDefault(_settings.readKey(SettingsKeys.GeometryValid),
                                        _settings.readKey(SettingsKeys.GeometryWidth), 179 * _w),
                    ScreenTools.availableScreenWidth, minimumWidth)
    height: fitHeight(storedSizeOrDefault(_settings.readKey(SettingsKeys.GeometryValid),
                                          _settings.readKey(SettingsKeys.GeometryHeight), 110 * _w),
                      ScreenTools.availableScreenHeight, minimumHeight)

    property real windowBackgroundOpacity: Format.clamp01Saturating(_settings.readKey(SettingsKeys.WindowBackgroundOpacity))
    readonly property real windowBackdropShieldOpacity: shieldOpacityFor(windowBackgroundOpacity)
    readonly property bool _maximizedOrFullScreen: visibility === Window.Maximized || visibility === Window.FullScreen
    property real frameMargin: _maximizedOrFullScreen ? 0 : 1 * _w
    property real radiusValue: 1 * _w
    readonly property real _titleBarHeight: 6 * _w
    property bool resizingWindow: false
    property real resizeBorderWidth: 8
    property bool leftMenuCollapsed: true
    property bool alwaysOnTop: false

    property real _leftMenuExpandedWidth: 33 * _w
    property real _leftMenuCollapsedWidth: 8 * _w
    property real _leftMenuWidth: leftMenuCollapsed ? _leftMenuCollapsedWidth : _leftMenuExpandedWidth
    Behavior on _leftMenuWidth { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    property bool _restoringWindowGeometry: true
    property bool _loadInitialPage: false
    property bool _loadWindowEffects: false
    property bool _suppressUiControlSync: false

    readonly property int _hid10ScreenMainPower: 1
    readonly property int _hid10ScreenUsb: 2
    readonly property int _hid10ScreenWave: 3
    readonly property int _hid10ScreenGauge: 4

    // Drag-resize state: where the drag started and the geometry waiting for
    // the next 16 ms tick.
    property point resizeStartWindowPos: Qt.point(0, 0)
    property size resizeStartWindowSize: Qt.size(0, 0)
    property real resizeFixedRight: 0
    property real resizeFixedBottom: 0
    property bool pendingResizeValid: false
    property real pendingResizeX: 0
    property real pendingResizeY: 0
    property real pendingResizeWidth: 0
    property real pendingResizeHeight: 0

    readonly property real pixelPerDp: 0.12 * Screen.pixelDensity
    property real dpScale: 1

    function dp(x) {
        return x * pixelPerDp * dpScale
    }

    // ---- Rules kept as plain functions so they can be checked directly ----

    // A dark veil that grows as the background turns see-through, so light
    // desktops behind the window do not wash out its texts.
    function shieldOpacityFor(backgroundOpacity) {
        return Math.max(0, Math.min(0.16, (0.42 - backgroundOpacity) * 0.36))
    }

    // A stored size counts only when it was saved as valid and is positive;
    // otherwise the first-run size applies.
    function storedSizeOrDefault(valid, stored, fallback) {
        return (valid === true && stored > 0) ? stored : fallback
    }

    function fitWidth(wanted, availableWidth, minWidth) {
        return Math.max(minWidth, Math.min(0.96 * availableWidth, wanted))
    }

    function fitHeight(wanted, availableHeight, minHeight) {
        return Math.max(minHeight, Math.min(0.92 * availableHeight, wanted))
    }

    // The geometry to restore from the stored values, or null when they
    // must be ignored. The size is limited as on a first run; then the
    // window is moved into the available area of its screen (screens: their
    // available areas; none given, the position is not checked) and shrunk
    // only if it still does not fit, never below the minimum size: a window
    // saved on a larger screen opens whole; see windowPlacement.js.
    function restoredGeometry(valid, storedX, storedY, storedWidth, storedHeight,
                              availableWidth, availableHeight, minWidth, minHeight, screens) {
        if (valid !== true || !(storedWidth > 0) || !(storedHeight > 0))
            return null
        var g = {
            x: Math.round(storedX),
            y: Math.round(storedY),
            width: Math.round(fitWidth(storedWidth, availableWidth, minWidth)),
            height: Math.round(fitHeight(storedHeight, availableHeight, minHeight))
        }
        // A restored window is a normal one, so its frame has the margin.
        var f = Placement.fitInto(g, screens, minWidth, minHeight, 1 * _w, _titleBarHeight)
        return { x: Math.round(f.x), y: Math.round(f.y), width: Math.round(f.width), height: Math.round(f.height) }
    }

    // Geometry for a drag resize. A dragged right or bottom edge follows the
    // cursor; a dragged left or top edge moves while the opposite edge stays
    // where it was when the drag began, also when the minimum size stops it.
    function resizedGeometry(start, cursorX, cursorY, left, top, right, bottom, minWidth, minHeight) {
        var g = { x: start.x, y: start.y, width: start.width, height: start.height }
        if (right)
            g.width = Math.max(minWidth, cursorX - start.x)
        if (bottom)
            g.height = Math.max(minHeight, cursorY - start.y)
        if (left) {
            g.width = Math.max(minWidth, start.fixedRight - cursorX)
            g.x = start.fixedRight - g.width
        }
        if (top) {
            g.height = Math.max(minHeight, start.fixedBottom - cursorY)
            g.y = start.fixedBottom - g.height
        }
        return g
    }

    function hid10Layer0ForPageIndex(index) {
        switch (index) {
        case 0: return _hid10ScreenMainPower
        case 1: return _hid10ScreenWave
        case 2: return _hid10ScreenGauge
        case 3: return _hid10ScreenUsb
        default: return 255
        }
    }

    function pageIndexForHid10Layer0(layer0) {
        switch (layer0) {
        case _hid10ScreenMainPower: return 0
        case _hid10ScreenWave: return 1
        case _hid10ScreenGauge: return 2
        case _hid10ScreenUsb: return 3
        default: return -1
        }
    }

    // ---- Window actions ----

    function toggleAlwaysOnTop() {
        alwaysOnTop = !alwaysOnTop
        var wasMaximized = visibility === Window.Maximized
        flags = alwaysOnTop ? (Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint)
                            : (Qt.Window | Qt.FramelessWindowHint)
        // New flags take effect only when the window is shown again.
        if (wasMaximized)
            showMaximized()
        else
            showNormal()
    }

    function manualCheckUpdate() {
        _upgradeWindow.showChecking()
        CUpgradeControl.checkUpdateNow()
    }

    function setWindowBackgroundOpacity(value) {
        windowBackgroundOpacity = Format.clamp01Saturating(value)
    }

    function _geometrySavingBlocked() {
        return _restoringWindowGeometry || visibility === Window.Minimized || _maximizedOrFullScreen
    }

    function scheduleSaveWindowGeometry() {
        if (_geometrySavingBlocked() || resizingWindow)
            return
        saveWindowGeometryTimer.restart()
    }

    function saveWindowGeometry() {
        if (_geometrySavingBlocked())
            return
        _settings.writeKey(SettingsKeys.GeometryValid, true)
        _settings.writeKey(SettingsKeys.GeometryX, Math.round(x))
        _settings.writeKey(SettingsKeys.GeometryY, Math.round(y))
        _settings.writeKey(SettingsKeys.GeometryWidth, Math.round(width))
        _settings.writeKey(SettingsKeys.GeometryHeight, Math.round(height))
    }

    function restoreWindowGeometry() {
        var g = restoredGeometry(_settings.readKey(SettingsKeys.GeometryValid),
                                 _settings.readKey(SettingsKeys.GeometryX),
                                 _settings.readKey(SettingsKeys.GeometryY),
                                 _settings.readKey(SettingsKeys.GeometryWidth),
                                 _settings.readKey(SettingsKeys.GeometryHeight),
                                 ScreenTools.availableScreenWidth, ScreenTools.availableScreenHeight,
                                 minimumWidth, minimumHeight, ScreenToolsController.availableScreenGeometries())
        var w = width
        var h = height
        if (g !== null) {
            ScreenTools.setWindowGeometryForWindow(mainwindows, g.x, g.y, g.width, g.height)
            w = g.width
            h = g.height
        }
        // From here on the size belongs to the user: a later change of the
        // font metrics or of the screen must not re-run the first-run rule
        // and undo a resize. (Assigning the values ends the bindings.)
        width = w
        height = h
        _restoringWindowGeometry = false
    }

    function beginResize() {
        resizingWindow = true
        resizeStartWindowPos = Qt.point(x, y)
        resizeStartWindowSize = Qt.size(width, height)
        resizeFixedRight = x + width
        resizeFixedBottom = y + height
    }

    // The cursor arguments are optional; the handles leave them out and the
    // real cursor is used.
    function resizeWindow(resizeLeft, resizeTop, resizeRight, resizeBottom, cursorX, cursorY) {
        var cx = cursorX !== undefined ? cursorX : ScreenTools.mouseX()
        var cy = cursorY !== undefined ? cursorY : ScreenTools.mouseY()
        var g = resizedGeometry({ x: resizeStartWindowPos.x, y: resizeStartWindowPos.y,
                                  width: resizeStartWindowSize.width, height: resizeStartWindowSize.height,
                                  fixedRight: resizeFixedRight, fixedBottom: resizeFixedBottom },
                                cx, cy, resizeLeft, resizeTop, resizeRight, resizeBottom,
                                minimumWidth, minimumHeight)
        queueResize(Math.round(g.x), Math.round(g.y), Math.round(g.width), Math.round(g.height))
    }

    // Mouse moves only record the wanted geometry; the timer applies the
    // latest one, so the window (and every page layout) changes at most once
    // per 16 ms however fast the pointer moves.
    function queueResize(newX, newY, newWidth, newHeight) {
        pendingResizeX = newX
        pendingResizeY = newY
        pendingResizeWidth = newWidth
        pendingResizeHeight = newHeight
        pendingResizeValid = true
        if (!resizeApplyTimer.running)
            resizeApplyTimer.start()
    }

    function applyPendingResize() {
        if (!pendingResizeValid)
            return
        pendingResizeValid = false
        ScreenTools.setWindowGeometryForWindow(mainwindows, pendingResizeX, pendingResizeY,
                                               pendingResizeWidth, pendingResizeHeight)
    }

    function endResize() {
        applyPendingResize()
        resizingWindow = false
        scheduleSaveWindowGeometry()
    }

    // ---- Keeping the instrument's screen in step ----

    function syncLowerUiForCurrentPage(index) {
        if (_suppressUiControlSync)
            return
        var screen = hid10Layer0ForPageIndex(index)
        if (screen !== 255)
            GenToolbox.hidLink.sendUiControlPacket(screen, 255, 255, 255, 1)
    }

    function applyUpperUiControl(direction, layer0, layer1, layer2, layer3) {
        if (direction !== 2)
            return
        var index = pageIndexForHid10Layer0(layer0)
        if (index < 0)
            return
        // The instrument is already on that screen: selecting the page must
        // not echo a request back to it.
        _suppressUiControlSync = true
        showPage(index)
        _suppressUiControlSync = false
    }

    // The recordings page comes after the six measuring and settings pages.
    readonly property int recordingsPageIndex: 6
    // A recording waiting for the recordings page to be built (the title
    // bar's summary opens the file it has just written there).
    property string _recordingToOpen: ""

    // Shows a recording in the recordings page's view: at once when the page
    // is there, else as soon as its loader has built it.
    function openRecording(path) {
        if (!path)
            return false
        _recordingToOpen = path
        showPage(recordingsPageIndex)
        _handRecordingTo(pageRepeater.itemAt(recordingsPageIndex))
        return true
    }

    function _handRecordingTo(loader) {
        if (_recordingToOpen === "" || !loader || !loader.item || !loader.visible
                || typeof loader.item.openRecording !== "function")
            return
        loader.item.openRecording(_recordingToOpen)
        _recordingToOpen = ""
    }

    // The one way a page is selected, for the menu and the instrument alike:
    // stack, menu buttons and the instrument's screen change together.
    function showPage(index) {
        rightStack.currentIndex = index
        menuTool.selectIndex(index, false)
        syncLowerUiForCurrentPage(index)
    }

    onXChanged: scheduleSaveWindowGeometry()
    onYChanged: scheduleSaveWindowGeometry()
    onWidthChanged: scheduleSaveWindowGeometry()
    onHeightChanged: scheduleSaveWindowGeometry()
    onClosing: saveWindowGeometry()

    Component.onCompleted: {
        restoreWindowGeometryTimer.start()
        startupPageTimer.start()
        startupEffectsTimer.start()
    }

    Timer {
        id: resizeApplyTimer
        objectName: "resizeApplyTimer"
        interval: 16
        repeat: false
        onTriggered: mainwindows.applyPendingResize()
    }
    Timer {
        id: saveWindowGeometryTimer
        objectName: "saveWindowGeometryTimer"
        interval: 350
        repeat: false
        onTriggered: mainwindows.saveWindowGeometry()
    }
    Timer {
        id: restoreWindowGeometryTimer
        objectName: "restoreWindowGeometryTimer"
        interval: 0
        repeat: false
        onTriggered: mainwindows.restoreWindowGeometry()
    }
    Timer {
        id: startupPageTimer
        objectName: "startupPageTimer"
        interval: 120
        repeat: false
        onTriggered: mainwindows._loadInitialPage = true
    }
    Timer {
        id: startupEffectsTimer
        objectName: "startupEffectsTimer"
        interval: 650
        repeat: false
        onTriggered: mainwindows._loadWindowEffects = true
    }

    Connections {
        target: CUpgradeControl
        function onNeedUpdate2(version, desc) {
            _upgradeWindow.show2(version, desc)
        }
        function onManualCheckFinished(needUpdate, currentVersion, latestVersion, desc, downloadUrl, message) {
            _upgradeWindow.showManualResult(needUpdate, currentVersion, latestVersion, desc, downloadUrl, message)
        }
    }

    Connections {
        target: GenToolbox.hidLink
        function onUiControlRequested(direction, layer0, layer1, layer2, layer3) {
            mainwindows.applyUpperUiControl(direction, layer0, layer1, layer2, layer3)
        }
    }

    // Pages read GraphicsInfo.api while they are built, often while the type
    // loader's thread compiles another page. Qt 5.15 looks an attached type's
    // property cache up and takes its reference in two steps, and the loader
    // frees caches that nothing references: with every page that read it gone,
    // the next page's first read can land on a freed cache (a crash seen once
    // at that read, in a page build). One reader that lives as long as the
    // window keeps that cache referenced. Draws nothing.
    Item {
        objectName: "graphicsInfoHolder"
        readonly property int api: GraphicsInfo.api
        visible: false
    }

    // ---- Content, back to front ----

    // Behind the frame: the shadow draws around it in the frame margin.
    Loader {
        id: shadowLoader
        objectName: "shadowLoader"
        anchors.fill: rect
        active: mainwindows._loadWindowEffects && mainwindows.windowBackgroundOpacity >= 0.8
        source: "qrc:/qml/customize/WindowDropShadow.qml"
        onLoaded: {
            item.targetItem = rect
            item.radiusValue = Qt.binding(function () { return mainwindows.radiusValue })
            // The loader is active only at 0.8 and above, so that part of
            // the rule needs no second check here.
            item.shadowVisible = Qt.binding(function () {
                return mainwindows.frameMargin > 0 && !mainwindows.resizingWindow
            })
        }
    }

    Rectangle {
        id: rect
        objectName: "frame"
        anchors.fill: parent
        anchors.margins: mainwindows.frameMargin
        radius: mainwindows.frameMargin > 0 ? mainwindows.radiusValue : 0
        color: Qt.rgba(_palette.window.r, _palette.window.g, _palette.window.b, mainwindows.windowBackgroundOpacity)
    }

    Rectangle {
        id: shield
        objectName: "shield"
        anchors.fill: rect
        radius: rect.radius
        color: Qt.rgba(0.02, 0.06, 0.08, mainwindows.windowBackdropShieldOpacity)
        visible: mainwindows.windowBackdropShieldOpacity > 0.001
    }

    ColumnLayout {
        id: contentColumn
        objectName: "contentColumn"
        anchors.fill: rect
        spacing: 0

        Rectangle {
            id: titleStrip
            objectName: "titleStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: mainwindows._titleBarHeight
            color: rect.color
            radius: rect.radius

            GenTitleBar {
                id: titleBar
                objectName: "titleBar"
                anchors.fill: parent
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: leftMenuRect
                objectName: "leftMenuRect"
                clip: true
                Layout.fillHeight: true
                Layout.preferredWidth: mainwindows._leftMenuWidth
                Layout.minimumWidth: mainwindows._leftMenuCollapsedWidth
                readonly property color color: Qt.rgba(_palette.leftPanelColor.r, _palette.leftPanelColor.g,
                                                       _palette.leftPanelColor.b, mainwindows.windowBackgroundOpacity)

                // The panel sits in the frame's bottom-left corner and must
                // follow its rounding there; the fill reaches past the
                // panel's top and right edges, where the clip squares it off.
                Rectangle {
                    objectName: "leftMenuFill"
                    anchors.fill: parent
                    anchors.topMargin: -radius
                    anchors.rightMargin: -radius
                    radius: rect.radius
                    color: leftMenuRect.color
                }

                Item {
                    id: logoStrip
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    width: parent.width
                    height: mainwindows.leftMenuCollapsed ? 54 : 70

                    Image {
                        id: logo
                        objectName: "logoImage"
                        visible: !mainwindows.leftMenuCollapsed
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: parent.height * 0.75
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        smooth: false
                        mipmap: false
                        sourceSize: Qt.size(width * 2 * Screen.devicePixelRatio, height * 2 * Screen.devicePixelRatio)
                        source: "qrc:/res/Ampliq.png"
                    }

                    Rectangle {
                        id: collapseButton
                        objectName: "collapseButton"
                        readonly property real _o: mainwindows.windowBackgroundOpacity
                        width: 4.2 * mainwindows._w
                        height: width
                        radius: 10
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.right: parent.right
                        anchors.rightMargin: mainwindows.leftMenuCollapsed ? (parent.width - width) / 2 : 1 * mainwindows._w
                        Behavior on anchors.rightMargin { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                        color: collapseArea.containsMouse ? Qt.rgba(0.22, 0.88, 0.82, 0.28 * _o)
                                                          : Qt.rgba(0.1, 0.2, 0.24, 0.72 * _o)
                        border.width: 1
                        border.color: collapseArea.containsMouse ? Qt.rgba(0.36, 1, 0.9, 0.78) : Qt.rgba(0.22, 0.88, 0.82, 0.46)

                        Text {
                            anchors.centerIn: parent
                            text: mainwindows.leftMenuCollapsed ? ">" : "<"
                            font.pixelSize: 21
                            font.bold: true
                            color: collapseArea.containsMouse ? "white" : Theme.controlHover
                        }
                        MouseArea {
                            id: collapseArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: mainwindows.leftMenuCollapsed = !mainwindows.leftMenuCollapsed
                        }
                    }
                }

                ToolsIndicators {
                    id: menuTool
                    objectName: "menuTool"
                    anchors.top: logoStrip.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    collapsed: mainwindows.leftMenuCollapsed
                    model: GenToolbox.toolsManager.settingsPages
                    Component.onCompleted: init(true)
                    onSClick2: mainwindows.showPage(index)
                }
            }

            StackLayout {
                id: rightStack
                objectName: "rightStack"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Repeater {
                    id: pageRepeater
                    model: GenToolbox.toolsManager.settingsPages

                    Loader {
                        id: pageLoader
                        objectName: "pageLoader" + index
                        readonly property url pageUrl: modelData.url
                        // Pages are separate work items; one that is not
                        // built into this program yet simply stays empty.
                        property bool _pageAvailable: false
                        property bool _probed: false

                        function _copyResizing() {
                            if (!item)
                                return
                            try {
                                if ("resizingWindow" in item)
                                    item.resizingWindow = mainwindows.resizingWindow
                            } catch (e) {
                                // A page may declare it read-only; nothing to push then.
                            }
                        }

                        // A page is built in the background and never given up
                        // half-way: cancelling an incubation in flight destroys
                        // half-made objects Qt still refers to and crashes the
                        // window. A page left while it is being built finishes,
                        // hidden (the stack shows only the current loader), and
                        // is let go on the next turn of the event loop, outside
                        // the incubator's own completion call.
                        readonly property bool _selected: mainwindows._loadInitialPage
                                                          && index === rightStack.currentIndex
                        property bool _finishing: false
                        onStatusChanged: {
                            if (status === Loader.Loading)
                                _finishing = true
                            else if (_finishing)
                                releaseTimer.restart()
                        }
                        Timer {
                            id: releaseTimer
                            interval: 0
                            onTriggered: pageLoader._finishing = false
                        }

                        asynchronous: true
                        active: _selected || _finishing
                        // The keyboard stays with the page on screen: a page
                        // built hidden after the user moved on must not inherit
                        // the focus its loader held the last time it was shown.
                        focus: _selected
                        source: (active && _pageAvailable) ? pageUrl : ""
                        onLoaded: {
                            _copyResizing()
                            mainwindows._handRecordingTo(pageLoader)
                        }

                        // Probe without instantiating anything, so a missing
                        // page file costs no warning. Only once the page is
                        // first shown: a page never opened is never compiled.
                        onActiveChanged: {
                            if (!active || _probed)
                                return
                            _probed = true
                            var probe = Qt.createComponent(pageUrl, Component.Asynchronous)
                            var settle = function () {
                                if (probe.status === Component.Ready)
                                    pageLoader._pageAvailable = true
                                else if (probe.status === Component.Error)
                                    pageLoader._pageAvailable = false
                                else
                                    return
                                probe.destroy()
                            }
                            if (probe.status === Component.Loading)
                                probe.statusChanged.connect(settle)
                            else
                                settle()
                        }

                        Connections {
                            target: mainwindows
                            function onResizingWindowChanged() { pageLoader._copyResizing() }
                        }
                    }
                }
            }
        }
    }

    UpgradeWindow {
        id: _upgradeWindow
        objectName: "upgradeWindow"
        // Inside the frame, below the title bar: the transparent margin
        // stays clear and the title bar's buttons keep working.
        anchors.fill: rect
        uncoveredTop: titleStrip.height
        cornerRadius: rect.radius
    }

    Repeater {
        id: resizeHandles
        // left, right, top, bottom edges, then the four corners on top of them
        model: [
            { l: true,  t: false, r: false, b: false, name: "resizeLeft" },
            { l: false, t: false, r: true,  b: false, name: "resizeRight" },
            { l: false, t: true,  r: false, b: false, name: "resizeTop" },
            { l: false, t: false, r: false, b: true,  name: "resizeBottom" },
            { l: true,  t: true,  r: false, b: false, name: "resizeTopLeft" },
            { l: false, t: true,  r: true,  b: false, name: "resizeTopRight" },
            { l: true,  t: false, r: false, b: true,  name: "resizeBottomLeft" },
            { l: false, t: false, r: true,  b: true,  name: "resizeBottomRight" }
        ]
        ResizeHandle {
            objectName: modelData.name
            readonly property real _bw: mainwindows.resizeBorderWidth
            targetWindow: mainwindows
            resizeLeft: modelData.l
            resizeTop: modelData.t
            resizeRight: modelData.r
            resizeBottom: modelData.b
            z: (modelData.l || modelData.r) && (modelData.t || modelData.b) ? 101 : 100
            width: (modelData.l || modelData.r) ? _bw : mainwindows.contentItem.width
            height: (modelData.t || modelData.b) ? _bw : mainwindows.contentItem.height
            x: modelData.r ? mainwindows.contentItem.width - _bw : 0
            y: modelData.b ? mainwindows.contentItem.height - _bw : 0
            onResizeStarted: mainwindows.beginResize()
            onResizeRequested: mainwindows.resizeWindow(left, top, right, bottom)
            onResizeFinished: mainwindows.endResize()
        }
    }
}

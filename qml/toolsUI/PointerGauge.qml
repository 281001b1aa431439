import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../customize"
import "pointerGauge"
import "pointerGauge/gauge.js" as Gauge
import "common"
import "common/format.js" as Format
import SettingsKeys 1.0

// The output current as an analogue meter: range bar with the connection
// badge, the dial with its needle and glow, and four readings below it.
Item {
    id: root
    objectName: "pointerGaugePage"
    anchors.fill: parent
    // The decorative shapes reach past the page's edges.
    clip: true

    // Set by the main window while the user drags its edge: the dial then
    // stretches what it has drawn and repaints once at the end.
    property bool resizingWindow: false
    readonly property real pageBackgroundOpacity: (Window.window && Window.window.windowBackgroundOpacity !== undefined)
                                                  ? Number(Window.window.windowBackgroundOpacity) : 1

    property var _rangeOptions: Gauge.rangeOptions()
    property int _rangeIndex: Gauge.defaultRangeIndex
    readonly property var _hidLink: GenToolbox.hidLink
    readonly property var _settings: GenToolbox.genSettings
    property real _displayCurrent: Number(_hidLink.mainOutputCurrent)
    property real _needleCurrent: 0
    // The latest packet's current: what the read-out says. The needle may
    // still be on its way there, or stay a fraction of a pixel short of it.
    property real _readoutCurrent: 0
    // The last values handed to the needle's and the glow's animations. A
    // new current is handed on only when it moves that part by a device
    // pixel or more; smaller changes would cost 260 ms of frames that show
    // nothing.
    property real _needleGoal: 0
    property real _glowGoal: 0
    property real _glowCurrent: 0
    property real _displayVoltage: Number(_hidLink.mainInputVoltage)
    property real _displayMah: Number(_hidLink.mainMah)
    property real _displayTimeSec: Number(_hidLink.mainTimeSec)
    property real _displayRangeMax: Gauge.rangeMaxFor(_rangeOptions, _rangeIndex, _displayCurrent)
    // The read-out beyond the shown range, and the range option to suggest.
    readonly property bool _overRange: Gauge.overRange(_rangeOptions, _rangeIndex, _readoutCurrent)
    readonly property int _rangeHint: Gauge.rangeHintIndex(_rangeOptions, _rangeIndex, _readoutCurrent)
    // Off until the start values are in place: a page opens at the live
    // current without sweeping the needle up from zero.
    property bool _animate: false

    readonly property real w: ScreenTools.defaultFontPixelWidth

    readonly property color pageTop: Theme.pageTop
    readonly property color pageBottom: Theme.pageBottom
    readonly property color rangePanelTop: Theme.rangePanelTop
    readonly property color infoPanelTop: Theme.infoPanelTop
    readonly property color panelColor: Theme.panelFill
    readonly property color panelDeep: Theme.panelDeep
    readonly property color panelBorder: Theme.panelBorder
    readonly property color cardColor: Theme.cardFill
    readonly property color cardBorder: Theme.cardBorder
    readonly property color accentBlue: Theme.accentBlue
    readonly property color accentCyan: Theme.accent
    readonly property color accentGreen: Theme.accentGreen
    readonly property color currentColor: Theme.current
    readonly property color titleColor: Theme.titleText
    readonly property color dimText: Theme.dimText
    readonly property color valueColor: Theme.valueText

    function formatMetric(value, digits, unit) { return Format.formatMetric(value, unit, digits) }
    function formatSeconds(value) { return Format.formatSeconds(value) }
    // The link's channel table, read once: each read of the property makes
    // a new JavaScript copy of all fourteen channels, which every card's
    // binding would otherwise do again on every packet.
    readonly property var _channels: _hidLink.channels
    // A value shown with the unit and decimals of the link's channel `name`.
    function _channelText(name, value) {
        var channel = _channels[name]
        return formatMetric(value, channel.decimals, " " + channel.unit)
    }
    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, pageBackgroundOpacity) }
    function cssRgba(red, green, blue, opacity) { return Gauge.cssRgba(red, green, blue, opacity, pageBackgroundOpacity) }
    function autoRangeForCurrent(value) { return Gauge.autoRangeForCurrent(value) }
    function scaleLabelForRatio(ratio) { return Gauge.scaleLabel(_displayRangeMax, ratio) }
    function gaugeDisplayValue() { return Gauge.displayValue(_readoutCurrent, _displayRangeMax) }
    function gaugeDisplayUnit() { return Gauge.displayUnit(_displayRangeMax) }

    function selectRange(index) {
        _rangeIndex = index
        _settings.writeKey(SettingsKeys.GaugeCurrentRangeIndex, index)
        gaugeCanvas.requestPaint()
    }

    // Whether a part `reach` pixels from the dial's centre moves visibly when
    // the current goes from `from` to `to`. The full scale is worked out for
    // `to` here: in Auto the range's own binding may not have seen it yet.
    function _movesVisibly(from, to, reach) {
        var rangeMax = Gauge.rangeMaxFor(_rangeOptions, _rangeIndex, to)
        if (rangeMax !== _displayRangeMax)
            return true
        return Gauge.movesVisibly(from, to, rangeMax, reach, Screen.devicePixelRatio)
    }

    // The read-out, the needle and the glow are all at `current` and the glow
    // is not falling: a reading that repeats it (a tester sends its reading
    // ten times a second when nothing changes) has nothing to update.
    function _settledAt(current) {
        return current === _readoutCurrent && current === _needleGoal && current === _glowGoal && !glowFall.running
    }

    function updateNeedleCurrent(nextCurrent) {
        _readoutCurrent = nextCurrent
        if (!_animate || _movesVisibly(_needleGoal, nextCurrent, gaugeCanvas.needleReach)) {
            _needleGoal = nextCurrent
            _needleCurrent = nextCurrent
        }
    }

    function updateGlowCurrent(nextCurrent) {
        if (Gauge.glowFollows(_glowCurrent, nextCurrent)) {
            var wasHolding = glowFall.running
            glowFall.stop()
            if (wasHolding || !_animate || _movesVisibly(_glowGoal, nextCurrent, gaugeCanvas.glowReach)) {
                _glowGoal = nextCurrent
                _glowCurrent = nextCurrent
            }
            return
        }
        glowFall.target = nextCurrent
        if (!glowFall.running) {
            _glowGoal = nextCurrent
            glowFall.drop(_glowCurrent)
            // With the Behavior off, this write also stops a rise still
            // under way: the glow holds where it was at the drop.
            _glowCurrent = glowFall.held
        }
    }

    Behavior on _needleCurrent {
        enabled: root._animate
        NumberAnimation { id: needleAnimation; duration: 260; easing.type: Easing.OutCubic }
    }
    // Following; during a hold and fall the glow is set from the rule instead.
    Behavior on _glowCurrent {
        enabled: root._animate && !glowFall.running
        NumberAnimation { id: glowAnimation; duration: Gauge.glowFollowMs; easing.type: Easing.OutCubic }
    }
    // Whether the needle or the glow is on its way to a new current (not
    // the glow's fall after a drop): each running animation asks for a
    // frame per vsync.
    readonly property bool needleMoving: needleAnimation.running
    readonly property bool glowMoving: glowAnimation.running

    // The hold and the fall after a drop; a rise stops it.
    GlowFall {
        id: glowFall
        objectName: "glowFall"
        onValueChanged: {
            if (running)
                root._glowCurrent = value
        }
    }

    Connections {
        target: root._hidLink
        function onMeasurementChanged() {
            var current = Format.toNumber(root._hidLink.mainOutputCurrent)
            if (!isNaN(current) && !root._settledAt(current)) {
                root.updateNeedleCurrent(current)
                root.updateGlowCurrent(current)
            }
        }
    }

    Component.onCompleted: {
        _rangeIndex = Gauge.clampRangeIndex(_settings.readKey(SettingsKeys.GaugeCurrentRangeIndex),
                                            _rangeOptions.length)
        _needleCurrent = _displayCurrent
        _needleGoal = _displayCurrent
        _readoutCurrent = _displayCurrent
        _glowCurrent = _displayCurrent
        _glowGoal = _displayCurrent
        glowFall.target = _displayCurrent
        _animate = true
    }

    // Where an item of the layout sits in the page. Reading every ancestor's
    // position makes this a binding that follows the layout.
    function _placeIn(item) {
        var x = 0, y = 0
        for (var p = item; p && p !== root; p = p.parent) {
            x += p.x
            y += p.y
        }
        return Qt.rect(x, y, item.width, item.height)
    }
    readonly property rect _panelRect: _placeIn(mainPanel)
    readonly property rect _rangeBarRect: _placeIn(rangeBar)

    // Everything behind the range buttons and the dial that only the size and
    // the opacity change: the page's gradient, the two soft shapes, the main
    // panel and the range bar's frame, drawn as one texture. The layout below
    // places the live parts; these frames follow its geometry.
    StaticGroup {
        id: backdrop
        objectName: "pageBackdrop"
        anchors.fill: parent
        inputs: [root.pageBackgroundOpacity, pageBackground.cornerRadius, root._panelRect, root._rangeBarRect]

        PageBackground {
            id: pageBackground
            anchors.fill: parent
            topColor: root.bgColor(root.pageTop, 1)
            bottomColor: root.bgColor(root.pageBottom, 1)
        }
        Rectangle {
            width: 0.34 * root.width
            height: 0.42 * root.height
            x: -0.16 * width
            y: -0.08 * height
            radius: width / 2
            color: Qt.rgba(0.13, 0.62, 0.84, 0.08 * root.pageBackgroundOpacity)
        }
        Rectangle {
            width: 0.26 * root.width
            height: 0.32 * root.height
            x: 0.76 * root.width
            y: 0.06 * root.height
            radius: width / 2
            color: Qt.rgba(0.2, 0.9, 0.82, 0.06 * root.pageBackgroundOpacity)
        }
        Rectangle {
            objectName: "mainPanelFrame"
            x: root._panelRect.x
            y: root._panelRect.y
            width: root._panelRect.width
            height: root._panelRect.height
            radius: 18
            border.width: 1
            border.color: root.bgColor(root.panelBorder, 1)
            gradient: Gradient {
                GradientStop { position: 0; color: root.bgColor(root.rangePanelTop, 1) }
                GradientStop { position: 1; color: root.bgColor(root.panelColor, 1) }
            }

            Rectangle {
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: parent.radius
                anchors.rightMargin: parent.radius
                height: 1
                color: Qt.rgba(0.2, 0.91, 0.76, 0.3 * root.pageBackgroundOpacity)
            }
        }
        Rectangle {
            objectName: "rangeBarFrame"
            x: root._rangeBarRect.x
            y: root._rangeBarRect.y
            width: root._rangeBarRect.width
            height: root._rangeBarRect.height
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.22 * root.pageBackgroundOpacity)
            border.width: 1
            border.color: Qt.rgba(0.2, 0.91, 0.76, 0.14 * root.pageBackgroundOpacity)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 1.6 * root.w
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 1.1 * root.w

            // Its frame is drawn in the backdrop.
            Item {
                id: mainPanel
                objectName: "mainPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    id: panelColumn
                    anchors.fill: parent
                    anchors.margins: 1.4 * root.w
                    spacing: 0.9 * root.w

                    // Its frame is drawn in the backdrop.
                    Item {
                        id: rangeBar
                        objectName: "rangeBar"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 4.1 * root.w

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 1 * root.w
                            anchors.rightMargin: statusBadge.width + 1.6 * root.w
                            spacing: 0.7 * root.w

                            GenLabel {
                                objectName: "rangeLabel"
                                text: qsTr("Range", "量程档")
                                color: root.dimText
                                font.pointSize: 11
                            }
                            Repeater {
                                model: root._rangeOptions
                                RangeButton {
                                    objectName: "rangeButton" + index
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 5.2 * root.w
                                    Layout.preferredHeight: 3.1 * root.w
                                    Layout.alignment: Qt.AlignVCenter
                                    text: modelData.label
                                    selected: index === root._rangeIndex
                                    hinted: index === root._rangeHint
                                    pageOpacity: root.pageBackgroundOpacity
                                    valueColor: root.valueColor
                                    accentCyan: root.accentCyan
                                    onClicked: root.selectRange(index)
                                }
                            }
                        }

                        Rectangle {
                            id: statusBadge
                            objectName: "statusBadge"
                            readonly property bool connected: root._hidLink.connected
                            anchors.right: parent.right
                            anchors.rightMargin: 1 * root.w
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(8.5 * root.w, statusText.implicitWidth + 3.4 * root.w)
                            height: 2.7 * root.w
                            radius: height / 2
                            color: connected ? Qt.rgba(0.1, 0.4, 0.22, 0.58 * root.pageBackgroundOpacity)
                                             : Qt.rgba(0.02, 0.06, 0.08, 0.48 * root.pageBackgroundOpacity)
                            border.width: 1
                            border.color: connected ? Qt.rgba(0.49, 0.91, 0.56, 0.72 * root.pageBackgroundOpacity)
                                                    : root.bgColor(root.cardBorder, 0.92)

                            Row {
                                anchors.centerIn: parent
                                spacing: 0.55 * root.w
                                Rectangle {
                                    objectName: "statusDot"
                                    width: 8
                                    height: 8
                                    radius: 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: statusBadge.connected ? root.accentGreen : Theme.idle
                                }
                                Text {
                                    id: statusText
                                    objectName: "statusText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: statusBadge.connected ? qsTr("Connected", "已连接") : qsTr("Not Connected", "未连接")
                                    color: statusBadge.connected ? root.accentGreen : root.dimText
                                    font.family: GenFontManager.mainFontFamily
                                    font.pointSize: 10
                                    font.bold: statusBadge.connected
                                    renderType: Text.NativeRendering
                                }
                            }
                        }
                    }

                    Item {
                        id: gaugeArea
                        objectName: "gaugeArea"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // 45 w where the page has the room; in the smallest
                        // window that is more than is left under the range bar,
                        // and the dial shrinks instead of spilling out of the page.
                        Layout.minimumHeight: Math.min(45 * root.w,
                                                       Math.max(0, panelColumn.height - rangeBar.height - panelColumn.spacing))

                        GaugeDial {
                            id: gaugeCanvas
                            objectName: "gaugeCanvas"
                            anchors.fill: parent
                            currentValue: root._needleCurrent
                            readoutValue: root._readoutCurrent
                            glowValue: root._glowCurrent
                            rangeMaxValue: root._displayRangeMax
                            overRange: root._overRange
                            pageOpacity: root.pageBackgroundOpacity
                            fontFamily: GenFontManager.mainFontFamily
                            unit: root.w
                            holdSize: root.resizingWindow
                        }

                        Item {
                            id: meterStatusOverlay
                            objectName: "meterStatusOverlay"
                            anchors.fill: parent
                            anchors.margins: 2.2 * root.w

                            Rectangle {
                                id: bottomMetricsBar
                                objectName: "bottomMetricsBar"
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                anchors.leftMargin: 0.06 * meterStatusOverlay.width
                                anchors.rightMargin: 0.06 * meterStatusOverlay.width
                                anchors.bottomMargin: 0.045 * meterStatusOverlay.height
                                height: 7.2 * root.w
                                radius: 12
                                color: root.bgColor(root.cardColor, 0.7)
                                border.width: 1
                                border.color: root.bgColor(root.cardBorder, 0.95)

                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 1 * root.w
                                    anchors.rightMargin: 1 * root.w
                                    anchors.topMargin: 0.45 * root.w
                                    anchors.bottomMargin: 0.45 * root.w
                                    spacing: 0.8 * root.w

                                    MetricCard {
                                        objectName: "metricCard0"
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: 10
                                        titleText: qsTr("Voltage", "电压")
                                        valueText: root._channelText("mainInputVoltage", root._displayVoltage)
                                        accentColor: root.accentCyan
                                        titleColor: root.dimText
                                        color: root.bgColor(root.cardColor, 0.78)
                                        border.color: root.bgColor(root.cardBorder, 0.92)
                                    }
                                    MetricCard {
                                        objectName: "metricCard1"
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: 10
                                        titleText: qsTr("Current", "电流")
                                        valueText: root._channelText("mainOutputCurrent", root._displayCurrent)
                                        accentColor: root.currentColor
                                        titleColor: root.dimText
                                        color: root.bgColor(root.cardColor, 0.78)
                                        border.color: root.bgColor(root.cardBorder, 0.92)
                                    }
                                    MetricCard {
                                        objectName: "metricCard2"
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: 10
                                        titleText: qsTr("Time", "时间")
                                        valueText: root.formatSeconds(root._displayTimeSec)
                                        accentColor: Theme.warning
                                        titleColor: root.dimText
                                        color: root.bgColor(root.cardColor, 0.78)
                                        border.color: root.bgColor(root.cardBorder, 0.92)
                                    }
                                    MetricCard {
                                        objectName: "metricCard3"
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: 10
                                        titleText: qsTr("Capacity", "容量")
                                        valueText: root._channelText("mainMah", root._displayMah)
                                        accentColor: Theme.capacity
                                        titleColor: root.dimText
                                        color: root.bgColor(root.cardColor, 0.78)
                                        border.color: root.bgColor(root.cardBorder, 0.92)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

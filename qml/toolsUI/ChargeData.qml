import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../customize"
import "chargeData"
import "chargeData/chargeData.js" as Charge
import "common"
import "common/format.js" as Format

// Read-only dashboard of the Type-C input: voltage, current and power, the
// link state, time and capacity counters, the four signal lines and whether
// the source is fast charging. Everything follows the link by binding.
Item {
    id: root
    objectName: "chargeDataPage"
    anchors.fill: parent
    // The decorative shapes reach past the page's edges.
    clip: true

    readonly property var _hidLink: GenToolbox.hidLink
    property bool fastCharge: Charge.isFastCharge(_hidLink.typeCInputVoltage)
    readonly property real pageBackgroundOpacity: (Window.window && Window.window.windowBackgroundOpacity !== undefined)
                                                  ? Number(Window.window.windowBackgroundOpacity) : 1
    readonly property real w: ScreenTools.defaultFontPixelWidth
    readonly property bool compactLayout: Charge.isCompact(width, height, w)
    readonly property real contentScale: Charge.contentScale(width, height)
    readonly property real pageMargin: (compactLayout ? 1.1 : 2) * w
    readonly property real pageSpacing: (compactLayout ? 0.85 : 1.6) * w

    readonly property color pageTop: Theme.pageTop
    readonly property color pageBottom: Theme.pageBottom
    readonly property color panelColor: Theme.panelFill
    readonly property color panelBorder: Theme.panelBorder
    readonly property color cardColor: Theme.cardFill
    readonly property color cardBorder: Theme.cardBorder
    readonly property color segmentDark: Theme.segmentFill
    readonly property color valueColor: Theme.chargeValueText
    readonly property color titleColor: Theme.chargeTitleText
    readonly property color dimText: Theme.chargeDimText
    readonly property color accentBlue: Theme.accentBlue
    readonly property color accentCyan: Theme.accent
    readonly property color accentGreen: Theme.accentGreen
    readonly property color accentGold: Theme.accentGold
    readonly property color accentRed: Theme.accentRed

    function scaledPoint(size) { return Charge.scaledPoint(size, contentScale) }
    function adaptivePoint(normalSize, compactSize) {
        return Charge.adaptivePoint(normalSize, compactSize, compactLayout, contentScale)
    }
    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, pageBackgroundOpacity) }
    function formatMetric(value, unit, digits) { return Format.formatMetric(value, unit, digits) }
    function formatSeconds(value) { return Format.formatSeconds(value) }
    // Kept from the first read: the property hands out a fresh JavaScript
    // copy of the whole table each time, and seven cards would make theirs
    // on every packet.
    readonly property var _channels: _hidLink.channels
    // A value of the link with the unit and decimals of its channel.
    function _channelText(name) {
        var channel = _channels[name]
        return formatMetric(_hidLink[name], channel.unit, channel.decimals)
    }
    function _pick(normal, compact) { return compactLayout ? compact : normal }
    function _solid(colorValue, floor) {
        return Qt.rgba(colorValue.r, colorValue.g, colorValue.b, Math.max(floor, pageBackgroundOpacity))
    }

    Component {
        id: valueCardComponent
        ValueCard {
            unit: root.w
            compact: root.compactLayout
            contentScale: root.contentScale
            pageOpacity: root.pageBackgroundOpacity
        }
    }
    Component {
        id: infoCardComponent
        InfoCard {
            unit: root.w
            compact: root.compactLayout
            contentScale: root.contentScale
            pageOpacity: root.pageBackgroundOpacity
        }
    }
    Component {
        id: signalCardComponent
        SignalCard {
            unit: root.w
            compact: root.compactLayout
            contentScale: root.contentScale
            pageOpacity: root.pageBackgroundOpacity
        }
    }

    // The page's gradient and its two soft shapes, drawn as one texture.
    StaticGroup {
        id: backdrop
        objectName: "pageBackdrop"
        anchors.fill: parent
        inputs: [root.pageBackgroundOpacity, pageBackground.cornerRadius]

        PageBackground {
            id: pageBackground
            anchors.fill: parent
            topColor: root.bgColor(root.pageTop, 1)
            bottomColor: root.bgColor(root.pageBottom, 1)
        }
        Rectangle {
            width: 0.34 * root.width
            height: 0.40 * root.height
            x: -0.18 * width
            y: -0.06 * height
            radius: width / 2
            color: Qt.rgba(0.13, 0.62, 0.84, 0.08 * root.pageBackgroundOpacity)
        }
        Rectangle {
            width: 0.26 * root.width
            height: 0.32 * root.height
            x: 0.76 * root.width
            y: 0.04 * root.height
            radius: width / 2
            color: Qt.rgba(0.2, 0.9, 0.82, 0.06 * root.pageBackgroundOpacity)
        }
    }

    Flickable {
        id: contentFlick
        objectName: "contentFlick"
        anchors.fill: parent
        anchors.margins: root.pageMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: contentColumn.height
        interactive: contentHeight > height

        ColumnLayout {
            id: contentColumn
            objectName: "contentColumn"
            // The four sections at their preferred heights. Written out
            // rather than read from implicitHeight, which the layout itself
            // recomputes when its height changes (a binding loop).
            readonly property real naturalHeight: (root._pick(10, 8.6) + root._pick(14, 12.2) + root._pick(8, 7.2)
                                                   + root._pick(18, 15.8)) * root.w + 3 * spacing
            width: contentFlick.width
            height: Math.max(contentFlick.height, naturalHeight)
            spacing: root.pageSpacing

            // Header: title, charge mode and its badge.
            Rectangle {
                id: headerPanel
                objectName: "headerPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: root._pick(10, 8.6) * root.w
                radius: 16
                color: root.bgColor(root.panelColor, 0.92)
                border.width: 1
                border.color: root.bgColor(root.panelBorder, 1)

                Rectangle {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: parent.radius
                    anchors.rightMargin: parent.radius
                    height: 1
                    color: Qt.rgba(0.2, 0.91, 0.76, 0.3 * root.pageBackgroundOpacity)
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: root._pick(1.6, 1) * root.w
                    spacing: root._pick(1.4, 0.8) * root.w

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        spacing: root._pick(6, 2)
                        GenLabel {
                            objectName: "pageTitle"
                            Layout.fillWidth: true
                            text: qsTr("Charge Data Collect", "充电数据采集")
                            color: root.valueColor
                            font.pointSize: root.adaptivePoint(20, 16)
                            elide: Text.ElideRight
                        }
                        GenLabel {
                            objectName: "pageSubtitle"
                            Layout.fillWidth: true
                            text: qsTr("TYPE-C measurement dashboard", "TYPE-C 测量仪表板")
                            color: root.dimText
                            font.pointSize: root.adaptivePoint(11, 10)
                            elide: Text.ElideRight
                        }
                    }
                    Item { Layout.preferredWidth: root._pick(2, 0.6) * root.w }

                    Rectangle {
                        id: chargeModeSwitch
                        objectName: "chargeModeSwitch"
                        Layout.preferredWidth: root._pick(27, 22) * root.w
                        Layout.preferredHeight: root._pick(4.4, 3.8) * root.w
                        Layout.alignment: Qt.AlignVCenter
                        radius: 12
                        color: Qt.rgba(0, 0, 0, 0.22 * root.pageBackgroundOpacity)
                        border.width: 1
                        border.color: Qt.rgba(0.2, 0.91, 0.76, 0.16 * root.pageBackgroundOpacity)

                        RowLayout {
                            anchors.fill: parent
                            anchors.margins: 6
                            spacing: 6
                            Repeater {
                                model: 2
                                Rectangle {
                                    readonly property bool active: (index === 0) === root.fastCharge
                                    objectName: index === 0 ? "fastSegment" : "slowSegment"
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    Layout.preferredWidth: 10
                                    radius: 10
                                    color: active ? root._solid(index === 0 ? root.accentGold : root.accentCyan, 0.58)
                                                  : root.bgColor(root.segmentDark, 0.8)
                                    GenLabel {
                                        objectName: "segmentLabel"
                                        anchors.fill: parent
                                        anchors.leftMargin: 4
                                        anchors.rightMargin: 4
                                        text: index === 0 ? qsTr("Fast Charge", "快充") : qsTr("Slow Charge", "慢充")
                                        color: parent.active ? Theme.textOnAccent : root.dimText
                                        font.pointSize: root.adaptivePoint(13, 11)
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        id: chargeBadge
                        objectName: "chargeBadge"
                        readonly property real diameter: root._pick(4.6, 4.1) * root.w
                        Layout.preferredWidth: diameter
                        Layout.preferredHeight: diameter
                        Layout.alignment: Qt.AlignVCenter
                        radius: diameter / 2
                        color: root._solid(root.fastCharge ? root.accentGold : root.accentCyan, 0.58)
                        border.width: 1
                        border.color: root.fastCharge ? Qt.rgba(1, 0.94, 0.66, Math.max(0.55, root.pageBackgroundOpacity))
                                                      : Qt.rgba(0.6, 0.98, 0.94, Math.max(0.55, root.pageBackgroundOpacity))
                        GenLabel {
                            objectName: "chargeBadgeText"
                            anchors.centerIn: parent
                            text: root.fastCharge ? qsTr("F") : qsTr("S")
                            color: Theme.textOnAccent
                            font.pointSize: root.adaptivePoint(18, 15)
                        }
                    }
                }
            }

            // Voltage, current and power.
            RowLayout {
                objectName: "metricRow"
                Layout.fillWidth: true
                Layout.fillHeight: false // a nested layout would take a share of spare height
                Layout.preferredHeight: root._pick(14, 12.2) * root.w
                spacing: root._pick(1.4, 0.9) * root.w

                Loader {
                    objectName: "voltageCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: valueCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Voltage", "电压") })
                        item.unitHint = Qt.binding(function () { return qsTr("TYPE-C input voltage", "TYPE-C 输入电压") })
                        item.iconText = "V"
                        item.valueText = Qt.binding(function () { return root._channelText("typeCInputVoltage") })
                        item.accentColor = Qt.binding(function () { return root.fastCharge ? root.accentGreen : root.accentGold })
                    }
                }
                Loader {
                    objectName: "currentCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: valueCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Current", "电流") })
                        item.unitHint = Qt.binding(function () { return qsTr("TYPE-C input current", "TYPE-C 输入电流") })
                        item.iconText = "A"
                        item.valueText = Qt.binding(function () { return root._channelText("typeCInputCurrent") })
                        item.accentColor = Qt.binding(function () { return root.accentCyan })
                    }
                }
                Loader {
                    objectName: "powerCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: valueCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Power", "功率") })
                        item.unitHint = Qt.binding(function () { return qsTr("TYPE-C input power", "TYPE-C 输入功率") })
                        item.iconText = "P"
                        item.valueText = Qt.binding(function () { return root._channelText("typeCInputPower") })
                        item.accentColor = Qt.binding(function () { return root.accentGold })
                    }
                }
            }

            // Link state and the Type-C counters.
            RowLayout {
                objectName: "infoRow"
                Layout.fillWidth: true
                Layout.fillHeight: false // a nested layout would take a share of spare height
                Layout.preferredHeight: Math.max(root._pick(8, 7.2) * root.w,
                                                 statusCardLoader.item ? statusCardLoader.item.implicitHeight : 0)
                spacing: root._pick(1.4, 0.9) * root.w

                Loader {
                    id: statusCardLoader
                    objectName: "statusCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: infoCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Device Status", "设备状态") })
                        item.valueText = Qt.binding(function () {
                            return root._hidLink.connected ? qsTr("Connected", "已连接") : qsTr("Not Connected", "未连接")
                        })
                        item.accentColor = Qt.binding(function () { return root._hidLink.connected ? root.accentGreen : Theme.idle })
                    }
                }
                Loader {
                    objectName: "elapsedCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: infoCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Elapsed Time", "累计时间") })
                        item.valueText = Qt.binding(function () { return root.formatSeconds(root._hidLink.typeCTimeSec) })
                        item.accentColor = Qt.binding(function () { return root.accentGold })
                    }
                }
                Loader {
                    objectName: "capacityCard"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 10
                    sourceComponent: infoCardComponent
                    onLoaded: {
                        item.titleText = Qt.binding(function () { return qsTr("Capacity Counter", "容量计数") })
                        item.valueText = Qt.binding(function () { return root._channelText("typeCMah") })
                        item.accentColor = Qt.binding(function () { return root.accentGreen })
                    }
                }
            }

            // The four signal lines.
            Rectangle {
                id: signalPanel
                objectName: "signalPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: root._pick(18, 15.8) * root.w
                Layout.minimumHeight: root._pick(18, 15.8) * root.w
                radius: 16
                color: root.bgColor(root.panelColor, 0.92)
                border.width: 1
                border.color: root.bgColor(root.panelBorder, 1)

                Rectangle {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: parent.radius
                    anchors.rightMargin: parent.radius
                    height: 1
                    color: Qt.rgba(0.2, 0.91, 0.76, 0.22 * root.pageBackgroundOpacity)
                }

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: root._pick(1.5, 1) * root.w
                    spacing: root._pick(1.2, 0.8) * root.w

                    GenLabel {
                        objectName: "signalHeading"
                        text: qsTr("Signal Lines", "信号线电压")
                        color: root.valueColor
                        font.pointSize: root.adaptivePoint(15, 13)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        spacing: root._pick(1.2, 0.8) * root.w

                        Repeater {
                            model: [
                                { title: "CC1", key: "typeCCC1Voltage", accent: root.accentCyan },
                                { title: "CC2", key: "typeCCC2Voltage", accent: root.accentBlue },
                                { title: "D+", key: "typeCDPlusVoltage", accent: root.accentGold },
                                { title: "D-", key: "typeCDMinusVoltage", accent: root.accentRed }
                            ]
                            Loader {
                                objectName: "signalCard" + index
                                readonly property var line: modelData
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                Layout.preferredWidth: 10
                                sourceComponent: signalCardComponent
                                onLoaded: {
                                    var key = line.key
                                    item.titleText = line.title
                                    item.valueText = Qt.binding(function () { return root._channelText(key) })
                                    item.accentColor = line.accent
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

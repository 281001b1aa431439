import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"
import "sysSettings.js" as Logic

// The left panel of the system settings card: what the console is for, a
// snapshot of the connected device and three tips.
Rectangle {
    id: hero

    // The page's length unit, text scale and background opacity.
    property real unit: 8
    property real textScale: 1
    property real pageOpacity: 1
    property bool usbConnected: false
    property string deviceId: ""

    radius: 16
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgColor(Qt.rgba(0.11, 0.26, 0.34, 1), 0.95, hero.pageOpacity) }
        GradientStop { position: 1; color: Theme.bgColor(Theme.systemSettings.heroFill, 0.95, hero.pageOpacity) }
    }

    Column {
        id: column
        x: 2 * hero.unit
        y: 2 * hero.unit
        width: hero.width - 4 * hero.unit
        height: hero.height - 4 * hero.unit
        spacing: 1.4 * hero.unit

        Row {
            width: parent.width
            spacing: 1.4 * hero.unit
            Rectangle {
                id: badge
                width: 6.4 * hero.unit
                height: width
                radius: width / 2
                color: Qt.rgba(0.3, 0.83, 0.89, 0.14)
                border.width: 1
                border.color: Theme.systemSettings.heroAccent
                PageText {
                    anchors.centerIn: parent
                    textScale: hero.textScale
                    text: "SYS"
                    designSize: 14
                    font.bold: true
                    color: Theme.systemSettings.heroAccent
                }
            }
            Column {
                width: parent.width - badge.width - parent.spacing
                spacing: 4
                PageText {
                    objectName: "heroTitle"
                    textScale: hero.textScale
                    width: parent.width
                    text: qsTranslate("SysSettings", "System Console", "系统控制台")
                    designSize: 20
                    color: Theme.systemSettings.titleText
                }
                PageText {
                    textScale: hero.textScale
                    width: parent.width
                    text: qsTranslate("SysSettings", "Manage firmware update, device identity and language preferences from one panel.",
                                      "在同一界面中管理固件升级、设备身份信息和语言偏好。")
                    designSize: 12
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.12)
        }

        // Device snapshot.
        Rectangle {
            id: snapshot
            width: parent.width
            height: Math.max(23 * hero.unit, snapshotColumn.height + 3 * hero.unit)
            radius: 12
            color: Theme.bgColor(Qt.rgba(0.05, 0.1, 0.14, 1), 0.55, hero.pageOpacity)
            border.width: 1
            border.color: Qt.rgba(0.3, 0.83, 0.89, 0.22)
            Column {
                id: snapshotColumn
                x: 1.6 * hero.unit
                y: 1.6 * hero.unit
                width: parent.width - 3.2 * hero.unit
                spacing: 0.8 * hero.unit
                PageText {
                    textScale: hero.textScale
                    text: qsTranslate("SysSettings", "Device Snapshot", "设备概览")
                    designSize: 14
                    color: Theme.systemSettings.titleText
                }
                PageText {
                    textScale: hero.textScale
                    text: qsTranslate("SysSettings", "Connection", "连接状态")
                    designSize: 11
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "snapshotUsb"
                    textScale: hero.textScale
                    width: parent.width
                    readonly property bool usb: hero.usbConnected
                    text: usb ? qsTranslate("SysSettings", "USB Connected", "USB 已连接")
                              : qsTranslate("SysSettings", "USB Not Connected", "USB 未连接")
                    designSize: 14
                    color: usb ? Theme.systemSettings.ok : Theme.systemSettings.warning
                }
                PageText {
                    textScale: hero.textScale
                    text: qsTranslate("SysSettings", "Host ID", "主机ID")
                    designSize: 11
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "snapshotHostId"
                    textScale: hero.textScale
                    width: parent.width
                    text: Logic.orDashes(hero.deviceId)
                    designSize: 14
                    color: Theme.systemSettings.titleText
                }
            }
        }

        PageText {
            id: highlightsTitle
            textScale: hero.textScale
            text: qsTranslate("SysSettings", "Highlights", "操作提示")
            designSize: 14
            color: Theme.systemSettings.heroTitle
        }

        ListView {
            id: tips
            objectName: "heroTips"
            width: parent.width
            height: Math.max(0, column.height - y)
            clip: true
            spacing: hero.unit
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            model: [
                qsTranslate("SysSettings", "Use the firmware panel to verify connection before starting an upgrade.",
                            "开始升级前，先在固件面板确认连接状态。"),
                qsTranslate("SysSettings", "Language switching takes effect immediately and refreshes the interface.",
                            "语言切换会立即生效，并刷新当前界面。"),
                qsTranslate("SysSettings", "Keep the cable connected until the upgrade progress reaches 100 percent.",
                            "在升级进度到达 100% 前，不要断开连接线。")
            ]
            delegate: Item {
                width: tips.width
                height: tipText.height
                Rectangle {
                    id: dot
                    y: 0.6 * hero.unit
                    width: 6
                    height: 6
                    radius: 3
                    color: Theme.systemSettings.heroAccent
                }
                PageText {
                    id: tipText
                    x: dot.width + hero.unit
                    width: parent.width - x
                    textScale: hero.textScale
                    text: modelData
                    designSize: 11
                    color: Theme.systemSettings.heroText
                    wrapMode: Text.WordWrap
                    elide: Text.ElideNone
                    verticalAlignment: Text.AlignTop
                }
            }
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import "../common"

// The left panel of the system settings card: what the console is for, a
// snapshot of the connected device and three tips.
Rectangle {
    id: hero

    property var page: null
    readonly property real unit: page ? page.unit : 8
    readonly property var _manager: page ? page.systemManager : null
    readonly property var _link: page ? page.hidLink : null

    radius: 16
    gradient: Gradient {
        GradientStop { position: 0; color: hero.page ? hero.page.bgColor(Qt.rgba(0.11, 0.26, 0.34, 1), 0.95) : Qt.rgba(0.11, 0.26, 0.34, 0.95) }
        GradientStop { position: 1; color: hero.page ? hero.page.bgColor(hero.page.heroCardColor, 0.95) : Theme.systemSettings.heroFill }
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
                border.color: hero.page ? hero.page.heroAccentColor : Theme.systemSettings.heroAccent
                PageText {
                    anchors.centerIn: parent
                    page: hero.page
                    text: "SYS"
                    designSize: 14
                    font.bold: true
                    color: hero.page ? hero.page.heroAccentColor : Theme.systemSettings.heroAccent
                }
            }
            Column {
                width: parent.width - badge.width - parent.spacing
                spacing: 4
                PageText {
                    objectName: "heroTitle"
                    page: hero.page
                    width: parent.width
                    text: qsTranslate("SysSettings", "System Console", "系统控制台")
                    designSize: 20
                    color: hero.page ? hero.page.titleColor : "white"
                }
                PageText {
                    page: hero.page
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
            color: hero.page ? hero.page.bgColor(Qt.rgba(0.05, 0.1, 0.14, 1), 0.55) : Qt.rgba(0.05, 0.1, 0.14, 0.55)
            border.width: 1
            border.color: Qt.rgba(0.3, 0.83, 0.89, 0.22)
            Column {
                id: snapshotColumn
                x: 1.6 * hero.unit
                y: 1.6 * hero.unit
                width: parent.width - 3.2 * hero.unit
                spacing: 0.8 * hero.unit
                PageText {
                    page: hero.page
                    text: qsTranslate("SysSettings", "Device Snapshot", "设备概览")
                    designSize: 14
                    color: hero.page ? hero.page.titleColor : "white"
                }
                PageText {
                    page: hero.page
                    text: qsTranslate("SysSettings", "Connection", "连接状态")
                    designSize: 11
                    color: hero.page ? hero.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "snapshotUsb"
                    page: hero.page
                    width: parent.width
                    readonly property bool usb: hero._manager ? hero._manager.usbConnected : false
                    text: usb ? qsTranslate("SysSettings", "USB Connected", "USB 已连接")
                              : qsTranslate("SysSettings", "USB Not Connected", "USB 未连接")
                    designSize: 14
                    color: usb ? hero.page.okColor : hero.page.warnColor
                }
                PageText {
                    page: hero.page
                    text: qsTranslate("SysSettings", "Host ID", "主机ID")
                    designSize: 11
                    color: hero.page ? hero.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "snapshotHostId"
                    page: hero.page
                    width: parent.width
                    text: hero.page ? hero.page.orDashes(hero._link ? hero._link.deviceId : "") : "--"
                    designSize: 14
                    color: hero.page ? hero.page.titleColor : "white"
                }
            }
        }

        PageText {
            id: highlightsTitle
            page: hero.page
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
                    color: hero.page ? hero.page.heroAccentColor : Theme.systemSettings.heroAccent
                }
                PageText {
                    id: tipText
                    x: dot.width + hero.unit
                    width: parent.width - x
                    page: hero.page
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

import QtQuick 2.15
import "../common"

// Whether the firmware and update server answered its last probe.
Rectangle {
    id: strip

    // The page's length unit, text scale and background opacity.
    property real unit: 8
    property real textScale: 1
    property real pageOpacity: 1
    // Whether the server answered its last probe.
    property bool online: false

    height: Math.max(7.8 * unit, textColumn.height + 2 * unit)
    radius: 14
    color: Theme.bgColor(Theme.systemSettings.cardFill, 0.9, pageOpacity)
    border.width: 1
    border.color: Theme.systemSettings.cardBorder

    StatusDot {
        id: dot
        objectName: "serverDot"
        x: 1.8 * strip.unit
        anchors.verticalCenter: parent.verticalCenter
        diameter: 1.4 * strip.unit
        color: strip.online ? Theme.systemSettings.ok : Theme.systemSettings.warning
    }

    Column {
        id: textColumn
        anchors.left: dot.right
        anchors.leftMargin: 1.4 * strip.unit
        anchors.right: parent.right
        anchors.rightMargin: 1.8 * strip.unit
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        PageText {
            textScale: strip.textScale
            width: parent.width
            text: qsTranslate("SysSettings", "Server Link", "服务器连接")
            designSize: 14
            color: Theme.systemSettings.titleText
        }
        PageText {
            objectName: "serverLinkLine"
            textScale: strip.textScale
            width: parent.width
            text: strip.online ? qsTranslate("SysSettings", "Online, checked automatically every 10 seconds.", "在线，每 10 秒自动检测一次。")
                               : qsTranslate("SysSettings", "Offline or unreachable, retrying automatically.", "离线或不可达，正在自动重试。")
            designSize: 11
            color: strip.online ? Theme.systemSettings.onlineText : Theme.systemSettings.offlineText
        }
    }
}

import QtQuick 2.15
import "../common"

// Whether the firmware and update server answered its last probe.
Rectangle {
    id: strip

    property var page: null
    readonly property real unit: page ? page.unit : 8
    readonly property bool online: page && page.systemManager ? page.systemManager.serverConnected : false

    height: Math.max(7.8 * unit, textColumn.height + 2 * unit)
    radius: 14
    color: page ? page.bgColor(page.cardColor, 0.9) : Theme.systemSettings.cardFill
    border.width: 1
    border.color: page ? page.cardBorderColor : Theme.systemSettings.cardBorder

    StatusDot {
        id: dot
        objectName: "serverDot"
        x: 1.8 * strip.unit
        anchors.verticalCenter: parent.verticalCenter
        diameter: 1.4 * strip.unit
        color: strip.online ? strip.page.okColor : strip.page.warnColor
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
            page: strip.page
            width: parent.width
            text: qsTranslate("SysSettings", "Server Link", "服务器连接")
            designSize: 14
            color: strip.page ? strip.page.titleColor : "white"
        }
        PageText {
            objectName: "serverLinkLine"
            page: strip.page
            width: parent.width
            text: strip.online ? qsTranslate("SysSettings", "Online, checked automatically every 10 seconds.", "在线，每 10 秒自动检测一次。")
                               : qsTranslate("SysSettings", "Offline or unreachable, retrying automatically.", "离线或不可达，正在自动重试。")
            designSize: 11
            color: strip.online ? Theme.systemSettings.onlineText : Theme.systemSettings.offlineText
        }
    }
}

import QtQuick 2.15
import "../../customize"
import "../common"

// The controller's FEL state, the firmware type to write and the versions.
SettingsSection {
    id: panel

    readonly property real unit: page ? page.unit : 8
    readonly property var _manager: page ? page.systemManager : null
    readonly property bool _usb: _manager ? _manager.usbConnected : false
    readonly property bool _fel: _manager ? _manager.felReady : false
    property alias typesCombobox: typesCombobox

    title: qsTranslate("SysSettings", "MCU Firmware Upgrade", "MCU 固件升级")
    subtitle: qsTranslate("SysSettings", "Upgrade the controller firmware with a monitored progress flow.",
                          "以可监控的流程完成控制器固件升级。")

    // The status chip in the header's top right corner.
    Rectangle {
        id: chip
        objectName: "felChip"
        parent: panel
        anchors.right: parent.right
        anchors.rightMargin: panel.padding
        y: panel.padding
        height: 3.2 * panel.unit
        width: chipRow.width + 2.4 * panel.unit
        radius: height / 2
        color: panel.page ? panel.page.bgColor(panel.page.frameColor, 0.9) : Theme.systemSettings.frameFill
        border.width: 1
        border.color: panel.page ? panel.page.frameBorderColor : Theme.systemSettings.frameBorder
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 0.8 * panel.unit
            StatusDot {
                objectName: "felChipDot"
                anchors.verticalCenter: parent.verticalCenter
                diameter: panel.unit
                color: panel._fel ? panel.page.okColor : Theme.idle
            }
            PageText {
                objectName: "felChipText"
                page: panel.page
                text: panel._fel ? qsTranslate("SysSettings", "FEL Ready", "FEL 已就绪")
                                 : qsTranslate("SysSettings", "Waiting", "等待连接")
                designSize: 11
            }
        }
    }

    Flow {
        id: boxes
        width: parent.width
        spacing: panel.unit
        readonly property bool _stacked: width < 60 * panel.unit
        readonly property real _boxWidth: _stacked ? width : (width - spacing) / 2

        Rectangle {
            id: stateBox
            width: boxes._boxWidth
            height: stateGrid.height + 2 * panel.unit
            radius: 10
            color: panel.page ? panel.page.bgColor(panel.page.frameColor, 0.85) : Theme.systemSettings.frameFill
            border.width: 1
            border.color: panel.page ? panel.page.frameBorderColor : Theme.systemSettings.frameBorder

            Grid {
                id: stateGrid
                x: panel.unit
                y: panel.unit
                width: parent.width - 2 * panel.unit
                columns: 2
                rowSpacing: 0.8 * panel.unit
                columnSpacing: panel.unit
                verticalItemAlignment: Grid.AlignVCenter
                readonly property real _labelWidth: Math.min(15 * panel.unit, width * 0.42)

                PageText {
                    page: panel.page
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "Connection Status", "连接状态")
                    color: panel.page ? panel.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "connectionStatus"
                    page: panel.page
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    text: panel._usb ? qsTranslate("SysSettings", "Connected", "已连接")
                                     : qsTranslate("SysSettings", "Not Connected", "未连接")
                    color: panel._usb ? panel.page.okColor : panel.page.warnColor
                }
                PageText {
                    page: panel.page
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "FEL Status", "FEL 状态")
                    color: panel.page ? panel.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "felStatus"
                    page: panel.page
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    text: panel._fel ? qsTranslate("SysSettings", "Ready", "已就绪")
                                     : qsTranslate("SysSettings", "Not Ready", "未就绪")
                    color: panel._fel ? panel.page.okColor : panel.page.warnColor
                }
                PageText {
                    page: panel.page
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "Firmware Type", "固件类型")
                    color: panel.page ? panel.page.dimTextColor : Theme.systemSettings.dimText
                }
                GenCombobox {
                    id: typesCombobox
                    objectName: "typesCombobox"
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    height: 4.4 * panel.unit
                    model: panel._manager ? panel._manager.mcuTypes : []
                }
            }
        }

        Rectangle {
            id: versionBox
            width: boxes._boxWidth
            height: boxes._stacked ? versionGrid.height + 2 * panel.unit : stateBox.height
            radius: 10
            color: panel.page ? panel.page.bgColor(panel.page.frameColor, 0.85) : Theme.systemSettings.frameFill
            border.width: 1
            border.color: panel.page ? panel.page.frameBorderColor : Theme.systemSettings.frameBorder

            Grid {
                id: versionGrid
                x: panel.unit
                y: panel.unit
                width: parent.width - 2 * panel.unit
                columns: 2
                rowSpacing: 0.6 * panel.unit
                columnSpacing: panel.unit
                readonly property real _cell: (width - columnSpacing) / 2

                PageText {
                    page: panel.page
                    width: versionGrid._cell
                    text: qsTranslate("SysSettings", "Current Version", "当前版本号")
                    color: panel.page ? panel.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    page: panel.page
                    width: versionGrid._cell
                    text: qsTranslate("SysSettings", "Latest Version", "最新版本号")
                    color: panel.page ? panel.page.dimTextColor : Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "currentVersion"
                    page: panel.page
                    width: versionGrid._cell
                    text: panel.page ? panel.page.orDashes(panel.page.hidLink ? panel.page.hidLink.deviceVersion : "") : "--"
                    designSize: 18
                    font.bold: true
                    color: panel.page ? panel.page.titleColor : "white"
                }
                PageText {
                    objectName: "latestVersion"
                    page: panel.page
                    width: versionGrid._cell
                    text: panel.page ? panel.page.orDashes(panel.page.latestFirmwareVersion(typesCombobox.currentText)) : "--"
                    designSize: 18
                    font.bold: true
                    color: panel.page ? panel.page.accentColor : Theme.systemSettings.accent
                }
            }
        }
    }
}

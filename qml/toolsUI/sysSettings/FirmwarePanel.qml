import QtQuick 2.15
import "../../customize"
import "../common"
import "sysSettings.js" as Logic

// The controller's FEL state, the firmware type to write and the versions.
SettingsSection {
    id: panel

    // What the system manager and the link report, and the catalogue.
    property bool usbConnected: false
    property bool felReady: false
    property var firmwareTypes: []
    property string currentVersion: ""
    property string latestVersion: ""
    readonly property bool _usb: usbConnected
    readonly property bool _fel: felReady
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
        color: Theme.bgColor(Theme.systemSettings.frameFill, 0.9, panel.pageOpacity)
        border.width: 1
        border.color: Theme.systemSettings.frameBorder
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 0.8 * panel.unit
            StatusDot {
                objectName: "felChipDot"
                anchors.verticalCenter: parent.verticalCenter
                diameter: panel.unit
                color: panel._fel ? Theme.systemSettings.ok : Theme.idle
            }
            PageText {
                objectName: "felChipText"
                textScale: panel.textScale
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
            color: Theme.bgColor(Theme.systemSettings.frameFill, 0.85, panel.pageOpacity)
            border.width: 1
            border.color: Theme.systemSettings.frameBorder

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
                    textScale: panel.textScale
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "Connection Status", "连接状态")
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "connectionStatus"
                    textScale: panel.textScale
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    text: panel._usb ? qsTranslate("SysSettings", "Connected", "已连接")
                                     : qsTranslate("SysSettings", "Not Connected", "未连接")
                    color: panel._usb ? Theme.systemSettings.ok : Theme.systemSettings.warning
                }
                PageText {
                    textScale: panel.textScale
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "FEL Status", "FEL 状态")
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "felStatus"
                    textScale: panel.textScale
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    text: panel._fel ? qsTranslate("SysSettings", "Ready", "已就绪")
                                     : qsTranslate("SysSettings", "Not Ready", "未就绪")
                    color: panel._fel ? Theme.systemSettings.ok : Theme.systemSettings.warning
                }
                PageText {
                    textScale: panel.textScale
                    width: stateGrid._labelWidth
                    text: qsTranslate("SysSettings", "Firmware Type", "固件类型")
                    color: Theme.systemSettings.dimText
                }
                GenCombobox {
                    id: typesCombobox
                    objectName: "typesCombobox"
                    width: stateGrid.width - stateGrid._labelWidth - stateGrid.columnSpacing
                    height: 4.4 * panel.unit
                    model: panel.firmwareTypes
                }
            }
        }

        Rectangle {
            id: versionBox
            width: boxes._boxWidth
            height: boxes._stacked ? versionGrid.height + 2 * panel.unit : stateBox.height
            radius: 10
            color: Theme.bgColor(Theme.systemSettings.frameFill, 0.85, panel.pageOpacity)
            border.width: 1
            border.color: Theme.systemSettings.frameBorder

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
                    textScale: panel.textScale
                    width: versionGrid._cell
                    text: qsTranslate("SysSettings", "Current Version", "当前版本号")
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    textScale: panel.textScale
                    width: versionGrid._cell
                    text: qsTranslate("SysSettings", "Latest Version", "最新版本号")
                    color: Theme.systemSettings.dimText
                }
                PageText {
                    objectName: "currentVersion"
                    textScale: panel.textScale
                    width: versionGrid._cell
                    text: Logic.orDashes(panel.currentVersion)
                    designSize: 18
                    font.bold: true
                    color: Theme.systemSettings.titleText
                }
                PageText {
                    objectName: "latestVersion"
                    textScale: panel.textScale
                    width: versionGrid._cell
                    text: Logic.orDashes(panel.latestVersion)
                    designSize: 18
                    font.bold: true
                    color: Theme.systemSettings.accent
                }
            }
        }
    }
}

import QtQuick 2.15
import "../../customize"
import "../common"
import "sysSettings.js" as Logic

// Device identity, language, manuals, log export and the two switches.
SettingsSection {
    id: panel

    // The instrument's identity while it is connected, the language
    // choices, the two switches, and the last log export.
    property bool linked: false
    property string deviceId: ""
    property string deviceVersion: ""
    property var languageOptions: []
    property bool usbDebugEnabled: false
    property bool saveMeterHistory: false
    property bool autoRecord: false
    property string exportStatus: ""
    property bool exportPathKnown: false
    readonly property bool _linked: linked
    property alias languageCombo: languageCombo

    signal languageChosen(int index)
    signal manualClicked(bool chinese)
    signal exportClicked()
    signal exportStatusClicked()
    signal usbDebugToggled(bool checked)
    signal meterHistoryToggled(bool checked)
    signal autoRecordToggled(bool checked)

    title: qsTranslate("SysSettings", "Other Settings", "其他设置")
    subtitle: qsTranslate("SysSettings", "Review device identity information, switch the interface language, and open online manuals.",
                          "查看设备身份信息、切换界面语言并打开在线文档。")

    Column {
        width: parent.width
        spacing: panel.unit

        Grid {
            id: tiles
            width: parent.width
            columns: Math.max(2, Math.min(4, Math.floor((width + columnSpacing) / (20 * panel.unit))))
            columnSpacing: panel.unit
            rowSpacing: panel.unit
            readonly property real _tileWidth: (width - (columns - 1) * columnSpacing) / columns
            // One height for every tile: the tallest content, at least 8 units.
            readonly property real _tileHeight: Math.max(8 * panel.unit, hostIdTile.implicitHeight, hostVersionTile.implicitHeight,
                                                         languageTile.implicitHeight, docsTile.implicitHeight,
                                                         exportTile.implicitHeight, usbDebugTile.implicitHeight,
                                                         historyTile.implicitHeight, autoRecordTile.implicitHeight)

            SettingTile {
                id: hostIdTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Host ID", "主机ID")
                PageText {
                    objectName: "hostIdValue"
                    textScale: panel.textScale
                    width: parent.width
                    text: Logic.orDashes(panel.deviceId)
                    designSize: 13
                    font.bold: true
                    color: panel._linked ? Theme.systemSettings.accent : Theme.systemSettings.warning
                }
            }
            SettingTile {
                id: hostVersionTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Host Version", "主机版本号")
                PageText {
                    objectName: "hostVersionValue"
                    textScale: panel.textScale
                    width: parent.width
                    text: Logic.orDashes(panel.deviceVersion)
                    designSize: 13
                    font.bold: true
                    color: panel._linked ? Theme.systemSettings.accent : Theme.systemSettings.warning
                }
            }
            SettingTile {
                id: languageTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Language", "语言切换")
                GenCombobox {
                    id: languageCombo
                    objectName: "languageCombo"
                    width: parent.width
                    height: 3.8 * panel.unit
                    model: panel.languageOptions
                    onActivated: panel.languageChosen(index)
                }
            }
            SettingTile {
                id: docsTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Online Docs", "在线文档中心")
                Flow {
                    width: parent.width
                    spacing: 1.2 * panel.unit
                    PageText {
                        objectName: "chineseManualLink"
                        textScale: panel.textScale
                        text: qsTranslate("SysSettings", "Chinese Manual", "中文手册")
                        designSize: 11
                        font.underline: true
                        color: Theme.systemSettings.accent
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: panel.manualClicked(true)
                        }
                    }
                    PageText {
                        objectName: "englishManualLink"
                        textScale: panel.textScale
                        text: qsTranslate("SysSettings", "English Manual")
                        designSize: 11
                        font.underline: true
                        color: Theme.systemSettings.accent
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: panel.manualClicked(false)
                        }
                    }
                }
            }
            SettingTile {
                id: exportTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Export Logs to Desktop", "日志导出到桌面")
                GenTextButton {
                    objectName: "exportButton"
                    width: Math.min(parent.width, 10 * panel.unit)
                    height: 3.6 * panel.unit
                    minHeight: 3.6 * panel.unit
                    minWidth: 8 * panel.unit
                    text: qsTranslate("SysSettings", "Export", "导出")
                    onClicked: panel.exportClicked()
                }
            }
            SettingTile {
                id: usbDebugTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "USB Debug", "USB调试")
                Row {
                    width: parent.width
                    spacing: panel.unit
                    GenSwitch {
                        id: usbDebugSwitch
                        objectName: "usbDebugSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: panel.usbDebugEnabled
                        backgroundOpacity: panel.pageOpacity
                        onToggled: panel.usbDebugToggled(checked)
                    }
                    PageText {
                        objectName: "usbDebugLine"
                        textScale: panel.textScale
                        width: parent.width - usbDebugSwitch.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: usbDebugSwitch.checked ? qsTranslate("SysSettings", "Detailed USB logs are enabled.", "USB详细日志已开启。")
                                                     : qsTranslate("SysSettings", "Detailed USB logs are disabled.", "USB详细日志已关闭。")
                        designSize: 10
                        wrapMode: Text.WordWrap
                        maximumLineCount: 3
                        color: usbDebugSwitch.checked ? Theme.systemSettings.accent : Theme.systemSettings.dimText
                    }
                }
            }
            SettingTile {
                id: historyTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Save Meter History", "保存万用表历史")
                Row {
                    width: parent.width
                    spacing: panel.unit
                    GenSwitch {
                        id: historySwitch
                        objectName: "meterHistorySwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: panel.saveMeterHistory
                        backgroundOpacity: panel.pageOpacity
                        onToggled: panel.meterHistoryToggled(checked)
                    }
                    PageText {
                        objectName: "meterHistoryLine"
                        textScale: panel.textScale
                        width: parent.width - historySwitch.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: historySwitch.checked ? qsTranslate("SysSettings", "Multimeter history will be saved to file.", "万用表历史数据将保存到文件。")
                                                    : qsTranslate("SysSettings", "Multimeter history is kept for this session only.", "万用表历史数据仅保留在本次运行中。")
                        designSize: 10
                        wrapMode: Text.WordWrap
                        maximumLineCount: 3
                        color: historySwitch.checked ? Theme.systemSettings.accent : Theme.systemSettings.dimText
                    }
                }
            }
            SettingTile {
                id: autoRecordTile
                textScale: panel.textScale
                unit: panel.unit
                pageOpacity: panel.pageOpacity
                width: tiles._tileWidth
                height: tiles._tileHeight
                caption: qsTranslate("SysSettings", "Record automatically when a tester connects", "测试仪连接时自动记录")
                Row {
                    width: parent.width
                    spacing: panel.unit
                    GenSwitch {
                        id: autoRecordSwitch
                        objectName: "autoRecordSwitch"
                        anchors.verticalCenter: parent.verticalCenter
                        checked: panel.autoRecord
                        backgroundOpacity: panel.pageOpacity
                        onToggled: panel.autoRecordToggled(checked)
                    }
                    PageText {
                        objectName: "autoRecordLine"
                        textScale: panel.textScale
                        width: parent.width - autoRecordSwitch.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: autoRecordSwitch.checked ? qsTranslate("SysSettings", "Recording starts when a tester connects.", "测试仪连接后即开始记录。")
                                                       : qsTranslate("SysSettings", "Recording starts from the title bar only.", "仅从标题栏开始记录。")
                        designSize: 10
                        wrapMode: Text.WordWrap
                        maximumLineCount: 3
                        color: autoRecordSwitch.checked ? Theme.systemSettings.accent : Theme.systemSettings.dimText
                    }
                }
            }
        }

        PageText {
            id: exportStatus
            objectName: "logsArchiveStatus"
            textScale: panel.textScale
            width: parent.width
            visible: text !== ""
            text: panel.exportStatus
            designSize: 11
            readonly property bool clickable: panel.exportPathKnown
            font.underline: clickable
            color: Logic.exportStatusIsAccent(text) ? Theme.systemSettings.accent : Theme.systemSettings.warning
            MouseArea {
                objectName: "logsArchiveStatusArea"
                anchors.fill: parent
                enabled: exportStatus.clickable
                cursorShape: exportStatus.clickable ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: panel.exportStatusClicked()
            }
        }
    }
}

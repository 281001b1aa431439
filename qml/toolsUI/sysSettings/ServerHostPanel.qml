import QtQuick 2.15
import "../../customize"
import "../common"

// Where the firmware and update server lives: host, docs port, API port.
SettingsSection {
    id: panel

    property alias serverHostField: serverHostField
    property alias docsPortField: docsPortField
    property alias apiPortField: apiPortField

    // The texts the page holds for the three fields, and what the last
    // apply or reset did; an edit hands its text back.
    property string hostText: ""
    property string docsPortText: ""
    property string apiPortText: ""
    property string statusText: ""
    property bool statusIsWarning: false
    // Why the last apply refused a field, shown under it; "" when it passed.
    property string hostError: ""
    property string docsPortError: ""
    property string apiPortError: ""
    signal hostEdited(string text)
    signal docsPortEdited(string text)
    signal apiPortEdited(string text)
    signal applyClicked()
    signal resetClicked()

    title: qsTranslate("SysSettings", "Server Host", "服务器地址")

    Column {
        width: parent.width
        spacing: panel.unit
        readonly property real _labelWidth: 10 * panel.unit
        readonly property real _fieldHeight: 4.4 * panel.unit

        Row {
            width: parent.width
            spacing: panel.unit
            PageText {
                textScale: panel.textScale
                width: parent.parent._labelWidth
                height: parent.parent._fieldHeight
                text: qsTranslate("SysSettings", "Host", "主机地址")
            }
            GenTextField {
                id: serverHostField
                objectName: "serverHostField"
                width: parent.width - parent.parent._labelWidth - parent.spacing
                height: parent.parent._fieldHeight
                showClearButton: true
                color: "white"
                focus: false
                text: panel.hostText
                placeholderText: qsTranslate("SysSettings", "Example: http://127.0.0.1", "例如：http://127.0.0.1")
                onEditingFinished: panel.hostEdited(text)
            }
        }

        PageText {
            objectName: "serverHostError"
            textScale: panel.textScale
            x: parent._labelWidth + panel.unit
            width: parent.width - x
            visible: text !== ""
            text: panel.hostError
            wrapMode: Text.Wrap
            color: Theme.systemSettings.warning
        }

        Row {
            width: parent.width
            spacing: panel.unit
            readonly property real _portWidth: (width - 2 * parent._labelWidth - 3 * spacing) / 2
            PageText {
                textScale: panel.textScale
                width: parent.parent._labelWidth
                height: parent.parent._fieldHeight
                text: qsTranslate("SysSettings", "Docs Port", "文档端口")
            }
            GenTextField {
                id: docsPortField
                objectName: "docsPortField"
                width: parent._portWidth
                height: parent.parent._fieldHeight
                showClearButton: true
                color: "white"
                focus: false
                inputMethodHints: Qt.ImhDigitsOnly
                text: panel.docsPortText
                placeholderText: qsTranslate("SysSettings", "8000", "8000")
                onEditingFinished: panel.docsPortEdited(text)
            }
            PageText {
                textScale: panel.textScale
                width: parent.parent._labelWidth
                height: parent.parent._fieldHeight
                text: qsTranslate("SysSettings", "API Port", "API端口")
            }
            GenTextField {
                id: apiPortField
                objectName: "apiPortField"
                width: parent._portWidth
                height: parent.parent._fieldHeight
                showClearButton: true
                color: "white"
                focus: false
                inputMethodHints: Qt.ImhDigitsOnly
                text: panel.apiPortText
                placeholderText: qsTranslate("SysSettings", "8078", "8078")
                onEditingFinished: panel.apiPortEdited(text)
            }
        }

        // Under each port field, its refusal.
        Row {
            width: parent.width
            spacing: panel.unit
            visible: panel.docsPortError !== "" || panel.apiPortError !== ""
            readonly property real _portWidth: (width - 2 * parent._labelWidth - 3 * spacing) / 2
            Item { width: parent.parent._labelWidth; height: 1 }
            PageText {
                objectName: "docsPortError"
                textScale: panel.textScale
                width: parent._portWidth + parent.parent._labelWidth + parent.spacing
                text: panel.docsPortError
                wrapMode: Text.Wrap
                color: Theme.systemSettings.warning
            }
            PageText {
                objectName: "apiPortError"
                textScale: panel.textScale
                width: parent._portWidth
                text: panel.apiPortError
                wrapMode: Text.Wrap
                color: Theme.systemSettings.warning
            }
        }

        Row {
            spacing: panel.unit
            GenTextButton {
                objectName: "resetDefaultButton"
                width: 12 * panel.unit
                minHeight: 4.2 * panel.unit
                text: qsTranslate("SysSettings", "Reset Default", "恢复默认")
                onClicked: panel.resetClicked()
            }
            GenTextButton {
                objectName: "applyButton"
                primary: true
                width: 10 * panel.unit
                minHeight: 4.2 * panel.unit
                text: qsTranslate("SysSettings", "Apply", "应用")
                onClicked: panel.applyClicked()
            }
        }

        PageText {
            objectName: "serverConfigStatus"
            textScale: panel.textScale
            width: parent.width
            visible: text !== ""
            text: panel.statusText
            wrapMode: Text.Wrap
            color: panel.statusIsWarning ? Theme.systemSettings.warning : Theme.systemSettings.accent
        }
        PageText {
            textScale: panel.textScale
            width: parent.width
            text: qsTranslate("SysSettings", "Configure host, docs port, and API port separately.", "可分别配置主机地址、文档端口和API端口。")
            designSize: 10
            color: Theme.systemSettings.dimText
        }
    }
}

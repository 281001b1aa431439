import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize"
import "../common"

// Names a recording: a one-line note kept beside the file and shown in the
// list instead of the file's name. An empty note gives the file's name back.
Popup {
    id: dialog

    property string fileName: ""
    property string note: ""
    // The longest note kept; longer typing is cut here already.
    property int maxLength: 120
    signal saved(string note)

    function openFor(file, currentNote) {
        fileName = file
        note = currentNote
        field.text = currentNote
        open()
        field.forceActiveFocus()
        field.selectAll()
    }

    modal: true
    focus: true
    padding: 16
    width: Math.min(440, parent ? parent.width - 40 : 440)
    closePolicy: Popup.CloseOnEscape
    background: Rectangle {
        color: Theme.panelFill
        border.color: Theme.panelBorder
        radius: 8
    }

    contentItem: Column {
        spacing: 10

        GenLabel {
            text: qsTr("Rename recording", "重命名记录")
            color: Theme.titleText
            font.pointSize: 11
            font.bold: true
        }
        GenLabel {
            objectName: "noteFileName"
            width: parent.width
            text: dialog.fileName
            color: Theme.dimText
            font.pointSize: 9
            wrapMode: Text.WrapAnywhere
        }
        // Wrapped, so the whole note is in view however long it is; it is
        // still one line (Enter saves, line breaks never reach the note).
        TextArea {
            id: field
            objectName: "noteField"
            width: parent.width
            font.family: GenFontManager.mainFontFamily
            font.pointSize: 10
            color: Theme.valueText
            placeholderTextColor: Theme.dimText
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            placeholderText: qsTr("Note, e.g. charger and cable", "备注，例如充电器与线缆")
            onTextChanged: {
                if (length > dialog.maxLength)
                    remove(dialog.maxLength, length)
            }
            Keys.onReturnPressed: saveButton.clicked()
            Keys.onEnterPressed: saveButton.clicked()
            background: Rectangle {
                implicitHeight: 40
                color: Theme.fieldFill
                border.width: 1
                border.color: field.activeFocus ? Theme.accent : Theme.panelBorder
                radius: 4
            }
        }
        Row {
            spacing: 8
            anchors.right: parent.right
            ActionButton {
                objectName: "noteCancelButton"
                text: qsTr("Cancel", "取消")
                onClicked: dialog.close()
            }
            ActionButton {
                id: saveButton
                objectName: "noteSaveButton"
                text: qsTr("Save", "保存")
                onClicked: {
                    dialog.saved(field.text)
                    dialog.close()
                }
            }
        }
    }
}

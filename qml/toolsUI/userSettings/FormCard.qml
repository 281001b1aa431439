import QtQuick 2.15

// The frame of one form: white title, one dim line, then the form's items
// and its buttons pinned to the bottom.
Item {
    id: form

    // The page's length unit, layout and text scale.
    property real unit: 8
    property bool compact: false
    property real textScale: 1
    property string title: ""
    property string line: ""
    default property alias content: body.data
    property alias buttons: buttonRow.data

    FormText {
        id: titleText
        objectName: "formTitle"
        textScale: form.textScale
        width: parent.width
        text: form.title
        designSize: 18
        color: "white"
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
    FormText {
        id: lineText
        objectName: "formLine"
        anchors.top: titleText.bottom
        anchors.topMargin: 4
        textScale: form.textScale
        width: parent.width
        text: form.line
        designSize: 11
    }
    Column {
        id: body
        anchors.top: lineText.bottom
        anchors.topMargin: 2 * form.unit
        width: parent.width
        spacing: 14
    }
    Row {
        id: buttonRow
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        spacing: 12
    }
}

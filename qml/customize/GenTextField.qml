import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import "." as Customize
import "../toolsUI/common"

TextField {
    id: control

    property bool showClearButton: false
    property bool passwordMode: false
    property bool passwordVisible: false
    property int inputHint: Qt.ImhLatinOnly | Qt.ImhPreferLowercase | Qt.ImhNoAutoUppercase
    property string icon: ""

    // Lengths follow the main window's dp(); a field shown outside that
    // window (a test, a stand-alone dialog) falls back to plain pixels.
    function _dp(x) {
        return (typeof dp === "function") ? dp(x) : x
    }

    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: 11
    // The field sits on a dark fill; the framework's default text colour is
    // dark too.
    color: GenToolbox.genPalette.text
    focus: true
    selectByMouse: true
    inputMethodHints: inputHint
    echoMode: passwordMode && !passwordVisible ? TextInput.Password : TextInput.Normal
    passwordMaskDelay: 300
    leftPadding: icon !== "" ? leftIcon.width + 15 : _dp(15)
    rightPadding: _dp(5)

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 40
        width: control.width
        color: Theme.fieldFill
        border.width: 1
        border.color: "#666"
        radius: 4
    }

    Customize.GenColoredImage {
        id: leftIcon
        objectName: "leftIcon"
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        width: control.icon !== "" ? control.height / 2 : 0
        height: control.height / 2
        source: control.icon
        visible: control.icon !== ""
        color: control.activeFocus ? Theme.fieldFocus : "black"
    }

    RoundButton {
        id: clsBtn
        objectName: "clsBtn"
        flat: true
        focusPolicy: Qt.NoFocus
        width: Math.min(control._dp(45), 0.6 * control.width)
        height: Math.min(control._dp(45), 0.6 * control.height)
        anchors.right: parent.right
        anchors.rightMargin: control._dp(10)
        anchors.verticalCenter: parent.verticalCenter
        visible: control.showClearButton && control.activeFocus && control.text !== ""
        contentItem: Customize.GenColoredImage {
            source: "qrc:/basic/close.svg"
            color: control.activeFocus ? "green" : "black"
        }
        onClicked: control.clear()
    }

    RoundButton {
        id: eyeItem
        objectName: "eyeItem"
        flat: true
        focusPolicy: Qt.NoFocus
        width: clsBtn.width
        height: clsBtn.height
        anchors.right: clsBtn.left
        anchors.rightMargin: control._dp(5)
        anchors.verticalCenter: parent.verticalCenter
        visible: control.passwordMode && control.activeFocus && control.text !== ""
        contentItem: Customize.GenColoredImage {
            source: control.passwordMode ? "qrc:/basic/close2.svg" : ""
            color: control.activeFocus ? "green" : "black"
        }
        onClicked: control.passwordVisible = !control.passwordVisible
    }
}

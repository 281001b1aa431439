import QtQuick 2.15
import QtQuick.Window 2.15
import GenToolbox 1.0

// Provisional window: lists the tool pages until the real main window lands.
Window {
    id: mainwindows
    visible: true
    width: 640
    height: 400
    title: qsTr("Ampliq")
    color: "#1f1f1f"

    Column {
        anchors.centerIn: parent
        spacing: 8
        Repeater {
            model: GenToolbox.toolsManager.settingsPages
            Text {
                text: modelData.title
                color: "white"
                font.pixelSize: 18
            }
        }
    }
}

import QtQuick 2.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// Saving the whole recorded history as an archive, and importing an archive
// as the standard curve.
Row {
    id: row

    property real pageOpacity: 1
    signal importPressed()
    signal archivePressed()

    readonly property real _w: ScreenTools.defaultFontPixelWidth

    spacing: 40

    GenButton {
        objectName: "importBtn"
        anchors.verticalCenter: parent.verticalCenter
        height: 3.6 * row._w
        iconSource: "qrc:/res/importImg.svg"
        text: qsTranslate("PoweWaveAnalysis", "Standard curve import", "标准曲线导入")
        defaultBorderColor: Theme.wave.buttonBorder
        backgroundOpacity: row.pageOpacity
        onClicked: row.importPressed()
    }
    GenButton {
        objectName: "archiveBtn"
        anchors.verticalCenter: parent.verticalCenter
        height: 3.6 * row._w
        iconSource: "qrc:/res/saveImg.svg"
        text: qsTranslate("PoweWaveAnalysis", "Current curve archive", "当前曲线存档")
        defaultBorderColor: Theme.wave.buttonBorder
        backgroundOpacity: row.pageOpacity
        onClicked: row.archivePressed()
    }
}

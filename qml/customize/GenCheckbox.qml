import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "." as Customize

CheckBox {
    id: control

    checked: true
    height: 40
    leftPadding: 0
    text: "CheckBox"
    font.family: Customize.GenFontManager.mainFontFamily
    font.pointSize: 11

    indicator: Customize.GenColoredImage {
        objectName: "indicator"
        x: control.leftPadding
        y: (control.height - height) / 2
        width: 3 * ScreenTools.defaultFontPixelWidth
        height: width
        color: GenToolbox.genPalette.text
        fillMode: Image.PreserveAspectFit
        source: {
            if (control.tristate && control.checkState === Qt.PartiallyChecked)
                return "qrc:/basic/checkbox-partial.svg"
            return control.checked ? "qrc:/basic/checkbox-check.svg" : "qrc:/basic/checkbox-blank.svg"
        }
    }

    contentItem: Text {
        objectName: "label"
        text: control.text
        font: control.font
        color: GenToolbox.genPalette.text
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        leftPadding: control.indicator.width + control.spacing
        opacity: control.enabled ? 1 : 0.3
    }
}

import QtQuick 2.15
import QtQuick.Window 2.15
import "../../customize"
import "../common"
import "sysSettings.js" as Logic

// The window's background opacity, applied live while the slider moves.
SettingsSection {
    id: strip

    property real opacityValue: 0.92
    // The slider moved (by drag or key): the new opacity.
    signal opacityChosen(real value)

    title: qsTranslate("SysSettings", "Window Background Opacity", "软件背景透明度")
    subtitle: qsTranslate("SysSettings", "Adjust the main window background transparency while keeping the title bar, buttons and content cards readable.",
                          "调整窗口主背景的透明程度，标题栏、按钮和内容卡片保持清晰。")

    Item {
        width: parent.width
        height: slider.height

        GenSlider {
            id: slider
            objectName: "opacitySlider"
            anchors.left: parent.left
            anchors.right: percent.left
            anchors.rightMargin: strip.unit
            from: 0
            to: 1
            stepSize: 0.01
            value: strip.opacityValue
            // The page's smallest text, 10 points.
            minimumTipPixelSize: Math.ceil(10 * Screen.logicalPixelDensity * 25.4 / 72)
            onMoved: strip.opacityChosen(value)
            onValueChanged: {
                if (pressed)
                    strip.opacityChosen(value)
            }
        }
        PageText {
            id: percent
            objectName: "opacityPercent"
            textScale: strip.textScale
            anchors.right: parent.right
            anchors.verticalCenter: slider.verticalCenter
            width: 7 * strip.unit
            horizontalAlignment: Text.AlignRight
            text: Logic.opacityPercentText(strip.opacityValue)
            designSize: 16
            font.bold: true
            color: Theme.systemSettings.accent
        }
    }
}

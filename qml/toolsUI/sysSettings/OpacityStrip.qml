import QtQuick 2.15
import "../../customize"
import "../common"

// The window's background opacity, applied live while the slider moves.
SettingsSection {
    id: strip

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
            anchors.rightMargin: strip.page ? strip.page.unit : 8
            from: 0
            to: 1
            stepSize: 0.01
            value: strip.page ? strip.page._windowBackgroundOpacity : 0.92
            onMoved: strip.page.applyWindowBackgroundOpacity(value)
            onValueChanged: {
                if (pressed)
                    strip.page.applyWindowBackgroundOpacity(value)
            }
        }
        PageText {
            id: percent
            objectName: "opacityPercent"
            page: strip.page
            anchors.right: parent.right
            anchors.verticalCenter: slider.verticalCenter
            width: strip.page ? 7 * strip.page.unit : 56
            horizontalAlignment: Text.AlignRight
            text: strip.page ? strip.page.opacityPercentText(strip.page._windowBackgroundOpacity) : ""
            designSize: 16
            font.bold: true
            color: strip.page ? strip.page.accentColor : Theme.systemSettings.accent
        }
    }
}

import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import SettingsKeys 1.0

// The collapsible control panel under the charts: curve switches, axis
// scaling, current range, playback and the legend.
Item {
    id: wrapper

    property Item page
    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _op: page.pageBackgroundOpacity
    readonly property real _buttonHeight: 3.6 * _w
    readonly property bool _canStep: !page._chartRunning && page._voltageSamples.length > 0

    Layout.preferredHeight: page._controlPanelCollapsed ? 0 : Math.max(8 * _w, controlPanelContent.implicitHeight + 2 * _w)
    opacity: page._controlPanelCollapsed ? 0 : 1
    visible: opacity > 0 || Layout.preferredHeight > 0
    clip: true
    Behavior on Layout.preferredHeight { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: 120 } }

    Rectangle {
        id: controlPanelFrame
        objectName: "controlPanelFrame"
        anchors.centerIn: parent
        width: parent.width - 1.4 * wrapper._w
        height: parent.height - 0.55 * wrapper._w
        radius: 12
        color: wrapper.page.bgColor(wrapper.page.panelBgDeep, 0.78)
        border.width: 1
        border.color: Qt.rgba(0.2, 0.91, 0.76, 0.2 * wrapper._op)
        clip: true

        Rectangle {
            x: parent.radius
            width: parent.width - 2 * parent.radius
            height: 1
            color: Qt.rgba(0.2, 0.91, 0.76, 0.32 * wrapper._op)
        }

        Row {
            id: controlPanelContent
            objectName: "controlPanelContent"
            // Sized by its three groups; the frame clips it on a window
            // too narrow for all of them.
            anchors.centerIn: parent
            spacing: 2 * wrapper._w

            GridLayout {
                id: switchControls
                objectName: "switchControls"
                anchors.verticalCenter: parent.verticalCenter
                columns: 2
                rowSpacing: 0.45 * wrapper._w
                columnSpacing: 0.85 * wrapper._w

                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Voltage Curves", "电压曲线") }
                GenSwitch {
                    id: voltageSwitch
                    objectName: "voltageSwitch"
                    switchWidth: wrapper.page._switchWidth
                    backgroundOpacity: wrapper._op
                    onToggled: {
                        wrapper.page._showVoltageCurve = checked
                        wrapper.page.saveViewSetting(SettingsKeys.WaveShowVoltageCurve, checked)
                    }
                }
                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Standard Curves", "标准曲线") }
                GenSwitch {
                    id: standardSwitch
                    objectName: "standardSwitch"
                    switchWidth: wrapper.page._switchWidth
                    backgroundOpacity: wrapper._op
                    onToggled: wrapper.page.setShowStandardCurve(checked)
                }
                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Auto Scale", "自动量程") }
                GenSwitch {
                    id: autoScaleSwitch
                    objectName: "autoScaleSwitch"
                    switchWidth: wrapper.page._switchWidth
                    backgroundOpacity: wrapper._op
                    onToggled: {
                        wrapper.page._autoScaleAxis = checked
                        wrapper.page.saveViewSetting(SettingsKeys.WaveAutoScaleAxis, checked)
                        wrapper.page.rebuildSeries()
                    }
                }
                GenLabel {
                    objectName: "currentRangeLabel"
                    text: qsTranslate("PoweWaveAnalysis", "Current Range", "电流量程")
                    visible: !wrapper.page._autoScaleAxis
                }
                GenCombobox {
                    id: currentRangeBox
                    objectName: "currentRangeBox"
                    visible: !wrapper.page._autoScaleAxis
                    Layout.preferredWidth: 10 * wrapper._w
                    model: ["0.7A", "1.4A", "3.5A", "7.0A"]
                    onActivated: {
                        var p = wrapper.page
                        p._currentRangeIndex = index
                        p._currentAxisMax = p._currentRangeOptions[index]
                        p.saveViewSetting(SettingsKeys.WaveCurrentRangeIndex, index)
                        p.rebuildSeries()
                    }
                }
            }

            Row {
                id: playbackControls
                objectName: "playbackControls"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1.8 * wrapper._w

                GenButton {
                    id: leftBtn
                    objectName: "leftBtn"
                    height: wrapper._buttonHeight
                    width: height
                    iconSource: "qrc:/res/leftArrow.svg"
                    defaultBorderColor: "gray"
                    backgroundOpacity: wrapper._op
                    enabled: wrapper._canStep
                    onClicked: wrapper.page.movePausedCursor(-1)
                }
                GenButton {
                    id: oprationBtn
                    objectName: "oprationBtn"
                    height: wrapper._buttonHeight
                    width: 2 * height
                    iconSource: wrapper.page._chartRunning ? "qrc:/res/puse.svg" : "qrc:/res/play.svg"
                    text: wrapper.page._chartRunning ? qsTranslate("PoweWaveAnalysis", "Pause", "暂停") : qsTranslate("PoweWaveAnalysis", "Play", "继续")
                    defaultBorderColor: "gray"
                    backgroundOpacity: wrapper._op
                    onClicked: wrapper.page.togglePlayback()
                }
                GenButton {
                    id: rightBtn
                    objectName: "rightBtn"
                    height: wrapper._buttonHeight
                    width: height
                    iconSource: "qrc:/res/rightArrow.svg"
                    defaultBorderColor: "gray"
                    backgroundOpacity: wrapper._op
                    enabled: wrapper._canStep
                    onClicked: wrapper.page.movePausedCursor(1)
                }
                GenButton {
                    id: clearBtn
                    objectName: "clearBtn"
                    height: wrapper._buttonHeight
                    width: 2 * height
                    iconSource: "qrc:/res/clearImg.svg"
                    text: qsTranslate("PoweWaveAnalysis", "Clear", "清除")
                    defaultBorderColor: "gray"
                    backgroundOpacity: wrapper._op
                    onClicked: wrapper.page.clearSamples()
                }
            }

            Column {
                id: legendControls
                objectName: "legendControls"
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Repeater {
                    model: [
                        { colour: "#32E8C3", text: qsTranslate("PoweWaveAnalysis", "Real-time Voltage", "实时电压") },
                        { colour: "#3A7AFE", text: qsTranslate("PoweWaveAnalysis", "Standard Voltage", "标准电压") },
                        { colour: String(wrapper.page.currentColor), text: qsTranslate("PoweWaveAnalysis", "Output Current", "输出电流") }
                    ]
                    Row {
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 3.8 * wrapper._w
                            height: 2
                            color: modelData.colour
                        }
                        GenLabel { text: modelData.text }
                    }
                }
            }
        }
    }

    // The page's state drives the controls; a click changes the state and the
    // bindings here put the control back in step (also after an import turns
    // the standard curve on).
    Binding { target: voltageSwitch; property: "checked"; value: wrapper.page._showVoltageCurve }
    Binding { target: standardSwitch; property: "checked"; value: wrapper.page._showStandardCurve }
    Binding { target: autoScaleSwitch; property: "checked"; value: wrapper.page._autoScaleAxis }
    Binding { target: currentRangeBox; property: "currentIndex"; value: wrapper.page._currentRangeIndex }
}

import QtQuick 2.15
import QtQuick.Layouts 1.15
import GenControl.ScreenTools 1.0
import "../../customize"
import "../common"

// The collapsible control panel under the charts: curve switches, axis
// scaling, current range, playback and the legend. It shows the state it
// is given and reports what the user pressed; the page decides.
Item {
    id: wrapper

    property bool collapsed: false
    property bool showVoltage: true
    property bool showStandard: false
    property bool autoScale: false
    property int rangeIndex: 3
    property bool running: true
    property bool canStep: false
    property real switchWidth: 6 * _w
    property real pageOpacity: 1

    signal voltageToggled(bool checked)
    signal standardToggled(bool checked)
    signal autoScaleToggled(bool checked)
    signal rangeChosen(int index)
    signal playPressed()
    signal stepPressed(int delta)
    signal clearPressed()

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _buttonHeight: 3.6 * _w
    // Whether the three groups fit side by side. Worked out after the
    // groups have settled (their sizes change with the language), not as a
    // binding: the grid that places them re-reads their sizes.
    property bool _oneRow: true
    function _fitRows() {
        _oneRow = switchControls.implicitWidth + playbackControls.implicitWidth + legendControls.implicitWidth
                + 4 * _w <= width - 3.4 * _w
    }
    onWidthChanged: Qt.callLater(_fitRows)
    Component.onCompleted: _fitRows()

    Layout.preferredHeight: collapsed ? 0 : Math.max(8 * _w, controlPanelContent.implicitHeight + 2 * _w)
    opacity: collapsed ? 0 : 1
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
        color: Theme.bgColor(Theme.panelDeep, 0.78, wrapper.pageOpacity)
        border.width: 1
        border.color: Theme.bgColor(Theme.voltage, 0.2, wrapper.pageOpacity)
        clip: true

        Rectangle {
            x: parent.radius
            width: parent.width - 2 * parent.radius
            height: 1
            color: Theme.bgColor(Theme.voltage, 0.32, wrapper.pageOpacity)
        }

        Grid {
            id: controlPanelContent
            objectName: "controlPanelContent"
            // Sized by its three groups side by side; on a window too narrow
            // for them the legend goes under the switches.
            anchors.centerIn: parent
            columns: wrapper._oneRow ? 3 : 2
            columnSpacing: 2 * wrapper._w
            rowSpacing: 0.8 * wrapper._w
            verticalItemAlignment: Grid.AlignVCenter

            GridLayout {
                id: switchControls
                objectName: "switchControls"
                onImplicitWidthChanged: Qt.callLater(wrapper._fitRows)
                columns: 2
                rowSpacing: 0.45 * wrapper._w
                columnSpacing: 0.85 * wrapper._w

                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Voltage Curves", "电压曲线") }
                GenSwitch {
                    id: voltageSwitch
                    objectName: "voltageSwitch"
                    switchWidth: wrapper.switchWidth
                    backgroundOpacity: wrapper.pageOpacity
                    onToggled: wrapper.voltageToggled(checked)
                }
                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Standard Curves", "标准曲线") }
                GenSwitch {
                    id: standardSwitch
                    objectName: "standardSwitch"
                    switchWidth: wrapper.switchWidth
                    backgroundOpacity: wrapper.pageOpacity
                    onToggled: wrapper.standardToggled(checked)
                }
                GenLabel { text: qsTranslate("PoweWaveAnalysis", "Auto Scale", "自动量程") }
                GenSwitch {
                    id: autoScaleSwitch
                    objectName: "autoScaleSwitch"
                    switchWidth: wrapper.switchWidth
                    backgroundOpacity: wrapper.pageOpacity
                    onToggled: wrapper.autoScaleToggled(checked)
                }
                GenLabel {
                    objectName: "currentRangeLabel"
                    text: qsTranslate("PoweWaveAnalysis", "Current Range", "电流量程")
                    visible: !wrapper.autoScale
                }
                GenCombobox {
                    id: currentRangeBox
                    objectName: "currentRangeBox"
                    visible: !wrapper.autoScale
                    Layout.preferredWidth: 10 * wrapper._w
                    model: ["0.7A", "1.4A", "3.5A", "7.0A"]
                    onActivated: wrapper.rangeChosen(index)
                }
            }

            Row {
                id: playbackControls
                objectName: "playbackControls"
                onImplicitWidthChanged: Qt.callLater(wrapper._fitRows)
                spacing: 1.8 * wrapper._w

                GenButton {
                    objectName: "leftBtn"
                    height: wrapper._buttonHeight
                    width: height
                    iconSource: "qrc:/res/leftArrow.svg"
                    defaultBorderColor: Theme.wave.buttonBorder
                    backgroundOpacity: wrapper.pageOpacity
                    enabled: wrapper.canStep
                    onClicked: wrapper.stepPressed(-1)
                }
                GenButton {
                    objectName: "oprationBtn"
                    height: wrapper._buttonHeight
                    width: Math.max(2 * height, fittingWidth)
                    iconSource: wrapper.running ? "qrc:/res/puse.svg" : "qrc:/res/play.svg"
                    text: wrapper.running ? qsTranslate("PoweWaveAnalysis", "Pause", "暂停")
                                          : qsTranslate("PoweWaveAnalysis", "Play", "继续")
                    defaultBorderColor: Theme.wave.buttonBorder
                    backgroundOpacity: wrapper.pageOpacity
                    onClicked: wrapper.playPressed()
                }
                GenButton {
                    objectName: "rightBtn"
                    height: wrapper._buttonHeight
                    width: height
                    iconSource: "qrc:/res/rightArrow.svg"
                    defaultBorderColor: Theme.wave.buttonBorder
                    backgroundOpacity: wrapper.pageOpacity
                    enabled: wrapper.canStep
                    onClicked: wrapper.stepPressed(1)
                }
                GenButton {
                    objectName: "clearBtn"
                    height: wrapper._buttonHeight
                    width: Math.max(2 * height, fittingWidth)
                    iconSource: "qrc:/res/clearImg.svg"
                    text: qsTranslate("PoweWaveAnalysis", "Clear", "清除")
                    defaultBorderColor: Theme.wave.buttonBorder
                    backgroundOpacity: wrapper.pageOpacity
                    onClicked: wrapper.clearPressed()
                }
            }

            Column {
                id: legendControls
                objectName: "legendControls"
                onImplicitWidthChanged: Qt.callLater(wrapper._fitRows)
                spacing: 2

                Repeater {
                    model: [
                        { colour: String(Theme.voltage), text: qsTranslate("PoweWaveAnalysis", "Real-time Voltage", "实时电压") },
                        { colour: String(Theme.wave.standardCurve), text: qsTranslate("PoweWaveAnalysis", "Standard Voltage", "标准电压") },
                        { colour: String(Theme.current), text: qsTranslate("PoweWaveAnalysis", "Output Current", "输出电流") }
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

    // The given state drives the controls; a click reports a wish, and the
    // bindings put the control back in step with what the page decided (also
    // after an import turns the standard curve on).
    Binding { target: voltageSwitch; property: "checked"; value: wrapper.showVoltage }
    Binding { target: standardSwitch; property: "checked"; value: wrapper.showStandard }
    Binding { target: autoScaleSwitch; property: "checked"; value: wrapper.autoScale }
    Binding { target: currentRangeBox; property: "currentIndex"; value: wrapper.rangeIndex }
}

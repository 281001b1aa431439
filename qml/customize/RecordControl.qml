import QtQuick 2.15
import QtQuick.Controls 2.15
import GenToolbox 1.0
import SettingsKeys 1.0
import Ampliq.Recording 1.0
import "." as Customize
import "../toolsUI/common"
import "../toolsUI/common/format.js" as Format

// The title bar's record button: starts and stops the one session recorder
// of the program, shows a red dot and the elapsed time while it runs (on
// every page, since the title bar is the window's), and when a recording
// ends a short summary with "Open" and "Show in folder". The recorder lives
// outside the pages, so switching pages, minimising and unplugging the
// tester do not touch it; the core marks the unplugged stretch as a gap.
Item {
    id: control

    property real buttonW: 18
    property color textColor: Theme.titleText
    // The file actions, replaceable by tests (the real ones start a file
    // manager or a viewer; the title bar shows an opened recording in the
    // window's recordings view instead).
    property var revealPath: function (path) { return GenToolbox.hidLink.revealPath(path) }
    property var openPath: function (path) { return Qt.openUrlExternally("file://" + path) }

    readonly property bool recording: SessionRecorder.recording
    // What the last recording came to, as the summary shows it; empty
    // until one ends.
    readonly property var summary: _summary
    readonly property string elapsedText: Format.formatSeconds(_elapsedMs / 1000)
    readonly property alias summaryPopup: summaryPopup
    property string startError: ""

    property var _summary: ({})
    property real _elapsedMs: 0
    property bool _wasRecording: SessionRecorder.recording

    function toggle() {
        if (SessionRecorder.recording) {
            SessionRecorder.stop()
            return
        }
        startError = ""
        if (!SessionRecorder.start()) {
            startError = SessionRecorder.lastError
            summaryPopup.open()
        }
    }

    function _ended() {
        _summary = SessionRecorder.lastRecording
        _elapsedMs = Format.toNumber(_summary.durationMs) || 0
        summaryPopup.open()
    }

    width: row.width
    height: buttonW + 8

    component SummaryText: Text {
        font.family: GenToolbox.screenTool.normalFontFamily()
        font.pixelSize: 11
        color: Theme.dimText
    }

    Connections {
        target: SessionRecorder
        function onStateChanged() {
            var now = SessionRecorder.recording
            if (now && !control._wasRecording) {
                control._elapsedMs = 0
                summaryPopup.close()
            }
            if (!now && control._wasRecording)
                control._ended()
            control._wasRecording = now
            control._tick()
        }
    }

    // "Record automatically when a tester connects": read at each connect,
    // so a change on the settings page counts from the next tester on.
    property bool _linked: GenToolbox.hidLink.connected
    on_LinkedChanged: {
        if (_linked && !SessionRecorder.recording && GenToolbox.genSettings.readKey(SettingsKeys.AutoRecordOnConnect))
            toggle()
    }

    // The shown time has whole seconds: the clock reads the recorder once
    // just after each second turns (the text changes then and only then),
    // not several times a second for the same text.
    function _tick() {
        if (!recording) {
            recordClock.stop()
            return
        }
        _elapsedMs = SessionRecorder.elapsedMs()
        recordClock.interval = Format.msToNextSecond(_elapsedMs, 20)
        recordClock.restart()
    }
    Component.onCompleted: _tick()

    Timer {
        id: recordClock
        objectName: "recordClock"
        repeat: false
        onTriggered: control._tick()
    }

    Row {
        id: row
        height: parent.height
        spacing: 6

        Rectangle {
            id: dot
            objectName: "recordingDot"
            visible: control.recording
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: Theme.recordingDot
        }
        SummaryText {
            objectName: "recordingElapsed"
            visible: control.recording
            anchors.verticalCenter: parent.verticalCenter
            text: control.elapsedText
            color: control.textColor
            font.pixelSize: 12
            font.family: "monospace"
        }
        Rectangle {
            id: recordButton
            objectName: "recordButton"
            anchors.verticalCenter: parent.verticalCenter
            width: control.buttonW
            height: control.buttonW
            radius: 3
            color: area.containsMouse ? Qt.rgba(0.22, 0.88, 0.82, 0.22) : "transparent"

            // Idle: a ring with a red dot (record). Recording: a square (stop).
            Rectangle {
                objectName: "recordGlyph"
                anchors.centerIn: parent
                width: control.recording ? parent.width * 0.5 : parent.width * 0.8
                height: width
                radius: control.recording ? 1 : width / 2
                color: control.recording ? Theme.recordingDot : "transparent"
                border.width: control.recording ? 0 : 1.5
                border.color: area.containsMouse ? Theme.controlHover : control.textColor
                Rectangle {
                    visible: !control.recording
                    anchors.centerIn: parent
                    width: parent.width * 0.5
                    height: width
                    radius: width / 2
                    color: Theme.recordingDot
                }
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                onClicked: control.toggle()
            }
            // The button's own tip, not the window's shared one: its text is
            // bound to the recorder's state for as long as it is shown, so
            // it says what the next press does, also right after a press
            // that stopped a recording.
            ToolTip {
                id: recordTip
                objectName: "recordTip"
                visible: area.containsMouse
                delay: 300
                text: control.recording ? qsTr("Stop recording", "停止记录") : qsTr("Start recording", "开始记录")
            }
        }
    }

    Popup {
        id: summaryPopup
        objectName: "recordingSummary"
        y: control.height + 4
        x: control.width - width
        padding: 12
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        background: Rectangle {
            color: Theme.panelFill
            border.color: Theme.panelBorder
            radius: 6
        }

        contentItem: Column {
            spacing: 6

            SummaryText {
                objectName: "summaryTitle"
                text: control.startError !== "" ? qsTr("Recording could not start", "无法开始记录")
                                                : qsTr("Recording saved", "记录已保存")
                color: control.startError !== "" ? Theme.warning : Theme.titleText
                font.pixelSize: 13
                font.bold: true
            }
            SummaryText {
                objectName: "summaryError"
                visible: control.startError !== ""
                text: control.startError
                color: Theme.warning
                font.pixelSize: 11
                width: 260
                wrapMode: Text.WrapAnywhere
            }
            Grid {
                objectName: "summaryTable"
                visible: control.startError === ""
                columns: 2
                columnSpacing: 14
                rowSpacing: 3

                SummaryText { text: qsTr("Duration", "时长"); color: Theme.dimText; font.pixelSize: 11 }
                SummaryText {
                    objectName: "summaryDuration"
                    text: Format.formatSeconds(Format.toNumber(control._summary.durationMs) / 1000)
                    color: Theme.valueText; font.pixelSize: 11
                }
                SummaryText { text: qsTr("Rows", "行数"); color: Theme.dimText; font.pixelSize: 11 }
                SummaryText {
                    objectName: "summaryRows"
                    text: Format.formatMetric(control._summary.rows, "", 0)
                    color: Theme.valueText; font.pixelSize: 11
                }
                SummaryText { text: qsTr("Sessions found", "充电会话"); color: Theme.dimText; font.pixelSize: 11 }
                SummaryText {
                    objectName: "summarySessions"
                    text: Format.formatMetric(control._summary.sessions, "", 0)
                    color: Theme.valueText; font.pixelSize: 11
                }
                SummaryText { text: qsTr("Charge", "电量"); color: Theme.dimText; font.pixelSize: 11 }
                SummaryText {
                    objectName: "summaryMah"
                    text: Format.formatMetric(control._summary.chargeMah, " mAh", 3)
                    color: Theme.capacity; font.pixelSize: 11
                }
                SummaryText { text: qsTr("Energy", "能量"); color: Theme.dimText; font.pixelSize: 11 }
                SummaryText {
                    objectName: "summaryWh"
                    text: Format.formatMetric(control._summary.energyWh, " Wh", 4)
                    color: Theme.capacity; font.pixelSize: 11
                }
            }
            SummaryText {
                objectName: "summaryFile"
                visible: control.startError === ""
                text: control._summary.file || ""
                color: Theme.dimText
                font.pixelSize: 10
                width: 260
                wrapMode: Text.WrapAnywhere
            }
            Row {
                visible: control.startError === ""
                spacing: 8
                Customize.GenTextButton {
                    objectName: "openRecordingButton"
                    minWidth: 90
                    minHeight: 30
                    text: qsTr("Open", "打开")
                    onClicked: {
                        control.openPath(control._summary.file)
                        summaryPopup.close()
                    }
                }
                Customize.GenTextButton {
                    objectName: "revealRecordingButton"
                    minWidth: 90
                    minHeight: 30
                    text: qsTr("Show in folder", "在文件夹中显示")
                    onClicked: {
                        control.revealPath(control._summary.file)
                        summaryPopup.close()
                    }
                }
            }
        }
    }
}

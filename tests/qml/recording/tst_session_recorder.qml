import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0
import Ampliq.Recording 1.0

// The recorder's QML face as the program registers it: one instance on the
// toolbox's link, started and stopped from QML.
TestCase {
    name: "SessionRecorder"

    SignalSpy {
        id: stateSpy
        target: SessionRecorder
        signalName: "stateChanged"
    }
    SignalSpy {
        id: errorSpy
        target: SessionRecorder
        signalName: "errorOccurred"
    }

    function test_startAndStopOnTheProgramsLink() {
        tryVerify(function() { return GenToolbox.hidLink.connected }, 10000)
        compare(SessionRecorder.state, "idle")
        compare(SessionRecorder.recording, false)
        verify(SessionRecorder.start())
        compare(SessionRecorder.state, "recording")
        compare(SessionRecorder.recording, true)
        verify(/\/Ampliq\/Sessions\/session_\d{8}_\d{6}\.csv$/.test(SessionRecorder.currentFile),
               SessionRecorder.currentFile)
        compare(SessionRecorder.sessionCount, 0)
        SessionRecorder.stop()
        compare(SessionRecorder.state, "stopped")
        compare(stateSpy.count, 2)
        compare(errorSpy.count, 0)
        compare(Object.keys(SessionRecorder.lastSummary).length, 0)
    }

    function test_unknownFormatIsRefused() {
        errorSpy.clear()
        verify(!SessionRecorder.start("", "xml"))
        compare(errorSpy.count, 1)
        compare(errorSpy.signalArguments[0][0], "Unknown session format: xml")
    }
}

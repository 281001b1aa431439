import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15 as Controls2
import Qt.labs.platform 1.1 as Platform
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import Ampliq.Recording 1.0
import "../customize"
import "common"
import "common/format.js" as Format
import "recordings"
import "recordings/recordings.js" as Rules

// The recordings of the Sessions folder, newest first: when each started,
// how long it ran, its size, gaps and charge sessions; a user names one
// (a note beside the file), deletes one (after a question), shows it in the
// file manager, exports it to CSV, JSON Lines or a sigrok session, or saves
// a report (PDF and PNG) of it or of one of its charge sessions.
Item {
    id: root
    objectName: "recordingsPage"
    anchors.fill: parent
    clip: true

    readonly property real pageBackgroundOpacity: (Window.window && Window.window.windowBackgroundOpacity !== undefined)
                                                  ? Number(Window.window.windowBackgroundOpacity) : 1
    readonly property real w: ScreenTools.defaultFontPixelWidth
    readonly property alias library: library
    readonly property alias recordingsModel: recordingsModel
    // The file actions that leave the program, replaceable by tests (the
    // real one starts a file manager).
    property var revealPath: function (path) { return GenToolbox.hidLink.revealPath(path) }

    // What became of the last export, as the bar below the list says it.
    property string exportStatus: ""
    property bool exportFailed: false
    property string _exportFile: ""
    // The recording shown in the view over the list, "" while the list shows.
    property string openedFile: ""
    property string _exportFormat: ""
    property string _reportFile: ""
    property int _reportSession: 0

    function refresh() { library.refresh() }
    function renameRecording(file, note) { return library.setNote(file, note) }
    function deleteRecording(file) { return library.remove(file) }
    function revealRecording(file) { return revealPath(file) }
    function openRecording(file) { openedFile = file }

    // Asks where to write, then exports there; the dialog proposes the
    // recording's own name with the format's extension in the documents folder.
    function chooseExport(file, format) {
        _exportFile = file
        _exportFormat = format
        var documents = String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation))
        exportDialog.folder = documents
        exportDialog.open()
        exportDialog.currentFile = documents + "/" + library.exportFileName(file, format)
    }
    function startExport(file, format, destination) {
        exportStatus = ""
        exportFailed = false
        return library.exportRecording(file, format, destination)
    }

    // The same for a report of the recording (session 0) or of one of its
    // charge sessions: the dialog proposes the recording's name with
    // "_report.pdf"; the PNG goes beside the PDF, in the window's language.
    function chooseReport(file, session) {
        _reportFile = file
        _reportSession = session
        // The name once the dialog is shown: before its first showing it
        // has no file view yet, which then starts in the working folder.
        var documents = String(Platform.StandardPaths.writableLocation(Platform.StandardPaths.DocumentsLocation))
        reportDialog.folder = documents
        reportDialog.open()
        reportDialog.currentFile = documents + "/" + reporter.defaultFileName(file, session)
    }
    function saveReport(file, session, destination) {
        exportStatus = ""
        exportFailed = false
        return reporter.save(file, session, destination, GenApp.currentLanguage)
    }

    // The view's model follows the library row by row (set, append, remove):
    // the list keeps its place when a recording is added or renamed.
    function _syncModel() {
        var rows = Rules.modelRows(library.recordings)
        for (var i = 0; i < rows.length; ++i) {
            if (i < recordingsModel.count)
                recordingsModel.set(i, rows[i])
            else
                recordingsModel.append(rows[i])
        }
        if (recordingsModel.count > rows.length)
            recordingsModel.remove(rows.length, recordingsModel.count - rows.length)
    }

    RecordingLibrary {
        id: library
        objectName: "recordingLibrary"
        activeFile: SessionRecorder.recording ? SessionRecorder.currentFile : ""
        onRecordingsChanged: root._syncModel()
        onExportFinished: {
            root.exportFailed = !ok
            if (ok)
                root.exportStatus = qsTr("Exported: ", "已导出：") + path
            else if (cancelled)
                root.exportStatus = qsTr("Export cancelled", "导出已取消")
            else
                root.exportStatus = qsTr("Export failed: ", "导出失败：") + error
        }
        onActionFailed: {
            root.exportFailed = true
            root.exportStatus = message
        }
        Component.onCompleted: refresh()
    }

    RecordingReport {
        id: reporter
        objectName: "recordingReport"
        onFinished: {
            root.exportFailed = !ok
            root.exportStatus = ok ? qsTr("Report saved: ", "报告已保存：") + pdfPath + ", " + pngPath
                                   : qsTr("Report failed: ", "报告保存失败：") + error
        }
    }

    // A recording that starts is a new file in the folder, and one that
    // ends has its final length and sessions.
    Connections {
        target: SessionRecorder
        function onStateChanged() { library.refresh() }
    }

    ListModel { id: recordingsModel }

    Platform.FileDialog {
        id: exportDialog
        objectName: "exportFileDialog"
        fileMode: Platform.FileDialog.SaveFile
        title: qsTr("Export recording", "导出记录")
        nameFilters: root._exportFormat === "sr" ? [qsTr("sigrok session (*.sr)", "sigrok 会话 (*.sr)")]
                   : root._exportFormat === "jsonl" ? [qsTr("JSON Lines (*.jsonl)", "JSON Lines 文件 (*.jsonl)")]
                   : [qsTr("CSV (*.csv)", "CSV 文件 (*.csv)")]
        onAccepted: root.startExport(root._exportFile, root._exportFormat, String(file))
    }

    Platform.FileDialog {
        id: reportDialog
        objectName: "reportFileDialog"
        fileMode: Platform.FileDialog.SaveFile
        title: qsTr("Save report", "保存报告")
        nameFilters: [qsTr("PDF (*.pdf)", "PDF 文件 (*.pdf)")]
        onAccepted: root.saveReport(root._reportFile, root._reportSession, String(file))
    }

    NoteDialog {
        id: noteDialog
        objectName: "noteDialog"
        maxLength: library.maxNoteLength
        parent: Controls2.Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 3 : 0
        onSaved: root.renameRecording(fileName, note)
    }

    DeleteDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: Controls2.Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 3 : 0
        onConfirmed: root.deleteRecording(fileName)
    }

    PageBackground {
        anchors.fill: parent
        topColor: Theme.bgColor(Theme.pageTop, 1, root.pageBackgroundOpacity)
        bottomColor: Theme.bgColor(Theme.pageBottom, 1, root.pageBackgroundOpacity)
    }

    RecordingsHeader {
        id: header
        objectName: "recordingsHeader"
        x: 2 * root.w
        y: 1.5 * root.w
        width: root.width - 4 * root.w
        folder: library.folder
        count: library.count
        scanning: library.scanning
        pageOpacity: root.pageBackgroundOpacity
        onRefreshClicked: root.refresh()
    }

    ListView {
        id: list
        objectName: "recordingsList"
        visible: root.openedFile === ""
        x: header.x
        anchors.top: header.bottom
        anchors.topMargin: root.w
        anchors.bottom: exportBar.visible ? exportBar.top : parent.bottom
        anchors.bottomMargin: root.w
        width: header.width
        clip: true
        spacing: root.w
        boundsBehavior: Flickable.StopAtBounds
        model: recordingsModel
        readonly property bool _overflowing: contentHeight > height + 0.5
        Controls2.ScrollBar.vertical: Controls2.ScrollBar {
            id: listScrollBar
            objectName: "recordingsScrollBar"
            policy: list._overflowing ? Controls2.ScrollBar.AlwaysOn : Controls2.ScrollBar.AlwaysOff
            width: 0.9 * root.w
            padding: 1
            contentItem: Rectangle {
                implicitWidth: 0.5 * root.w
                radius: width / 2
                color: listScrollBar.pressed || listScrollBar.hovered ? Theme.controlHover : Qt.rgba(0.22, 0.88, 0.82, 0.55)
            }
        }

        delegate: RecordingCard {
            objectName: "recordingCard" + index
            width: list.width - (list._overflowing ? listScrollBar.width + 4 : 0)
            height: implicitHeight
            title: Rules.titleOf(model)
            fileName: model.name
            hasNote: model.note !== ""
            startMs: model.startMs
            durationMs: model.durationMs
            sizeBytes: model.sizeBytes
            gaps: model.gaps
            rows: model.rows
            errorText: model.error
            active: model.active
            exportBusy: library.exporting
            sessions: JSON.parse(model.sessionList)
            pageOpacity: root.pageBackgroundOpacity
            onRenameClicked: noteDialog.openFor(model.file, model.note)
            onDeleteClicked: deleteDialog.openFor(model.file)
            onRevealClicked: root.revealRecording(model.file)
            onExportClicked: root.chooseExport(model.file, format)
            onSessionReportClicked: root.chooseReport(model.file, session)

            ActionButton {
                objectName: "openButton"
                text: qsTr("Open", "打开")
                pageOpacity: root.pageBackgroundOpacity
                onClicked: root.openRecording(model.file)
            }

            ActionButton {
                objectName: "reportButton"
                text: qsTr("Save report", "保存报告")
                enabled: !model.active && !reporter.busy
                pageOpacity: root.pageBackgroundOpacity
                onClicked: root.chooseReport(model.file, 0)
            }
        }

        GenLabel {
            objectName: "emptyText"
            visible: recordingsModel.count === 0 && !library.scanning
            anchors.centerIn: parent
            width: Math.min(parent.width, implicitWidth)
            text: qsTr("No recordings yet. Start one with the record button on the title bar.",
                       "还没有记录。用标题栏上的记录按钮开始记录。")
            color: Theme.dimText
            font.pointSize: 10
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    ExportBar {
        id: exportBar
        objectName: "exportBar"
        x: header.x
        width: header.width
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1.5 * root.w
        running: library.exporting
        progress: library.exportProgress
        statusText: root.exportStatus
        failed: root.exportFailed
        pageOpacity: root.pageBackgroundOpacity
        onCancelClicked: library.cancelExport()
    }

    RecordingView {
        id: recordingView
        objectName: "recordingView"
        visible: root.openedFile !== ""
        z: 2
        x: header.x
        width: header.width
        anchors.top: header.bottom
        anchors.topMargin: root.w
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1.5 * root.w
        path: root.openedFile
        pageOpacity: root.pageBackgroundOpacity
        onCloseRequested: root.openedFile = ""
    }
}

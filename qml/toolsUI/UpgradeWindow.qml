import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import GenToolbox 1.0
import GenControl 1.0
import GenControl.ScreenTools 1.0
import CUpgradeControl 1.0
import "../customize"
import "common"
import SettingsKeys 1.0

// The in-window dialog for application updates: the answer of a check, the
// installer download and the start of the installer. It dims and blocks
// everything below the window's title bar while it is open; the title bar
// stays usable, because in a frameless window it is the only way to move or
// close the program.
Item {
    id: _rootControl

    // The update controller the dialog talks to; tests put a stand-in here.
    property var upgradeControl: CUpgradeControl

    property int _status: 0
    // The controller reports UPC_Finished twice: once when the transfer ends
    // (before the digest is checked) and once more for a verified installer.
    // Only the second one makes the file installable.
    property int _finishedReports: 0
    property bool _installReady: false
    readonly property string _btnText: _installReady ? qsTr("install", "开始安装") : qsTr("Cancel upgrade", "取消升级")
    property string _downloadUrl: ""
    property string _updateMsg: ""
    property string _currentVer: ""
    property string _latestVer: ""
    property string _checkMessage: ""
    property string _latestVersionRaw: ""
    property bool _manualMode: false
    property bool _checking: false
    property bool _hasUpdate: true
    property bool _loadingIgnoreState: false
    // Why the offered installer will not be run (the controller's words),
    // and where the user may fetch it with the browser instead.
    property string _refusal: ""
    property string _refusalUrl: ""
    // A copy installed by the package manager is updated by it: the dialog
    // tells about the newer version and offers no download.
    readonly property bool _fromPackage: upgradeControl ? upgradeControl.packageManaged === true : false

    // Height left uncovered at the top (the host's title bar) and the corner
    // radius of the host's frame, so the dimming stays inside the frame.
    property real uncoveredTop: 0
    property real cornerRadius: 0

    // Status values of the update controller.
    readonly property int _upcStart: 1
    readonly property int _upcDownload: 2
    readonly property int _upcFinished: 3
    readonly property int _upcCanceled: 4
    readonly property int _upcAccess: 5
    readonly property int _upcNetworkError: 6

    readonly property real _w: ScreenTools.defaultFontPixelWidth
    readonly property real _fh: ScreenTools.defaultFontPixelHeight
    readonly property var _palette: GenToolbox.genPalette

    readonly property string _messageText: _manualMode ? (_checkMessage + "\n\n" + _currentVer + _latestVer + _updateMsg)
                                                       : (_currentVer + _updateMsg)

    function _setIgnoreBox(checked) {
        _loadingIgnoreState = true
        _ignoreCheckBox.checked = checked
        _loadingIgnoreState = false
    }

    function _clamp(value, low, high) {
        return Math.max(low, Math.min(high, value))
    }

    // Keeps the dialog inside the dimmed area, also when the window shrinks.
    function _keepInside() {
        _rootWindow.x = _clamp(_rootWindow.x, 0, Math.max(0, width - _rootWindow.width))
        _rootWindow.y = _clamp(_rootWindow.y, uncoveredTop, Math.max(uncoveredTop, height - _rootWindow.height))
    }

    function _open() {
        _rootWindow.x = (width - _rootWindow.width) / 2
        _rootWindow.y = (height - _rootWindow.height) / 2
        _keepInside()
        visible = true
    }

    // Escape: the way out that installs nothing. It does what the visible
    // button without an install does; a verified installer is left in place.
    function dismiss() {
        if (_status === 0 || _status === 2) {
            saveIgnoreVersionState()
        } else if (!_installReady) {
            upgradeControl.stopUpdate()
        }
        close()
    }

    function showChecking() {
        _status = 0
        _manualMode = true
        _checking = true
        _hasUpdate = false
        _setIgnoreBox(false)
        _downloadUrl = ""
        _latestVersionRaw = ""
        _currentVer = qsTr("Current version: ", "当前版本:") + applicationVersion + "\n"
        _latestVer = ""
        _updateMsg = ""
        _checkMessage = qsTr("Checking for updates, please wait...", "正在检测更新，请稍候..")
        _open()
    }

    function showManualResult(hasUpdate, currentVersion, latestVersion, desc, downloadUrl, message) {
        _status = 0
        _manualMode = true
        _checking = false
        _hasUpdate = hasUpdate === true
        _downloadUrl = downloadUrl ? String(downloadUrl) : ""
        _latestVersionRaw = latestVersion ? String(latestVersion).trim() : ""
        _setIgnoreBox(isIgnoredVersion(_latestVersionRaw))
        _currentVer = qsTr("Current version: ", "当前版本:") + currentVersion + "\n"
        _latestVer = (latestVersion && String(latestVersion) !== "")
                ? qsTr("Latest version: ", "最新版本:") + latestVersion + "\n" : ""
        _updateMsg = (desc && String(desc) !== "") ? qsTr("Update content: ", "更新内容:") + desc + "\n" : ""
        if (message && String(message) !== "")
            _checkMessage = message
        else if (_hasUpdate)
            _checkMessage = qsTr("A new version is available.", "检测到新版本。")
        else
            _checkMessage = qsTr("You are already using the latest version.", "当前已是最新版本。")
        _open()
    }

    function show2(version, message) {
        _status = 0
        _manualMode = false
        _checking = false
        _hasUpdate = true
        _latestVersionRaw = version ? String(version).trim() : ""
        _setIgnoreBox(isIgnoredVersion(_latestVersionRaw))
        _currentVer = "最新版本:" + version + "\n"
        _updateMsg = "更新内容:" + message + "\n"
        _open()
    }

    function close() {
        visible = false
    }

    function isIgnoredVersion(version) {
        if (!version || String(version) === "")
            return false
        var ignored = GenToolbox.genSettings.readKey(SettingsKeys.IgnoredVersion)
        return String(ignored).trim() === String(version)
    }

    function saveIgnoreVersionState() {
        if (_latestVersionRaw === "")
            return
        GenToolbox.genSettings.writeKey(SettingsKeys.IgnoredVersion, _ignoreCheckBox.checked ? _latestVersionRaw : "")
    }

    function _onStatus(status) {
        console.log("update status is", status)
        switch (status) {
        case _upcStart:
            _finishedReports = 0
            _installReady = false
            _showMessage.text = qsTr("Connect to Server...", "正在连接服务器...")
            break
        case _upcDownload:
            _showMessage.text = qsTr("download file...", "正在下载文件...")
            break
        case _upcFinished:
            _showMessage.text = qsTr("download finished", "下载完成")
            _finishedReports += 1
            _installReady = _finishedReports >= 2
            break
        case _upcNetworkError:
            _finishedReports = 0
            _installReady = false
            _showMessage.text = qsTr("The update failed, please check whether the network is normal.",
                                     "更新失败，请检查网络是否正常.")
            break
        case _upcCanceled:
            console.log("canceled upgrade...")
            _finishedReports = 0
            _installReady = false
            close()
            break
        case _upcAccess:
            _finishedReports = 0
            _installReady = false
            break
        default:
            break
        }
    }

    anchors.fill: parent
    z: GenControl.zOrderTopMost
    visible: false
    onWidthChanged: if (visible) _keepInside()
    onHeightChanged: if (visible) _keepInside()

    // An open tool tip (the update button's, under the pointer that just
    // pressed it) also listens for Escape; the dialog above everything is
    // still what the key is meant for, so an ambiguous press dismisses it too.
    Shortcut {
        sequence: "Escape"
        enabled: _rootControl.visible
        onActivated: _rootControl.dismiss()
        onActivatedAmbiguously: _rootControl.dismiss()
    }

    // Active also while hidden: a download that goes on after the dialog
    // was closed still records its statuses.
    Connections {
        target: _rootControl.upgradeControl
        ignoreUnknownSignals: true
        function onEmitdownloadProgress(progress) {
            var ratio = parseFloat(progress)
            // A server without a length gives negative or non-finite ratios;
            // the bar just stays where it is for those.
            if (isFinite(ratio))
                _progressBar.value = ratio * 100
        }
        function onUpdateStatus(status) {
            _rootControl._onStatus(status)
        }
        function onInstallRefused(reason, downloadUrl) {
            _rootControl._refusal = reason
            _rootControl._refusalUrl = downloadUrl
            _rootControl._status = 2
        }
    }

    Item {
        id: _cover
        anchors.fill: parent
        anchors.topMargin: _rootControl.uncoveredTop
        // Squares off the top corners of the dimming where it meets the
        // title bar; the bottom ones follow the frame's rounding.
        clip: true

        Rectangle {
            objectName: "upgradeOverlay"
            anchors.fill: parent
            anchors.topMargin: _rootControl.uncoveredTop > 0 ? -radius : 0
            radius: _rootControl.cornerRadius
            color: Theme.dialogVeil
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
        }
    }

    Rectangle {
        id: _rootWindow
        objectName: "upgradeDialog"
        width: Math.min((ScreenTools.isMobile ? 55 : 54) * _rootControl._w, Screen.width)
        height: Math.min((ScreenTools.isMobile ? 30 : 27) * _rootControl._w, Screen.height)
        color: _rootControl._palette.window
        border.width: 1
        border.color: Qt.lighter(_rootControl._palette.window, 1.5)
        radius: 0.3 * _rootControl._fh
        clip: true

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            drag.target: _rootWindow
            drag.minimumX: 0
            drag.minimumY: _rootControl.uncoveredTop
            drag.maximumX: Math.max(0, _rootControl.width - _rootWindow.width)
            drag.maximumY: Math.max(_rootControl.uncoveredTop, _rootControl.height - _rootWindow.height)
        }

        Rectangle {
            id: _titleStrip
            width: parent.width
            height: 2 * _rootControl._fh
            color: Qt.darker(_rootControl._palette.window, 2)
            radius: _rootWindow.radius

            GenLabel {
                objectName: "upgradeTitle"
                anchors.left: parent.left
                anchors.leftMargin: _rootControl._w
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Ampliq upgrade", "Ampliq升级")
            }
        }

        ColumnLayout {
            id: _questionView
            objectName: "questionView"
            visible: _rootControl._status === 0
            anchors.top: _titleStrip.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: _rootControl._fh / 2
            spacing: _rootControl._fh / 2

            GenLabel {
                id: _headline
                objectName: "headline"
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                text: _rootControl._checking
                      ? qsTr("Checking for updates, please wait...", "正在检测更新，请稍候..")
                      : (_rootControl._hasUpdate
                         ? (_rootControl._fromPackage
                            ? qsTr("A newer version of Ampliq exists: install it with your package manager.",
                                   "Ampliq 有新版本：请用系统的软件包管理器安装。")
                            : qsTr("A new software version has been detected. Do you want to upgrade now?",
                                   "检测到新的软件版本，是否现在升级?"))
                         : qsTr("No update is available.", "当前无需更新。"))
            }

            ScrollView {
                id: _messageScroll
                objectName: "messageScroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: GenControl.isChineseLanguage()
                clip: true
                ScrollBar.vertical.policy: (_updateMessage.contentHeight + _updateMessage.topPadding
                                            + _updateMessage.bottomPadding) > _messageScroll.availableHeight
                                           ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

                TextArea {
                    id: _updateMessage
                    objectName: "updateMessage"
                    readOnly: true
                    wrapMode: TextEdit.Wrap
                    font.pointSize: 9
                    font.family: GenToolbox.screenTool.normalFontFamily()
                    color: _rootControl._palette.text
                    text: _rootControl._messageText
                    background: Rectangle {
                        color: _rootControl._palette.windowShade
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: _rootControl._w

                GenCheckbox {
                    id: _ignoreCheckBox
                    objectName: "ignoreCheckBox"
                    checked: false
                    text: qsTr("Ignore this version", "忽略此版本")
                    visible: !_rootControl._checking
                             && (_rootControl._hasUpdate || (_rootControl._manualMode && _rootControl._latestVersionRaw !== ""))
                    onCheckedChanged: {
                        if (visible && !_rootControl._loadingIgnoreState)
                            _rootControl.saveIgnoreVersionState()
                    }
                }
                Item { Layout.fillWidth: true }
                GenTextButton {
                    id: _cancelButton
                    objectName: "cancelButton"
                    text: qsTr("Cancel", "退出")
                    onClicked: {
                        _rootControl.saveIgnoreVersionState()
                        _rootControl.close()
                    }
                }
                GenTextButton {
                    id: _upgradeButton
                    objectName: "upgradeButton"
                    primary: true
                    text: qsTr("Upgrade", "更新")
                    visible: _rootControl._hasUpdate && !_rootControl._checking && !_rootControl._fromPackage
                    onClicked: {
                        _rootControl.saveIgnoreVersionState()
                        _rootControl._status = 1
                        _rootControl.upgradeControl.startUpdate(_rootControl._downloadUrl)
                    }
                }
            }
        }

        ColumnLayout {
            id: _downloadView
            objectName: "downloadView"
            visible: _rootControl._status === 1
            anchors.top: _titleStrip.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: _rootControl._fh / 2
            spacing: _rootControl._fh / 2

            Item { Layout.fillHeight: true }

            ProgressBar {
                id: _progressBar
                objectName: "progressBar"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(400, _downloadView.width)
                from: 0
                to: 100
                value: 0
                padding: 2
                background: Rectangle {
                    implicitWidth: 400
                    implicitHeight: 26
                    color: Theme.progressTrack
                    radius: 4
                }
                contentItem: Item {
                    implicitWidth: 400
                    implicitHeight: 22
                    Rectangle {
                        width: _progressBar.visualPosition * parent.width
                        height: 22
                        radius: 2
                        color: Theme.progressFill
                    }
                }
            }

            GenLabel {
                id: _showMessage
                objectName: "showMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Connect to Server...", "连接服务器...")
            }

            GenTextButton {
                id: _downloadButton
                objectName: "downloadButton"
                Layout.alignment: Qt.AlignHCenter
                text: _rootControl._btnText
                onClicked: {
                    if (_rootControl._installReady)
                        _rootControl.upgradeControl.startInstall()
                    else
                        _rootControl.upgradeControl.stopUpdate()
                    _rootControl.close()
                }
            }

            Item { Layout.fillHeight: true }
        }

        // The offer is not vouched for (no valid signature, not over https
        // from the configured server): nothing was fetched, and the user
        // decides in the browser.
        ColumnLayout {
            id: _refusedView
            objectName: "refusedView"
            visible: _rootControl._status === 2
            anchors.top: _titleStrip.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: _rootControl._fh / 2
            spacing: _rootControl._fh / 2

            Item { Layout.fillHeight: true }

            GenLabel {
                id: _refusalLabel
                objectName: "refusalLabel"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: _rootControl._refusal
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: _rootControl._w

                GenTextButton {
                    id: _closeRefusedButton
                    objectName: "closeRefusedButton"
                    text: qsTr("Close", "关闭")
                    onClicked: _rootControl.close()
                }
                GenTextButton {
                    id: _browserButton
                    objectName: "browserButton"
                    primary: true
                    visible: _rootControl._refusalUrl !== ""
                    text: qsTr("Open the download in the browser", "在浏览器中打开下载")
                    onClicked: {
                        Qt.openUrlExternally(_rootControl._refusalUrl)
                        _rootControl.close()
                    }
                }
            }

            Item { Layout.fillHeight: true }
        }
    }
}

import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../customize"
import "sysSettings"
import "common"
import "sysSettings/sysSettings.js" as Logic
import "settingsScale.js" as Scale
import "common/format.js" as Format
import SettingsKeys 1.0

// The operator's console for everything that is not a measurement: server
// link, window opacity, FEL flashing, driver actions, language, manuals,
// log export, USB trace and the multimeter history file. It holds no logic
// beyond presentation and settings; the tools do the work.
Item {
    id: syssetRoot
    objectName: "syssetRoot"
    focus: true
    // The decorative circles reach past the page's edges.
    clip: true

    readonly property color pageTopColor: Theme.systemSettings.pageTop
    readonly property color pageBottomColor: Theme.systemSettings.pageBottom
    readonly property color frameColor: Theme.systemSettings.frameFill
    readonly property color frameBorderColor: Theme.systemSettings.frameBorder
    readonly property color heroCardColor: Theme.systemSettings.heroFill
    readonly property color heroAccentColor: Theme.systemSettings.heroAccent
    readonly property color cardColor: Theme.systemSettings.cardFill
    readonly property color cardBorderColor: Theme.systemSettings.cardBorder
    readonly property color titleColor: Theme.systemSettings.titleText
    readonly property color textColor: Theme.systemSettings.text
    readonly property color dimTextColor: Theme.systemSettings.dimText
    readonly property color okColor: Theme.systemSettings.ok
    readonly property color warnColor: Theme.systemSettings.warning
    readonly property color accentColor: Theme.systemSettings.accent

    readonly property var systemManager: GenToolbox.systemManager
    readonly property var hidLink: GenToolbox.hidLink
    readonly property var _settings: GenToolbox.genSettings
    readonly property real unit: ScreenTools.defaultFontPixelWidth
    // The system manager's built-in server host; "Reset Default" and the
    // host field's example use it.
    readonly property string _defaultServerHost: "http://127.0.0.1"

    // Outcome of the last log export: "" none, "failed", "saved".
    property string _logsArchiveResult: ""
    property string _logsArchivePath: ""
    readonly property string _logsArchiveStatus: _logsArchiveResult === "failed"
                                                 ? qsTr("Log export failed.", "日志导出失败。")
                                                 : (_logsArchiveResult === "saved" ? qsTr("Saved to: ", "已保存到：") + _logsArchivePath : "")
    property bool _usbDebugEnabled: _settings.readKey(SettingsKeys.UsbDebugEnabled)
    property bool _saveMultimeterHistoryToFile: _settings.readKey(SettingsKeys.SaveMultimeterHistoryToFile)
    property bool _autoRecordOnConnect: _settings.readKey(SettingsKeys.AutoRecordOnConnect)
    property string _serverHostText: ""
    property string _docsPortText: ""
    property string _apiPortText: ""
    // What the server settings last did: "" nothing, "saved", "restored",
    // "refused" (a field failed its check and nothing was stored).
    property string _serverConfigResult: ""
    readonly property string _serverConfigStatus: _serverConfigResult === "saved"
                                                  ? qsTr("Server settings saved.", "服务器配置已保存。")
                                                  : (_serverConfigResult === "restored"
                                                     ? qsTr("Default server settings restored.", "默认服务器配置已恢复。")
                                                     : (_serverConfigResult === "refused"
                                                        ? qsTr("Not saved: correct the marked fields.", "未保存：请修改标出的输入项。") : ""))
    // The check that refused each field at the last apply ("" when it
    // passed); the words are chosen when drawn, so a language switch
    // re-words them.
    property string _hostProblem: ""
    property string _docsPortProblem: ""
    property string _apiPortProblem: ""
    // A driver action: "" none, "installing", "uninstalling", "finished"
    // (then _felDriverMessage holds the tool's result text).
    property string _felDriverAction: ""
    property string _felDriverMessage: ""
    readonly property string _felDriverStatus: _felDriverPromptText(_felDriverAction, _felDriverMessage)
    property string _proKeyBuffer: ""
    property bool _showProDriverTools: false
    property real _windowBackgroundOpacity: Format.clamp01(_settings.readKey(SettingsKeys.WindowBackgroundOpacity))
    readonly property real contentScale: Scale.contentScale(width, height)
    readonly property bool showLeftPanel: Logic.showLeftPanel(settingsCard.width, settingsCard.height, unit)
    property var _languageOptions: languageOptions()

    // The state line of the upgrade panel: what it says follows the state,
    // so a language switch re-words it; a driver result is the tool's text.
    property string _upgradeState: Logic.stateNone
    property string _upgradeColorRole: Logic.colorText
    readonly property string _upgradeStateText: _upgradeStateTextFor(_upgradeState, _felDriverStatus)
    readonly property color _upgradeStateColor: _colorForRole(_upgradeColorRole)

    readonly property alias typesCombobox: firmwarePanel.typesCombobox
    readonly property alias progressBar: progressPanel.progressBar
    readonly property alias perLabel: progressPanel.perLabel
    readonly property alias upgradeStateLabel: progressPanel.upgradeStateLabel
    readonly property alias languageCombo: otherPanel.languageCombo
    readonly property alias serverHostField: serverPanel.serverHostField
    readonly property alias docsPortField: serverPanel.docsPortField
    readonly property alias apiPortField: serverPanel.apiPortField

    function scaledPoint(size) {
        return Scale.scaledPoint(size, contentScale)
    }

    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, _windowBackgroundOpacity) }

    function languageOptions() {
        return GenApp.currentLanguage === 0 ? ["中文", "English"] : ["Chinese", "English"]
    }

    function orDashes(text) {
        return Logic.orDashes(text)
    }

    function opacityPercentText(opacity) {
        return Logic.opacityPercentText(opacity)
    }

    function exportStatusIsAccent(text) {
        return Logic.exportStatusIsAccent(text)
    }

    // The version the server's catalogue gives for a type, if any. Reading
    // mcuTypes makes a binding follow every catalogue reload.
    function latestFirmwareVersion(type) {
        if (!systemManager || systemManager.mcuTypes.length < 0 || !type)
            return ""
        return systemManager.firmwareVersion(type)
    }

    function resetUpgradeStatusUi() {
        progressBar.value = 0
        perLabel.text = Logic.percentText(0)
        _upgradeState = Logic.stateNone
        _upgradeColorRole = Logic.colorText
        _felDriverAction = ""
        _felDriverMessage = ""
    }

    function applyWindowBackgroundOpacity(value) {
        _windowBackgroundOpacity = Format.clamp01(value)
        _settings.writeKey(SettingsKeys.WindowBackgroundOpacity, _windowBackgroundOpacity)
        var win = Window.window
        if (win && typeof win.setWindowBackgroundOpacity === "function")
            win.setWindowBackgroundOpacity(_windowBackgroundOpacity)
    }

    function _colorForRole(role) {
        switch (role) {
        case Logic.colorOk: return okColor
        case Logic.colorWarn: return warnColor
        case Logic.colorYellow: return "yellow"
        default: return textColor
        }
    }

    // Windows builds ask for the Windows prompt; elsewhere the system's own
    // (polkit on Linux) shows instead.
    function _felDriverPromptText(action, message) {
        var windows = systemManager && systemManager.windowsPermissionPrompt
        if (action === "installing")
            return windows ? qsTr("Installing FEL driver, please approve the Windows permission prompt.", "正在安装FEL驱动，请确认Windows权限提示。")
                           : qsTr("Installing FEL driver, please approve the system's permission prompt.", "正在安装FEL驱动，请确认系统权限提示。")
        if (action === "uninstalling")
            return windows ? qsTr("Uninstalling FEL driver, please approve the Windows permission prompt.", "正在卸载FEL驱动，请确认Windows权限提示。")
                           : qsTr("Uninstalling FEL driver, please approve the system's permission prompt.", "正在卸载FEL驱动，请确认系统权限提示。")
        if (action === "finished")
            return message
        return ""
    }

    function _upgradeStateTextFor(state, driverStatus) {
        switch (state) {
        case Logic.stateRunning: return qsTr("Upgrade..., please wait.", "升级中，请勿拔掉连接线")
        case Logic.stateComplete: return qsTr("Upgrade complete", "升级完成")
        case Logic.stateFailed: return qsTr("Upgrade Faild", "升级失败")
        case Logic.stateDriver: return driverStatus
        default: return ""
        }
    }

    function _startUpgrade() {
        systemManager.startUpgrade(typesCombobox.currentText)
        _upgradeState = Logic.stateRunning
    }

    function _startDriverAction(install) {
        _felDriverAction = install ? "installing" : "uninstalling"
        _felDriverMessage = ""
        _upgradeState = Logic.stateDriver
        _upgradeColorRole = Logic.colorText
        if (install)
            systemManager.installFelDriver()
        else
            systemManager.uninstallFelDriver()
    }

    function _chooseLanguage(index) {
        if (index !== GenApp.currentLanguage)
            GenApp.setLanguage(index)
    }

    function _exportLogs() {
        _logsArchivePath = systemManager.exportLogsArchive()
        _logsArchiveResult = _logsArchivePath === "" ? "failed" : "saved"
    }

    function _setUsbDebug(on) {
        _usbDebugEnabled = on
        _settings.writeKey(SettingsKeys.UsbDebugEnabled, on)
    }

    function _setSaveMeterHistory(on) {
        _saveMultimeterHistoryToFile = on
        _settings.writeKey(SettingsKeys.SaveMultimeterHistoryToFile, on)
    }

    function _setAutoRecord(on) {
        _autoRecordOnConnect = on
        _settings.writeKey(SettingsKeys.AutoRecordOnConnect, on)
    }

    function _refreshServerHost() {
        _serverHostText = systemManager.serverHost
        serverHostField.text = _serverHostText
    }
    function _refreshDocsPort() {
        _docsPortText = String(systemManager.docsPort)
        docsPortField.text = _docsPortText
    }
    function _refreshApiPort() {
        _apiPortText = String(systemManager.apiPort)
        apiPortField.text = _apiPortText
    }
    function _refreshServerFields() {
        _refreshServerHost()
        _refreshDocsPort()
        _refreshApiPort()
    }

    function _sendServerSettings(host, docsPort, apiPort) {
        systemManager.setServerHost(host)
        systemManager.setDocsPort(Logic.portNumber(docsPort))
        systemManager.setApiPort(Logic.portNumber(apiPort))
        _refreshServerFields()
    }

    function hostProblemText(problem) {
        switch (problem) {
        case Logic.hostBlank: return qsTr("The host may not contain blanks.", "主机地址不能包含空格。")
        case Logic.hostTooLong: return qsTr("The host name is longer than 253 characters.", "主机名超过 253 个字符。")
        case Logic.hostPort: return qsTr("Leave the port out of the host; use the port fields.", "主机地址中不要写端口，请填写端口栏。")
        case Logic.hostForm: return qsTr("Enter a host name or IP address, e.g. http://127.0.0.1", "请输入主机名或 IP 地址，例如 http://127.0.0.1")
        }
        return ""
    }

    function portProblemText(problem) {
        switch (problem) {
        case Logic.portEmpty: return qsTr("Enter a port from 1 to 65535.", "请输入 1 到 65535 之间的端口。")
        case Logic.portNotNumber: return qsTr("Digits only: a port from 1 to 65535.", "只能输入数字：1 到 65535 之间的端口。")
        case Logic.portRange: return qsTr("The port must be from 1 to 65535.", "端口必须在 1 到 65535 之间。")
        }
        return ""
    }

    function _clearServerProblems() {
        _hostProblem = ""
        _docsPortProblem = ""
        _apiPortProblem = ""
    }

    // All three fields are checked first; one bad field stores nothing, so
    // the manager never sees a half-applied address.
    function _applyServerSettings() {
        _serverHostText = serverHostField.text
        _docsPortText = docsPortField.text
        _apiPortText = apiPortField.text
        _hostProblem = Logic.hostProblem(_serverHostText)
        _docsPortProblem = Logic.portProblem(_docsPortText)
        _apiPortProblem = Logic.portProblem(_apiPortText)
        if (_hostProblem !== "" || _docsPortProblem !== "" || _apiPortProblem !== "") {
            _serverConfigResult = "refused"
            return
        }
        _sendServerSettings(_serverHostText, _docsPortText, _apiPortText)
        _serverConfigResult = "saved"
    }

    function _resetServerSettings() {
        _clearServerProblems()
        _sendServerSettings(_defaultServerHost, "8000", "8078")
        _serverConfigResult = "restored"
    }

    Keys.onPressed: {
        var r = Logic.nextKeyBuffer(_proKeyBuffer, event.text)
        _proKeyBuffer = r.buffer
        if (r.toggle) {
            _showProDriverTools = !_showProDriverTools
            event.accepted = true
        }
    }

    Connections {
        target: syssetRoot.systemManager
        function onProgressChanged(value) {
            progressBar.value = value
            perLabel.text = Logic.percentText(value)
            var r = Logic.afterProgress(_upgradeState, value, systemManager.felReady)
            _upgradeState = r.state
            _upgradeColorRole = r.color
        }
        function onFelReadyChanged() {
            if (Logic.felLostFails(systemManager.felReady, progressBar.value)) {
                _upgradeState = Logic.stateFailed
                _upgradeColorRole = Logic.colorYellow
            }
        }
        function onUsbConnectedChanged() {
            if (Logic.usbChangeResets(systemManager.usbConnected, progressBar.value, _upgradeState))
                resetUpgradeStatusUi()
        }
        // An upgrade that ends in failure while FEL stays (a write step
        // failing, a download lost) would otherwise leave "please wait"
        // standing for good.
        function onUpgradeFinished(ok) {
            if (!ok) {
                _upgradeState = Logic.stateFailed
                _upgradeColorRole = Logic.colorYellow
            }
        }
        function onFelDriverInstallFinished(ok, message) {
            _felDriverAction = "finished"
            _felDriverMessage = message
            _upgradeState = Logic.stateDriver
            _upgradeColorRole = ok ? Logic.colorOk : Logic.colorWarn
        }
        function onServerHostChanged() { _refreshServerHost() }
        function onDocsPortChanged() { _refreshDocsPort() }
        function onApiPortChanged() { _refreshApiPort() }
    }

    Connections {
        target: GenApp
        function onCurrentLanguageChanged() {
            languageCombo.currentIndex = GenApp.currentLanguage
        }
        function onLanguageChanged(locale) {
            _languageOptions = languageOptions()
            languageCombo.currentIndex = GenApp.currentLanguage
        }
    }

    Component.onCompleted: {
        // Typed service codes reach the page without a click first. A page
        // the user left while it was being built finishes hidden and is let
        // go: it leaves the keyboard with the page on screen.
        if (visible)
            forceActiveFocus()
        _refreshServerFields()
        languageCombo.currentIndex = GenApp.currentLanguage
    }

    // ---- Layout ----

    // A click on an empty part of the page takes the keyboard back from a
    // text field, so typed keys reach the page again.
    MouseArea {
        objectName: "pageFocusArea"
        anchors.fill: parent
        onPressed: {
            syssetRoot.forceActiveFocus()
            mouse.accepted = false
        }
    }

    PageBackground {
        anchors.fill: parent
        topColor: syssetRoot.bgColor(syssetRoot.pageTopColor, 1)
        bottomColor: syssetRoot.bgColor(syssetRoot.pageBottomColor, 1)
    }
    Rectangle {
        width: 0.34 * parent.width
        height: 0.45 * parent.height
        x: -0.18 * width
        y: -0.06 * height
        radius: Math.min(width, height) / 2
        color: Qt.rgba(0.14, 0.52, 0.64, 0.1 * syssetRoot._windowBackgroundOpacity)
    }
    Rectangle {
        width: 0.26 * parent.width
        height: 0.34 * parent.height
        x: 0.76 * parent.width
        y: 0.08 * parent.height
        radius: Math.min(width, height) / 2
        color: Qt.rgba(0.23, 0.74, 0.82, 0.06 * syssetRoot._windowBackgroundOpacity)
    }

    Rectangle {
        id: settingsCard
        objectName: "settingsCard"
        anchors.centerIn: parent
        width: Math.min(0.94 * parent.width, 1180)
        height: Math.min(0.88 * parent.height, 700)
        radius: 18
        color: syssetRoot.bgColor(Qt.rgba(0.07, 0.09, 0.11, 1), 0.92)
        border.width: 1
        border.color: syssetRoot.frameBorderColor

        RowLayout {
            anchors.fill: parent
            anchors.margins: 2 * syssetRoot.unit
            spacing: 2 * syssetRoot.unit

            HeroPanel {
                id: heroPanel
                objectName: "heroPanel"
                unit: syssetRoot.unit
                textScale: syssetRoot.contentScale
                pageOpacity: syssetRoot._windowBackgroundOpacity
                usbConnected: syssetRoot.systemManager ? syssetRoot.systemManager.usbConnected : false
                deviceId: syssetRoot.hidLink ? syssetRoot.hidLink.deviceId : ""
                visible: syssetRoot.showLeftPanel
                Layout.preferredWidth: 0.34 * settingsCard.width
                Layout.fillHeight: true
            }

            Flickable {
                id: rightSettingsFlick
                objectName: "rightSettingsFlick"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: rightColumn.height
                ScrollBar.vertical: ScrollBar {
                    objectName: "rightScrollBar"
                    policy: rightSettingsFlick.contentHeight > rightSettingsFlick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: rightColumn
                    width: rightSettingsFlick.width - (rightSettingsFlick.contentHeight > rightSettingsFlick.height ? 1.4 * syssetRoot.unit : 0)
                    spacing: 1.2 * syssetRoot.unit

                    ServerLinkStrip {
                        objectName: "serverLinkStrip"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        online: syssetRoot.systemManager ? syssetRoot.systemManager.serverConnected : false
                        width: parent.width
                    }
                    OpacityStrip {
                        objectName: "opacityStrip"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        opacityValue: syssetRoot._windowBackgroundOpacity
                        onOpacityChosen: syssetRoot.applyWindowBackgroundOpacity(value)
                        width: parent.width
                    }
                    FirmwarePanel {
                        id: firmwarePanel
                        objectName: "firmwarePanel"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        usbConnected: syssetRoot.systemManager ? syssetRoot.systemManager.usbConnected : false
                        felReady: syssetRoot.systemManager ? syssetRoot.systemManager.felReady : false
                        firmwareTypes: syssetRoot.systemManager ? syssetRoot.systemManager.mcuTypes : []
                        currentVersion: syssetRoot.hidLink ? syssetRoot.hidLink.deviceVersion : ""
                        latestVersion: syssetRoot.latestFirmwareVersion(typesCombobox.currentText)
                        width: parent.width
                        minHeight: 26 * syssetRoot.unit
                    }
                    ProgressPanel {
                        id: progressPanel
                        objectName: "progressPanel"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        busy: syssetRoot.systemManager ? syssetRoot.systemManager.felDriverInstallBusy : false
                        upgradeEnabled: syssetRoot.systemManager ? syssetRoot.systemManager.felReady : false
                        showDriverTools: syssetRoot._showProDriverTools
                        stateText: syssetRoot._upgradeStateText
                        stateColor: syssetRoot._upgradeStateColor
                        width: parent.width
                        minHeight: 22 * syssetRoot.unit
                        onUpgradeClicked: syssetRoot._startUpgrade()
                        onInstallClicked: syssetRoot._startDriverAction(true)
                        onUninstallClicked: syssetRoot._startDriverAction(false)
                    }
                    OtherSettingsPanel {
                        id: otherPanel
                        objectName: "otherSettingsPanel"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        linked: syssetRoot.hidLink ? syssetRoot.hidLink.connected : false
                        deviceId: syssetRoot.hidLink ? syssetRoot.hidLink.deviceId : ""
                        deviceVersion: syssetRoot.hidLink ? syssetRoot.hidLink.deviceVersion : ""
                        languageOptions: syssetRoot._languageOptions
                        usbDebugEnabled: syssetRoot._usbDebugEnabled
                        saveMeterHistory: syssetRoot._saveMultimeterHistoryToFile
                        autoRecord: syssetRoot._autoRecordOnConnect
                        exportStatus: syssetRoot._logsArchiveStatus
                        exportPathKnown: syssetRoot._logsArchivePath !== ""
                        width: parent.width
                        minHeight: 18 * syssetRoot.unit
                        onLanguageChosen: syssetRoot._chooseLanguage(index)
                        onManualClicked: Qt.openUrlExternally(chinese ? syssetRoot.systemManager.docsZhUrl()
                                                                      : syssetRoot.systemManager.docsEnUrl())
                        onExportClicked: syssetRoot._exportLogs()
                        onExportStatusClicked: syssetRoot.hidLink.revealPath(syssetRoot._logsArchivePath)
                        onUsbDebugToggled: syssetRoot._setUsbDebug(checked)
                        onMeterHistoryToggled: syssetRoot._setSaveMeterHistory(checked)
                        onAutoRecordToggled: syssetRoot._setAutoRecord(checked)
                    }
                    ServerHostPanel {
                        id: serverPanel
                        objectName: "serverHostPanel"
                        unit: syssetRoot.unit
                        textScale: syssetRoot.contentScale
                        pageOpacity: syssetRoot._windowBackgroundOpacity
                        hostText: syssetRoot._serverHostText
                        docsPortText: syssetRoot._docsPortText
                        apiPortText: syssetRoot._apiPortText
                        statusText: syssetRoot._serverConfigStatus
                        statusIsWarning: syssetRoot._serverConfigResult === "refused"
                        hostError: syssetRoot.hostProblemText(syssetRoot._hostProblem)
                        docsPortError: syssetRoot.portProblemText(syssetRoot._docsPortProblem)
                        apiPortError: syssetRoot.portProblemText(syssetRoot._apiPortProblem)
                        onHostEdited: syssetRoot._serverHostText = text
                        onDocsPortEdited: syssetRoot._docsPortText = text
                        onApiPortEdited: syssetRoot._apiPortText = text
                        width: parent.width
                        onApplyClicked: syssetRoot._applyServerSettings()
                        onResetClicked: syssetRoot._resetServerSettings()
                    }
                }
            }
        }
    }
}

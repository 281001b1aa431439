import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../customize"
import "../common"

// Progress of a firmware upgrade, its buttons and its state line. The page
// owns the state; this only shows it.
SettingsSection {
    id: panel

    // A driver action is running; FEL is ready to flash; the hidden driver
    // buttons are shown; the state line and its colour.
    property bool busy: false
    property bool upgradeEnabled: false
    property bool showDriverTools: false
    property string stateText: ""
    property color stateColor: "white"
    readonly property bool _busy: busy
    property alias progressBar: progressBar
    property alias perLabel: perLabel
    property alias upgradeStateLabel: upgradeStateLabel

    signal upgradeClicked()
    signal installClicked()
    signal uninstallClicked()

    title: qsTranslate("SysSettings", "Upgrade Progress", "升级进度")

    PageText {
        id: perLabel
        objectName: "perLabel"
        parent: panel
        textScale: panel.textScale
        anchors.right: parent.right
        anchors.rightMargin: panel.padding
        y: panel.padding
        text: qsTranslate("SysSettings", "0%", "0%")
        designSize: 16
        font.bold: true
        color: Theme.systemSettings.accent
    }

    Column {
        width: parent.width
        spacing: 1.6 * panel.unit

        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            width: parent.width
            height: 1.1 * panel.unit
            from: 0
            to: 100
            value: 0
            background: Rectangle {
                implicitHeight: 1.1 * panel.unit
                radius: height / 2
                color: Theme.systemSettings.progressTrack
            }
            contentItem: Item {
                implicitHeight: 1.1 * panel.unit
                Rectangle {
                    objectName: "progressFill"
                    width: progressBar.visualPosition * parent.width
                    height: parent.height
                    radius: height / 2
                    visible: width > 0
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.systemSettings.progressStart }
                        GradientStop { position: 1; color: Theme.systemSettings.progressEnd }
                    }
                }
            }
        }

        // The buttons, then the state line beside them while there is room
        // for it, else on a line of its own below.
        Item {
            id: actions
            width: parent.width
            readonly property real _minLabelWidth: 18 * panel.unit
            readonly property bool _inline: width - buttons.width - buttons.spacing >= _minLabelWidth
            height: _inline ? Math.max(buttons.height, upgradeStateLabel.implicitHeight)
                            : buttons.height + panel.unit + upgradeStateLabel.implicitHeight

            Row {
                id: buttons
                spacing: panel.unit

                GenTextButton {
                    objectName: "installFelDriverButton"
                    visible: panel.showDriverTools
                    width: 17 * panel.unit
                    minHeight: 4.4 * panel.unit
                    enabled: !panel._busy
                    text: panel._busy ? qsTranslate("SysSettings", "Installing...", "安装中...")
                                      : qsTranslate("SysSettings", "Install FEL Driver", "安装FEL驱动")
                    onClicked: panel.installClicked()
                }
                GenTextButton {
                    objectName: "uninstallFelDriverButton"
                    visible: panel.showDriverTools
                    width: 17 * panel.unit
                    minHeight: 4.4 * panel.unit
                    enabled: !panel._busy
                    text: panel._busy ? qsTranslate("SysSettings", "Processing...", "处理中...")
                                      : qsTranslate("SysSettings", "Uninstall FEL Driver", "卸载FEL驱动")
                    onClicked: panel.uninstallClicked()
                }
                GenTextButton {
                    objectName: "upgradeButton"
                    primary: true
                    width: 14 * panel.unit
                    minHeight: 4.4 * panel.unit
                    enabled: panel.upgradeEnabled
                    text: qsTranslate("SysSettings", "Upgrade", "升级")
                    onClicked: panel.upgradeClicked()
                }
            }

            PageText {
                id: upgradeStateLabel
                objectName: "upgradeStateLabel"
                textScale: panel.textScale
                x: actions._inline ? buttons.width + buttons.spacing : 0
                y: actions._inline ? 0 : buttons.height + panel.unit
                height: actions._inline ? Math.max(buttons.height, implicitHeight) : implicitHeight
                // A driver result can be long: a few lines, then elided.
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                width: actions._inline ? actions.width - x : actions.width
                text: panel.stateText
                color: panel.stateColor
                designSize: 12
            }
        }
    }
}

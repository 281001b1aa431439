import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import GenControl.ScreenTools 1.0
import "../customize"
import "userSettings"
import "common"
import "userSettings/userSettings.js" as Logic
import "settingsScale.js" as Scale

// The account area: sign-in, registration and password change. No account
// service sits behind it, so its action buttons do nothing and nothing typed
// here is checked, stored or sent.
Item {
    id: root
    objectName: "userSettingsRoot"
    // The decorative circles reach past the page's edges.
    clip: true

    readonly property int loginPage: 0
    readonly property int registerPage: 1
    readonly property int resetPasswordPage: 2
    property int currentPage: loginPage

    readonly property real pageBackgroundOpacity: Logic.pageOpacity(Window.window)
    readonly property color pageBgTop: Theme.userSettings.pageTop
    readonly property color pageBgBottom: Theme.userSettings.pageBottom
    readonly property color heroCard: Theme.userSettings.heroFill
    readonly property color heroAccent: Theme.userSettings.heroAccent
    readonly property color formCard: Theme.userSettings.formFill
    readonly property color formCardBorder: Theme.userSettings.formBorder
    readonly property color inputTextColor: Theme.userSettings.inputText
    readonly property color dimTextColor: Theme.userSettings.dimText
    readonly property color linkColor: Theme.userSettings.link

    readonly property real unit: ScreenTools.defaultFontPixelWidth
    property real pageMargin: 2 * unit
    readonly property bool compactLayout: Logic.compactLayout(userSettingsCard.width, unit)
    readonly property real contentScale: Scale.contentScale(width, height)

    function scaledPoint(size) {
        return Scale.scaledPoint(size, contentScale)
    }

    function bgColor(colorValue, opacity) { return Theme.bgColor(colorValue, opacity, pageBackgroundOpacity) }

    PageBackground {
        anchors.fill: parent
        topColor: root.bgColor(root.pageBgTop, 1)
        bottomColor: root.bgColor(root.pageBgBottom, 1)
    }
    Rectangle {
        width: 0.36 * parent.width
        height: 0.52 * parent.height
        x: -0.28 * width
        y: -0.08 * height
        radius: Math.min(width, height) / 2
        color: Qt.rgba(0.1, 0.62, 0.75, 0.09 * root.pageBackgroundOpacity)
    }
    Rectangle {
        width: 0.28 * parent.width
        height: 0.4 * parent.height
        x: 0.72 * parent.width
        y: 0.02 * parent.height
        radius: Math.min(width, height) / 2
        color: Qt.rgba(0.22, 0.7, 0.9, 0.07 * root.pageBackgroundOpacity)
    }

    Flickable {
        id: settingsFlick
        objectName: "settingsFlick"
        anchors.fill: parent
        anchors.margins: root.pageMargin
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: Logic.contentHeight(height, userSettingsCard.height, root.pageMargin)

        // A card taller than a small window scrolls; the bar shows that the
        // login button lies below while it does.
        readonly property bool _overflowing: contentHeight > height + 0.5
        ScrollBar.vertical: ScrollBar {
            id: cardScrollBar
            objectName: "cardScrollBar"
            policy: settingsFlick._overflowing ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            width: 0.9 * root.unit
            padding: 1
            contentItem: Rectangle {
                implicitWidth: 0.5 * root.unit
                radius: width / 2
                color: cardScrollBar.pressed || cardScrollBar.hovered ? Theme.controlHover : Qt.rgba(0.22, 0.88, 0.82, 0.55)
            }
        }

        Rectangle {
            id: userSettingsCard
            objectName: "userSettingsCard"
            width: Logic.cardWidth(settingsFlick.width)
            height: Logic.cardHeight(root.compactLayout, settingsFlick.height, root.unit)
            x: (settingsFlick.width - width) / 2
            y: Logic.cardY(settingsFlick.contentHeight, height, root.pageMargin)
            radius: 18
            color: root.bgColor(Qt.rgba(0.08, 0.1, 0.12, 1), 0.92)
            border.width: 1
            border.color: root.formCardBorder

            RowLayout {
                anchors.fill: parent
                anchors.margins: root.compactLayout ? 1.2 * root.unit : 2 * root.unit
                spacing: 2 * root.unit

                UserHeroPanel {
                    objectName: "userHeroPanel"
                    unit: root.unit
                    textScale: root.contentScale
                    pageOpacity: root.pageBackgroundOpacity
                    visible: !root.compactLayout
                    Layout.preferredWidth: 0.4 * userSettingsCard.width
                    Layout.fillHeight: true
                }

                Rectangle {
                    id: formPanel
                    objectName: "formPanel"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    radius: 16
                    color: root.bgColor(root.formCard, 0.92)
                    border.width: 1
                    border.color: root.formCardBorder

                    StackLayout {
                        id: formStack
                        objectName: "formStack"
                        anchors.fill: parent
                        anchors.margins: root.compactLayout ? 1.4 * root.unit : 2.2 * root.unit
                        currentIndex: root.currentPage

                        LoginForm {
                            objectName: "loginForm"
                            unit: root.unit
                            compact: root.compactLayout
                            textScale: root.contentScale
                            onForgotPassword: root.currentPage = root.resetPasswordPage
                            onNoAccount: root.currentPage = root.registerPage
                        }
                        RegisterForm {
                            objectName: "registerForm"
                            unit: root.unit
                            compact: root.compactLayout
                            textScale: root.contentScale
                            onBack: root.currentPage = root.loginPage
                        }
                        ModifyPasswordForm {
                            objectName: "modifyPasswordForm"
                            unit: root.unit
                            compact: root.compactLayout
                            textScale: root.contentScale
                            onBack: root.currentPage = root.loginPage
                        }
                    }
                }
            }
        }
    }
}

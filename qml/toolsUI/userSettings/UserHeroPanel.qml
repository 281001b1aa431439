import QtQuick 2.15
import "../common"

// The account card's introduction beside the forms.
Rectangle {
    id: hero

    property real unit: 8
    property real textScale: 1
    property real pageOpacity: 1

    radius: 16
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgColor(Qt.rgba(0.1, 0.27, 0.34, 1), 1, hero.pageOpacity) }
        GradientStop { position: 1; color: Theme.bgColor(Theme.userSettings.heroFill, 1, hero.pageOpacity) }
    }

    Column {
        x: 2.4 * hero.unit
        y: 3 * hero.unit
        width: hero.width - 4.8 * hero.unit
        spacing: 1.4 * hero.unit

        Rectangle {
            objectName: "monogramBadge"
            width: 6 * hero.unit
            height: width
            radius: width / 2
            color: Qt.rgba(0.29, 0.78, 0.85, 0.14)
            border.width: 1
            border.color: Theme.userSettings.heroAccent
            FormText {
                anchors.centerIn: parent
                textScale: hero.textScale
                text: "AQ"
                designSize: 20
                font.bold: true
                color: Theme.userSettings.heroAccent
                wrapMode: Text.NoWrap
            }
        }
        FormText {
            objectName: "heroTitle"
            textScale: hero.textScale
            width: parent.width
            text: qsTranslate("UserSettings", "Ampliq Account", "Ampliq 账户中心")
            designSize: 20
            color: "white"
        }
        FormText {
            textScale: hero.textScale
            width: parent.width
            text: qsTranslate("UserSettings", "Manage sign-in, registration and password recovery in one place.",
                              "在一个界面中完成登录、注册和密码修改。")
            designSize: 12
            color: Theme.userSettings.heroLead
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.14)
        }
        FormText {
            textScale: hero.textScale
            width: parent.width
            text: qsTranslate("UserSettings", "Highlights", "功能亮点")
            designSize: 13
            color: Theme.userSettings.heroTitle
        }
        Repeater {
            model: [
                qsTranslate("UserSettings", "Secure credential input with clear role-based flows.", "更清晰的登录、注册与密码修改流程。"),
                qsTranslate("UserSettings", "Unified form layout for faster operation and easier maintenance.",
                            "统一的表单布局，操作更直接，后续维护也更简单。"),
                qsTranslate("UserSettings", "Prepared for account APIs without changing the interaction structure.",
                            "为后续接入账户接口预留结构，不需要再推翻界面交互。")
            ]
            delegate: FormText {
                textScale: hero.textScale
                width: parent.width
                text: "•  " + modelData
                designSize: 11
                color: Theme.userSettings.heroText
            }
        }
    }
}

import QtQuick 2.15
import "../../customize"

// Registration; "Register" does nothing.
FormCard {
    id: form

    signal back()

    readonly property real _buttonWidth: compact ? 116 : 160

    title: qsTranslate("UserSettings", "User Register", "用户注册")
    line: qsTranslate("UserSettings", "Create a new account for this workstation.", "为当前工作站创建新账户。")

    FormGridBase {
        id: grid
        unit: form.unit
        compact: form.compact
        width: parent.width
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "User Name:", "用户名:") }
        FormField { objectName: "registerUserName"; unit: form.unit; width: grid.fieldWidth }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Password:", "密码：") }
        FormField { objectName: "registerPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Confirm Password:", "确认密码：") }
        FormField { objectName: "registerConfirmPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Email:", "邮箱:") }
        FormField { objectName: "registerEmail"; unit: form.unit; width: grid.fieldWidth }
    }

    buttons: [
        GenTextButton {
            objectName: "registerBackButton"
            width: form._buttonWidth
            text: qsTranslate("UserSettings", "Back", "返回")
            onClicked: form.back()
        },
        GenTextButton {
            objectName: "registerButton"
            primary: true
            width: form._buttonWidth
            text: qsTranslate("UserSettings", "Register", "注册")
        }
    ]
}

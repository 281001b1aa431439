import QtQuick 2.15
import "../../customize"

// Password change; "Confirm" does nothing.
FormCard {
    id: form

    signal back()

    readonly property real _buttonWidth: compact ? 116 : 160

    title: qsTranslate("UserSettings", "Modify Password", "修改密码")
    line: qsTranslate("UserSettings", "Update your credentials securely before returning to login.", "完成密码修改后再返回登录。")

    FormGridBase {
        id: grid
        unit: form.unit
        compact: form.compact
        width: parent.width
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "User Name:", "用户名:") }
        FormField { objectName: "resetUserName"; unit: form.unit; width: grid.fieldWidth }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Old Password:", "旧密码：") }
        FormField { objectName: "resetOldPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "New Password:", "新密码：") }
        FormField { objectName: "resetNewPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Confirm Password:", "确认密码：") }
        FormField { objectName: "resetConfirmPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
    }

    buttons: [
        GenTextButton {
            objectName: "resetBackButton"
            width: form._buttonWidth
            text: qsTranslate("UserSettings", "Back", "返回")
            onClicked: form.back()
        },
        GenTextButton {
            objectName: "confirmButton"
            primary: true
            width: form._buttonWidth
            text: qsTranslate("UserSettings", "Confirm", "确认")
        }
    ]
}

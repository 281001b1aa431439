import QtQuick 2.15
import "../../customize"
import "../settingsScale.js" as Scale

// Sign-in. Not connected to any account service: "Login In" does nothing.
FormCard {
    id: form

    signal forgotPassword()
    signal noAccount()

    readonly property real _buttonWidth: compact ? 116 : 160

    title: qsTranslate("UserSettings", "User Login", "用户登录")
    line: qsTranslate("UserSettings", "Use your account to access measurement and tool data.", "使用账户进入系统并访问测量与工具数据。")

    FormGridBase {
        id: grid
        unit: form.unit
        compact: form.compact
        width: parent.width
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "User Name:", "用户名:") }
        FormField { objectName: "loginUserName"; unit: form.unit; width: grid.fieldWidth }
        FormLabel { textScale: form.textScale; width: grid.labelWidth; text: qsTranslate("UserSettings", "Password:", "密码：") }
        FormField { objectName: "loginPassword"; unit: form.unit; width: grid.fieldWidth; password: true }
    }

    Flow {
        width: parent.width
        spacing: 18
        GenCheckbox {
            objectName: "rememberPassword"
            text: qsTranslate("UserSettings", "Remember The Password", "记住密码")
            font.pointSize: Scale.scaledPoint(11, form.textScale)
        }
        GenCheckbox {
            objectName: "automaticLogin"
            text: qsTranslate("UserSettings", "Automatic Login", "自动登录")
            font.pointSize: Scale.scaledPoint(11, form.textScale)
        }
        LinkText {
            objectName: "forgetPasswordLink"
            textScale: form.textScale
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: qsTranslate("UserSettings", "Forget Password?", "忘记密码？")
            onActivated: form.forgotPassword()
        }
    }
    GenCheckbox {
        objectName: "privacyPolicy"
        width: parent.width
        text: qsTranslate("UserSettings", "Personal Privacy Policy and Agreement", "个人隐私保护政策及协议")
        font.pointSize: Scale.scaledPoint(11, form.textScale)
    }
    LinkText {
        objectName: "noAccountLink"
        textScale: form.textScale
        text: qsTranslate("UserSettings", "No Account?", "没有账号？")
        onActivated: form.noAccount()
    }

    buttons: [
        GenTextButton {
            objectName: "loginButton"
            primary: true
            width: form._buttonWidth
            text: qsTranslate("UserSettings", "Login In", "登录")
        }
    ]
}

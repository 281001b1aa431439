import QtQuick 2.15
import "../../customize"

// One input of a form; names and e-mail have a clear button, passwords are
// masked.
GenTextField {
    property var page: null
    property bool password: false

    height: page ? 4.6 * page.unit : 36
    focus: false
    color: page ? page.inputTextColor : "#F3F6F8"
    showClearButton: !password
    passwordMode: password
}

import QtQuick 2.15
import "../../customize"
import "../common"

// One input of a form; names and e-mail have a clear button, passwords are
// masked.
GenTextField {
    property real unit: 8
    property bool password: false

    height: 4.6 * unit
    focus: false
    color: Theme.userSettings.inputText
    showClearButton: !password
    passwordMode: password
}

import QtQuick 2.15
import "../common"

FormText {
    designSize: 11
    color: Theme.userSettings.labelText
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}

import QtQuick 2.15

FormText {
    designSize: 11
    color: "#DDE6EC"
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
}

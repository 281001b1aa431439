pragma Singleton
import QtQuick 2.15

// The one place that knows the bundled font. Until the font file has loaded
// (or when it failed to load) the family falls back to the desktop font, so
// texts are never drawn with an empty family.
Item {
    id: fontManager
    visible: false

    readonly property string mainFontFamily: familyFor(_loader.name)
    readonly property alias status: _loader.status

    function familyFor(loadedName) {
        return (loadedName !== undefined && loadedName !== null && loadedName !== "") ? loadedName : "Microsoft YaHei"
    }

    FontLoader {
        id: _loader
        source: "qrc:/fonts/HarmonyOS_Sans_SC_Medium.ttf"
    }
}

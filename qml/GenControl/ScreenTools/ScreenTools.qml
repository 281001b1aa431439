pragma Singleton

import QtQuick 2.15
import QtQuick.Window 2.15

import GenControl 1.0
import GenControl.ScreenToolsController 1.0

// Screen and font metrics turned into the unit sizes every page uses: a page
// expresses nearly every length as a multiple of defaultFontPixelWidth.
Item {
    id: _screenTools

    readonly property bool isMobile: ScreenToolsController.isMobile
    readonly property bool isWindows: ScreenToolsController.isWindows
    readonly property bool isDebug: ScreenToolsController.isDebug
    readonly property bool isMac: ScreenToolsController.isMacOS
    readonly property bool isLinux: ScreenToolsController.isLinux
    readonly property bool isAndroid: ScreenToolsController.isAndroid
    readonly property bool isiOS: ScreenToolsController.isiOS
    readonly property bool isSerialAvailable: ScreenToolsController.isSerialAvailable

    readonly property string normalFontFamily: ScreenToolsController.normalFontFamily
    readonly property string demiboldFontFamily: ScreenToolsController.boldFontFamily
    readonly property string fixedFontFamily: ScreenToolsController.fixedFontFamily

    // Large Android tablets report half their real density.
    property real realPixelDensity: (isAndroid && Screen.pixelDensity > 0 && Screen.width / Screen.pixelDensity > 300)
                                    ? Screen.pixelDensity * 2 : Screen.pixelDensity

    readonly property real availableScreenWidth: Screen.desktopAvailableWidth > 0 ? Screen.desktopAvailableWidth
                                                                                  : Screen.width
    readonly property real availableScreenHeight: Screen.desktopAvailableHeight > 0 ? Screen.desktopAvailableHeight
                                                                                    : Screen.height
    readonly property real desktopUiFitScale: fitScaleFor(availableScreenWidth, availableScreenHeight)
    readonly property bool isCompactDesktop: compactDesktopFor(availableScreenWidth, availableScreenHeight)

    property real defaultFontPointSize: isMobile ? 6 : 10
    property real defaultFontPixelHeight: 10
    property real defaultFontPixelWidth: 8
    property real defaultFontDescent: 0

    // The layout was drawn for 1440 x 810; smaller desktops shrink it in
    // proportion, but below 0.82 the texts would no longer be readable.
    function fitScaleFor(width, height) {
        return Math.max(0.82, Math.min(1, width / 1440, height / 810))
    }

    function compactDesktopFor(width, height) {
        return !isMobile && (width < 1366 || height < 760)
    }

    function mouseX() {
        return ScreenToolsController.mouseX()
    }

    function mouseY() {
        return ScreenToolsController.mouseY()
    }

    function setWindowGeometry(x, y, width, height) {
        return ScreenToolsController.setWindowGeometry(x, y, width, height)
    }

    function setWindowGeometryForWindow(windowObject, x, y, width, height) {
        return ScreenToolsController.setWindowGeometryForWindow(windowObject, x, y, width, height)
    }

    function startSystemResizeForWindow(windowObject, left, top, right, bottom) {
        return ScreenToolsController.startSystemResizeForWindow(windowObject, left, top, right, bottom)
    }

    function printScreenStats() {
        console.log("ScreenTools: Screen.width: " + Screen.width + " Screen.height: " + Screen.height
                    + " Screen.pixelDensity: " + Screen.pixelDensity)
    }

    // Measures "X" at the requested size; the pixel sizes are rounded to even
    // numbers so that halves of the unit stay whole pixels.
    function _setBasePointSize(pointSize) {
        _textMeasure.font.pointSize = pointSize
        defaultFontPointSize = pointSize
        defaultFontPixelHeight = Math.round(_textMeasure.fontHeight / 2) * 2
        defaultFontPixelWidth = Math.round(_textMeasure.fontWidth / 2) * 2
        defaultFontDescent = ScreenToolsController.defaultFontDescent(defaultFontPointSize)
    }

    onRealPixelDensityChanged: _setBasePointSize(defaultFontPointSize)

    Text {
        id: _defaultFont
        text: "X"
        visible: false
    }

    Text {
        id: _textMeasure
        text: "X"
        visible: false
        font.family: normalFontFamily

        property real fontWidth: contentWidth
        property real fontHeight: contentHeight

        Component.onCompleted: _setBasePointSize(isMobile ? 10 : 10 * desktopUiFitScale)
    }
}

pragma Singleton
import QtQuick 2.15
import GenToolbox 1.0
import GenTool.GenPalette 1.0
import "format.js" as Format

// The pages' colours by the job they do, and the one opacity rule of their
// fills. The measurement pages (pointer gauge, charge data, multimeter, wave)
// share one dark dress; the two settings pages were drawn with a slightly
// cooler one of their own, kept in the groups `systemSettings` and
// `userSettings`. A colour that a page shows in one place only is still named
// here, after what it marks, so that a change of dress touches one file.
//
// Only the multimeter's record table follows the palette's light/dark theme;
// every other page colour is fixed, so only `light` reads GenPalette.
QtObject {
    id: theme

    // ---- measurement pages ----------------------------------------------
    readonly property color pageTop: "#101820"
    readonly property color pageBottom: "#070C11"
    readonly property color panelFill: "#141C24"
    readonly property color panelDeep: "#0D1319"
    readonly property color panelBorder: "#2B3A46"
    readonly property color rangePanelTop: "#1D2A34"
    readonly property color infoPanelTop: "#1B2630"
    readonly property color cardFill: "#111A22"
    readonly property color cardBorder: "#263642"
    // Unlit segment and idle button faces.
    readonly property color segmentFill: "#1A252E"
    readonly property color selectionFill: "#17323A"

    readonly property color accent: "#36E0D0"        // cyan: the pages' highlight
    readonly property color accentBlue: "#4BC8FF"
    readonly property color accentGreen: "#7DE78E"   // connected, "good"
    readonly property color accentGold: "#F0C96B"
    readonly property color accentRed: "#DF6459"
    readonly property color current: "#ff4952"
    readonly property color voltage: "#32E8C3"
    readonly property color capacity: "#F0C96B"
    readonly property color warning: "#F0D36A"       // also the elapsed time's accent
    readonly property color gaugeNeedle: "#FF2638"
    // The gauge's read-out: its value and, dimmer, its unit.
    readonly property color gaugeReadout: "#F7FCFD"
    readonly property color gaugeReadoutUnit: "#D8E3E8"

    readonly property color valueText: "#F7FBFE"
    readonly property color titleText: "#EAF2F7"
    readonly property color dimText: "#8FA1B1"
    // Dark text on a lit (accent-filled) face.
    readonly property color textOnAccent: "#061014"
    // The dot and text of "not connected".
    readonly property color idle: "#6D747D"
    readonly property color idleText: "#7D8287"

    // The charge data page: its texts a touch warmer than the gauge's.
    readonly property color chargeValueText: "#F1F6FA"
    readonly property color chargeTitleText: "#D8E0E8"
    readonly property color chargeDimText: "#8E9AA8"

    // Pointer gauge range buttons.
    readonly property color rangeText: "#AFC0C8"
    readonly property color rangeMarker: "#9AF9EF"

    // Multimeter mode buttons, tool row and menu.
    readonly property color modeText: "#DDE7EB"
    readonly property color modeCaption: "#E3E7EA"
    readonly property color modeIconLit: "#BDFCF4"
    readonly property color modeIconIdle: "#607480"
    readonly property color menuText: "#C7D5DC"

    // The multimeter's record table in the palette's light theme.
    readonly property bool light: GenToolbox.genPalette.globalTheme === GenPalette.Light
    readonly property QtObject lightTable: QtObject {
        readonly property color rowSelected: "#ccffff"
        readonly property color row: "#ffffff"
        readonly property color rowAlternate: "#E0E0E0"
        readonly property color background: "#F0F0F0"
        readonly property color border: "#cccccc"
        readonly property color handle: "#ADADAD"
    }

    // ---- power wave page ------------------------------------------------
    readonly property QtObject wave: QtObject {
        readonly property color stripTop: Qt.rgba(0.11, 0.16, 0.2, 1)
        readonly property color capacity: "#7FE36D"
        readonly property color mutedText: "#8EA0AE"
        readonly property color idleValue: "#A3ABB5"
        readonly property color voltageCurve: "cyan"
        readonly property color standardCurve: "#3A7AFE"
        readonly property color timeGrid: "#25313A"
        readonly property color valueGrid: "#26313B"
        readonly property color timeLabel: "#B8C4CF"
        readonly property color previewLabel: "#A9B8C4"
        readonly property color previewTick: "#5E7380"
        readonly property color cursorLine: "#C8F7EE"
        readonly property color voltageDotRim: "#E8FDFC"
        readonly property color currentDot: "#FF6B6B"
        readonly property color currentDotRim: "#FFE8E8"
        readonly property color tipText: "#E8FDFC"
        readonly property color toggleText: "#BFE6EA"
        readonly property color statusLink: "#67B7FF"
        readonly property color buttonBorder: "gray"
    }

    // ---- system settings page -------------------------------------------
    readonly property QtObject systemSettings: QtObject {
        readonly property color pageTop: "#0C1521"
        readonly property color pageBottom: "#101114"
        readonly property color frameFill: "#151A20"
        readonly property color frameBorder: "#2A313A"
        readonly property color heroFill: "#183244"
        readonly property color heroAccent: "#4DD4E4"
        readonly property color cardFill: "#1A1E24"
        readonly property color cardBorder: "#353C46"
        readonly property color titleText: "#F2F6F8"
        readonly property color text: "#D9E0E6"
        readonly property color dimText: "#90A0AD"
        readonly property color ok: "#44D37E"
        readonly property color warning: "#B8BDC4"
        readonly property color accent: "#3EC7DA"
        readonly property color heroTitle: "#E9F6F8"
        readonly property color heroText: "#BFD1D6"
        readonly property color onlineText: "#BFEED4"
        readonly property color offlineText: "#D8C9B7"
        readonly property color progressTrack: "#5E6470"
        readonly property color progressStart: "#39B6D0"
        readonly property color progressEnd: "#3DC473"
    }

    // ---- user settings page ---------------------------------------------
    readonly property QtObject userSettings: QtObject {
        readonly property color pageTop: "#0E1826"
        readonly property color pageBottom: "#111111"
        readonly property color heroFill: "#153044"
        readonly property color heroAccent: "#49C6D9"
        readonly property color heroTitle: "#E9F6F8"
        readonly property color heroLead: "#D9E6EA"
        readonly property color heroText: "#BFD1D6"
        readonly property color formFill: "#1B1D22"
        readonly property color formBorder: "#383D46"
        readonly property color inputText: "#F3F6F8"
        readonly property color labelText: "#DDE6EC"
        readonly property color dimText: "#9BA8B5"
        readonly property color link: "#9ed0ff"
    }

    // ---- window and common controls -------------------------------------
    readonly property color controlHover: "#36E0D0"
    // The title bar's "recording" dot and stop square.
    readonly property color recordingDot: "#FF3B30"
    readonly property color switchOn: "#32E8C3"
    readonly property color fieldFill: "#2b2b2b"
    readonly property color fieldFocus: "#655DF5"
    // Upgrade dialog: the veil over the window and the progress bar.
    readonly property color dialogVeil: "#80000000"
    readonly property color progressTrack: "#2F2E30"
    readonly property color progressFill: "#87D06D"

    // The opacity rule of every background fill: the colour (a colour, a
    // name or a "#rrggbb" text) with alpha opacity x pageOpacity limited to
    // 0...1 (Format.fillAlpha); without a page factor the opacity alone.
    function bgColor(colorValue, opacity, pageOpacity) {
        var c = Qt.darker(colorValue, 1) // accepts names and strings as well as colours
        return Qt.rgba(c.r, c.g, c.b, Format.fillAlpha(opacity, pageOpacity === undefined ? 1 : pageOpacity))
    }
}

import QtQuick 2.15

// The label and field grid of a form: two pairs a row, one when compact.
Grid {
    id: grid

    property real unit: 8
    property bool compact: false
    readonly property real labelWidth: compact ? Math.min(14 * unit, 0.3 * width) : Math.min(11 * unit, 0.2 * width)
    readonly property real fieldWidth: Math.max(60, compact ? width - labelWidth - columnSpacing
                                                            : (width - 2 * labelWidth - 3 * columnSpacing) / 2)

    columns: compact ? 2 : 4
    columnSpacing: 16
    rowSpacing: 14
    verticalItemAlignment: Grid.AlignVCenter
}

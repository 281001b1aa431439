import QtQuick 2.15
import "gauge.js" as Gauge

// The glow's hold and fall after the current dropped to about zero: it
// stays at `held` for Gauge.glowHoldMs, then sinks to `target`. `value` is
// Gauge.glowAfterDrop of the two at `elapsedMs`, the milliseconds since the
// drop, which its clock counts on the animation clock (like the page's
// Behaviors, so that a paused clock pauses the fall as well).
Item {
    id: fall

    // The glow when the current dropped, and the current it dropped to.
    property real held: 0
    property real target: 0
    property real elapsedMs: 0
    readonly property real value: Gauge.glowAfterDrop(held, target, elapsedMs)
    readonly property bool running: clock.running

    // Holds `from`, then falls towards the current in `target`.
    function drop(from) {
        held = from
        clock.start()
    }
    function stop() {
        clock.stop()
    }

    NumberAnimation {
        id: clock
        objectName: "glowFallbackTimer"
        target: fall
        property: "elapsedMs"
        from: 0
        to: Gauge.glowDropMs
        duration: Gauge.glowDropMs
    }
}

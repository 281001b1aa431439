import QtQuick 2.15
import QtTest 1.15

// A TestCase whose cases run once the window is shown ("when: windowShown"),
// started from the event loop instead of from inside the update of that
// binding: a case that switches the language makes the engine re-evaluate
// every binding, and the two bindings still on the stack (when, windowShown)
// then report a binding loop.
TestCase {
    id: shownCase
    when: false
    Timer {
        running: shownCase.windowShown
        interval: 0
        onTriggered: shownCase.when = true
    }
}

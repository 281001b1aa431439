import QtQuick 2.15
import QtTest 1.15

// For the hang guard's own test: a Qt Quick test function that waits for
// what never comes. It is not a test of its own.
TestCase {
    name: "HangFixture"

    function test_waits_forever() {
        console.info("waiting for what never comes")
        while (true)
            wait(100)
    }
}

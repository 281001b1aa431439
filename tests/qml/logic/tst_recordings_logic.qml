import QtQuick 2.15
import QtTest 1.15
import "qrc:/qml/toolsUI/recordings/recordings.js" as Rules

// The recordings page's rules, without a page or a window.
TestCase {
    name: "RecordingsLogic"

    function test_size_text_data() {
        return [
            { tag: "zero", bytes: 0, text: "0 B" },
            { tag: "under a KB", bytes: 1023, text: "1023 B" },
            { tag: "one KB", bytes: 1024, text: "1.00 KB" },
            { tag: "tens of KB", bytes: 21606, text: "21.1 KB" },
            { tag: "hundreds of KB", bytes: 512 * 1024, text: "512 KB" },
            { tag: "a day's CSV", bytes: 100 * 1024 * 1024, text: "100 MB" },
            { tag: "GB", bytes: 1.2 * 1024 * 1024 * 1024, text: "1.20 GB" },
            { tag: "beyond TB stays TB", bytes: 2048 * 1024 * 1024 * 1024 * 1024, text: "2048 TB" },
            { tag: "negative", bytes: -1, text: "--" },
            { tag: "not a number", bytes: NaN, text: "--" },
        ]
    }
    function test_size_text(data) {
        compare(Rules.sizeText(data.bytes), data.text)
    }

    function test_start_text_data() {
        var local = new Date(2026, 11, 18, 8, 5, 9).getTime()
        return [
            { tag: "local time to the second", ms: local, text: "2026-12-18 08:05:09" },
            { tag: "nothing known", ms: 0, text: "--" },
            { tag: "not a number", ms: undefined, text: "--" },
        ]
    }
    function test_start_text(data) {
        compare(Rules.startText(data.ms), data.text)
    }

    // The session's mean voltage under the charge page's rule (above 5.5 V).
    function test_fast_session_data() {
        return [
            { tag: "5 V", session: { voltageMean: 5.0, voltagePeak: 9.0 }, fast: false },
            { tag: "exactly 5.5 V", session: { voltageMean: 5.5 }, fast: false },
            { tag: "9 V", session: { voltageMean: 9.0, voltagePeak: 9.1 }, fast: true },
            { tag: "no voltage", session: {}, fast: false },
            { tag: "no session", session: null, fast: false },
        ]
    }
    function test_fast_session(data) {
        compare(Rules.isFastSession(data.session), data.fast)
    }

    function test_title_data() {
        return [
            { tag: "the note", recording: { note: "Charger A", name: "s.csv" }, title: "Charger A" },
            { tag: "no note: the file", recording: { note: "", name: "s.csv" }, title: "s.csv" },
        ]
    }
    function test_title(data) {
        compare(Rules.titleOf(data.recording), data.title)
    }

    function test_model_rows_keep_sessions_as_text() {
        var rows = Rules.modelRows([{ file: "/f/s.csv", name: "s.csv", note: "", startMs: 1, durationMs: 2, sizeBytes: 3,
                                      rows: 4, gaps: 1, badLines: 0, error: "", active: false,
                                      sessions: [{ index: 1, chargeMah: 8.33 }] }])
        compare(rows.length, 1)
        compare(rows[0].gaps, 1)
        compare(JSON.parse(rows[0].sessionList)[0].chargeMah, 8.33)
    }
}

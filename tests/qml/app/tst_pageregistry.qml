import QtQuick 2.15
import QtTest 1.15
import GenToolbox 1.0

TestCase {
    name: "PageRegistry"

    SignalSpy {
        id: pagesChanged
        target: GenToolbox.toolsManager
        signalName: "settingsPagesChanged"
    }

    SignalSpy {
        id: titleSpy
        signalName: "titleChanged"
    }

    function cleanup() {
        titleSpy.target = null
        GenApp.setLanguage(0)
    }

    function test_entries_data() {
        return [
            { tag: "gauge", index: 0, zh: "主供电检测", en: "Pointer Gauge",
              url: "qrc:/qml/toolsUI/PointerGauge.qml", icon: "qrc:/res/Pointer.svg" },
            { tag: "wave", index: 1, zh: "电源波形分析", en: "Power Analysis",
              url: "qrc:/qml/toolsUI/PoweWaveAnalysis.qml", icon: "qrc:/res/powerImg.svg" },
            { tag: "multimeter", index: 2, zh: "万用表测量", en: " Multimeter Gauge",
              url: "qrc:/qml/toolsUI/MultimeterGauge.qml", icon: "qrc:/res/multimeterImg.svg" },
            { tag: "charge", index: 3, zh: "充电数据采集", en: "Charge Data",
              url: "qrc:/qml/toolsUI/ChargeData.qml", icon: "qrc:/res/chargedata.svg" },
            { tag: "user", index: 4, zh: "用户设置", en: "User Settings",
              url: "qrc:/qml/toolsUI/UserSettings.qml", icon: "qrc:/res/userSetImg.svg" },
            { tag: "system", index: 5, zh: "系统设置", en: "System Settings",
              url: "qrc:/qml/toolsUI/SysSettings.qml", icon: "qrc:/res/sysSetImg.svg" },
            { tag: "recordings", index: 6, zh: "记录", en: "Recordings",
              url: "qrc:/qml/toolsUI/Recordings.qml", icon: "qrc:/res/recordings.svg" },
        ]
    }
    function test_entries(data) {
        var pages = GenToolbox.toolsManager.settingsPages
        compare(pages.length, 7)
        var page = pages[data.index]
        compare(page.title, data.zh)
        compare(String(page.url), data.url)
        compare(String(page.icon), data.icon)

        titleSpy.target = page
        titleSpy.clear()
        pagesChanged.clear()
        verify(GenApp.setLanguage(1))
        // The same object is re-titled in place, leading blank of page 3 included.
        compare(page.title, data.en)
        compare(titleSpy.count, 1)
        compare(pagesChanged.count, 1)
        compare(String(page.url), data.url)
    }

    function test_reading_twice_gives_the_same_seven_objects() {
        var first = GenToolbox.toolsManager.settingsPages
        var second = GenToolbox.toolsManager.settingsPages
        compare(second.length, 7)
        for (var i = 0; i < 7; ++i)
            verify(first[i] === second[i], "entry " + i + " was made again")
    }
}

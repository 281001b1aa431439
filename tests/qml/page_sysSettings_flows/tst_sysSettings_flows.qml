import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../page_sysSettings"

// The system settings page's longer flows: a whole firmware upgrade over the
// loopback HTTP server and the fake FEL tool, the driver buttons with the fake
// pkexec, and the page inside the real main window (opacity, language).
Item {
    id: scene
    width: 1368
    height: 840

    readonly property var manager: GenToolbox.systemManager
    readonly property var settings: GenToolbox.genSettings
    readonly property real unit: ScreenTools.defaultFontPixelWidth

    SysSettingsCase {
        name: "SysSettingsFlows"

        SignalSpy { id: finishedSpy; target: GenToolbox.systemManager; signalName: "upgradeFinished" }

        // ---- Firmware flow through the page ----

        function catalogue(base) {
            return JSON.stringify({ firmware: [{
                type: "F1C100s-Ampliq", version: "2.1.0",
                files: [
                    { url: base + "/fw/boot_spl.bin", name: "boot_spl.bin" },
                    { url: base + "/fw/logo.bin", name: "logo.bin" },
                    { url: base + "/fw/f1c100s.bin", name: "f1c100s.bin" }
                ] }, { type: "F1C100s-Lab", files: [] }] })
        }

        function test_firmware_flow_data() {
            return [
                { tag: "complete", failAt: "", label: "升级完成", colour: "#44D37E", low: 100, high: 100 },
                // The logo is written in the band 50..70 and stops before its end.
                { tag: "logo write fails", failAt: "0x6000", label: "升级失败", colour: "yellow", low: 50, high: 69 },
            ]
        }
        function test_firmware_flow(data) {
            var base = TestBench.httpBaseUrl()
            verify(TestBench.setHttpRoute("/api/mcu/firmware_list", { body: catalogue(base) }))
            verify(TestBench.setHttpRoute("/fw/boot_spl.bin", { size: 24576 }))
            verify(TestBench.setHttpRoute("/fw/logo.bin", { size: 40960 }))
            verify(TestBench.setHttpRoute("/fw/f1c100s.bin", { size: 65536 }))
            TestBench.setEnv("FAKE_FEL_PROGRESS", "0,50,100")
            if (data.failAt !== "")
                TestBench.setEnv("FAKE_FEL_FAIL_AT", data.failAt)
            openPage()
            scene.manager.setServerHost("http://127.0.0.1")
            scene.manager.setApiPort(TestBench.httpPort())
            var types = item("typesCombobox")
            tryCompare(types, "count", 2)
            compare(types.currentText, "F1C100s-Ampliq")
            compare(item("latestVersion").text, "2.1.0")
            plugFel()

            finishedSpy.clear()
            click("upgradeButton")
            compare(item("upgradeStateLabel").text, "升级中，请勿拔掉连接线")
            // The end of the run, not just the label: the last write step
            // reports 100 before the tool has exited.
            tryCompare(finishedSpy, "count", 1, 30000)
            compare(finishedSpy.signalArguments[0][0], data.failAt === "")
            compare(item("upgradeStateLabel").text, data.label)
            verify(colourIs(item("upgradeStateLabel"), data.colour))
            var bar = item("progressBar").value
            verify(bar >= data.low && bar <= data.high, "bar at " + bar)
            compare(item("perLabel").text, bar + "%")

            // Downloads fill the first 30, each write step its band: every
            // step's last output line lands at the end of its band. (Lines can
            // arrive in one read, and the bar takes the newest.)
            var seen = progressSeen.filter(function (v) { return v > 0 })
            verify(seen.indexOf(30) >= 0 && seen.indexOf(50) >= 0, JSON.stringify(seen))
            verify(seen.filter(function (v) { return v < 30 }).length >= 1, JSON.stringify(seen))
            if (data.failAt === "") {
                verify(seen.indexOf(70) >= 0, JSON.stringify(seen))
                compare(seen[seen.length - 1], 100)
            } else {
                verify(seen.every(function (v) { return v < 70 }), JSON.stringify(seen))
            }
            for (var i = 1; i < seen.length; ++i)
                verify(seen[i] >= seen[i - 1], JSON.stringify(seen))

            // Another type without a version shows dashes.
            choose(types, 1)
            compare(types.currentText, "F1C100s-Lab")
            compare(item("latestVersion").text, "--")
            scene.manager.setApiPort(8078)
        }

        // ---- Driver buttons ----

        function test_driver_buttons_data() {
            return [
                { tag: "install granted", install: true, mode: "run", code: 0,
                  prompt: "正在安装FEL驱动，请确认系统权限提示。", result: "FEL WinUSB driver installed successfully.", ok: true },
                { tag: "install declined", install: true, mode: "decline", code: 0,
                  prompt: "正在安装FEL驱动，请确认系统权限提示。", result: "Driver installation was cancelled by the user.", ok: false },
                { tag: "uninstall granted", install: false, mode: "run", code: 0,
                  prompt: "正在卸载FEL驱动，请确认系统权限提示。", result: "FEL WinUSB driver uninstalled successfully.", ok: true },
                { tag: "uninstall script fails", install: false, mode: "run", code: 3,
                  prompt: "正在卸载FEL驱动，请确认系统权限提示。",
                  result: "FEL driver uninstallation failed. Exit code: 3 udevadm: cannot reload rules", ok: false },
            ]
        }
        function test_driver_buttons(data) {
            verify(TestBench.setDriverScriptExitCode(data.install, data.code))
            TestBench.setEnv("FAKE_PKEXEC_MODE", data.mode)
            openPage()
            typeCode(["q", "z", "v"])
            var label = item("upgradeStateLabel")
            compare(scene.manager.windowsPermissionPrompt, false)
            click(data.install ? "installFelDriverButton" : "uninstallFelDriverButton")
            compare(label.text, data.prompt)
            compare(item("progressPanel").stateText, data.prompt)
            tryCompare(label, "text", data.result, 10000)
            compare(item("progressPanel").stateText, data.result)
            verify(colourIs(label, data.ok ? page.okColor : page.warnColor))
            tryCompare(scene.manager, "felDriverInstallBusy", false)
            verify(TestBench.setDriverScriptExitCode(data.install, 0))
        }

        // With the package's rule in place the install asks for no
        // permission and writes nothing: the page says so at once.
        function test_driver_install_with_the_package_rule_in_place() {
            var rule = TestBench.placePackagedUdevRule(true)
            verify(rule !== "")
            try {
                openPage()
                typeCode(["q", "z", "v"])
                var label = item("upgradeStateLabel")
                click("installFelDriverButton")
                compare(label.text, "The package's udev rule is already in place: " + rule)
                verify(colourIs(label, page.okColor))
                compare(scene.manager.felDriverInstallBusy, false)
            } finally {
                TestBench.placePackagedUdevRule(false)
            }
        }

        function test_language_switch_from_the_page_rewords_the_window() {
            var component = Qt.createComponent("qrc:/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            var win = component.createObject(null)
            verify(win)
            tryCompare(win, "_loadInitialPage", true)
            win.leftMenuCollapsed = false
            findChild(win.contentItem, "menuTool").selectIndex(5, true)
            var loader = findChild(win.contentItem, "pageLoader5")
            tryCompare(loader, "status", Loader.Ready)
            page = loader.item
            waitForRendering(page)
            var title = findChild(win.contentItem, "menuTitle5")
            var userTitle = findChild(win.contentItem, "menuTitle4")
            compare(title.text, "系统设置")
            compare(userTitle.text, "用户设置")
            verify(findChild(win.contentItem, "versionLabel").text.indexOf("版本号") === 0)
            choose(item("languageCombo"), 1)
            tryCompare(GenApp, "currentLanguage", 1)
            compare(title.text, "System Settings")
            compare(userTitle.text, "User Settings")
            verify(findChild(win.contentItem, "versionLabel").text.indexOf("Version:") === 0)
            compare(item("heroTitle").text, "System Console")
            compare(item("exportButton").text, "Export")
            // The user page opened now comes up in English too.
            findChild(win.contentItem, "menuTool").selectIndex(4, true)
            var userLoader = findChild(win.contentItem, "pageLoader4")
            tryCompare(userLoader, "status", Loader.Ready)
            compare(findChild(userLoader.item, "loginButton").text, "Login In")
            findChild(win.contentItem, "menuTool").selectIndex(5, true)
            tryCompare(loader, "status", Loader.Ready)
            page = loader.item
            waitForRendering(page)
            compare(item("languageCombo").currentIndex, 1)
            choose(item("languageCombo"), 0)
            tryCompare(GenApp, "currentLanguage", 0)
            compare(title.text, "系统设置")
            compare(item("heroTitle").text, "系统控制台")
            win.close()
            win.destroy()
        }

        // The page takes the keyboard when it opens, so the typed service
        // codes reach it. A page the user left while it was still being built
        // finishes hidden and is let go at once: it must not take the
        // keyboard from the page on screen on its way.
        function test_a_page_left_while_it_is_built_leaves_the_keyboard_alone() {
            var component = Qt.createComponent("qrc:/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            var win = component.createObject(null)
            verify(win)
            tryCompare(win, "_loadInitialPage", true)
            // Keyboard focus exists only in the active window.
            win.requestActivate()
            tryCompare(win, "active", true)
            var menu = findChild(win.contentItem, "menuTool")
            var systemLoader = findChild(win.contentItem, "pageLoader5")
            var userLoader = findChild(win.contentItem, "pageLoader4")
            var focused = []
            var builtHidden = false
            var noteFocus = function () {
                if (win.activeFocusItem)
                    focused.push(win.activeFocusItem.objectName)
            }
            var noteBuilt = function () { builtHidden = !systemLoader.visible }
            // Once opened and left, so the window knows the page file is there
            // and the next opening starts building at once.
            menu.selectIndex(5, true)
            tryCompare(systemLoader, "status", Loader.Ready)
            menu.selectIndex(4, true)
            tryCompare(userLoader, "status", Loader.Ready)
            tryCompare(systemLoader, "status", Loader.Null)

            win.activeFocusItemChanged.connect(noteFocus)
            systemLoader.loaded.connect(noteBuilt)
            menu.selectIndex(5, true)
            compare(systemLoader.status, Loader.Loading)
            menu.selectIndex(4, true)
            tryCompare(userLoader, "status", Loader.Ready)
            tryVerify(function () { return builtHidden }, 20000, "the system page was never built hidden")
            tryCompare(systemLoader, "status", Loader.Null)
            verify(focused.indexOf("syssetRoot") < 0, "focus went to " + focused.join(", "))

            // Opened for good, it does take the keyboard.
            systemLoader.loaded.disconnect(noteBuilt)
            menu.selectIndex(5, true)
            tryCompare(systemLoader, "status", Loader.Ready)
            tryCompare(win, "activeFocusItem", systemLoader.item)
            win.activeFocusItemChanged.disconnect(noteFocus)
            win.close()
            win.destroy()
        }

        // ---- Window opacity ----

        function test_opacity_slider_reaches_the_main_window() {
            scene.settings.setValue("windowBackgroundOpacity", 0.92, "sysSettings")
            var component = Qt.createComponent("qrc:/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            var win = component.createObject(null)
            verify(win)
            tryCompare(win, "_loadInitialPage", true)
            findChild(win.contentItem, "menuTool").selectIndex(5, true)
            var loader = findChild(win.contentItem, "pageLoader5")
            tryCompare(loader, "status", Loader.Ready)
            var p = loader.item
            compare(p.objectName, "syssetRoot")
            waitForRendering(p)
            // The page leaves the frame's rounded bottom-right corner alone.
            // (Without the drop shadow, which falls just outside the frame.)
            // The effects load on a timer after the window opens: let them
            // come first, or they would come back after being turned off.
            tryCompare(win, "_loadWindowEffects", true)
            win._loadWindowEffects = false
            waitForRendering(win.contentItem)
            var image = grabImage(win.contentItem)
            var corner = [win.width - 1 - win.frameMargin, win.height - 1 - win.frameMargin]
            compare(image.pixel(corner[0], corner[1]).a, 0, "bottom-right corner painted over")
            verify(image.pixel(corner[0] - win.radiusValue, corner[1] - win.radiusValue).a > 0.8)
            var slider = findChild(p, "opacitySlider")
            compare(slider.value, 0.92)
            // Halfway along the groove.
            mouseClick(slider, slider.leftPadding + 0.5 * slider.availableWidth, slider.height / 2)
            tryVerify(function () { return Math.abs(win.windowBackgroundOpacity - 0.5) < 0.02 })
            fuzzyCompare(scene.settings.dValue("windowBackgroundOpacity", 0, "sysSettings"), win.windowBackgroundOpacity, 1e-9)
            compare(findChild(p, "opacityPercent").text, Math.round(100 * win.windowBackgroundOpacity) + "%")
            // Dragging applies every value on the way, live.
            var seen = []
            var track = function () { seen.push(win.windowBackgroundOpacity) }
            win.windowBackgroundOpacityChanged.connect(track)
            var y = slider.height / 2
            mousePress(slider, slider.leftPadding + 0.5 * slider.availableWidth, y)
            for (var f = 0.5; f >= 0.2; f -= 0.05)
                mouseMove(slider, slider.leftPadding + f * slider.availableWidth, y)
            // While held, the value tip is readable: at least the page's
            // 10-point text (the handle alone would make it 7 px), and
            // its box holds the text.
            var tip = slider.tooltip
            tryCompare(tip, "visible", true)
            var tenPoints = 10 * Screen.logicalPixelDensity * 25.4 / 72
            verify(tip.font.pixelSize >= tenPoints, "tip text " + tip.font.pixelSize + " px")
            verify(tip.contentItem.contentHeight >= tenPoints && tip.height >= tip.contentItem.contentHeight,
                   "tip " + tip.height + " px high")
            compare(tip.text, slider.valueText(slider.value))
            mouseRelease(slider, slider.leftPadding + 0.2 * slider.availableWidth, y)
            win.windowBackgroundOpacityChanged.disconnect(track)
            verify(seen.length >= 3, JSON.stringify(seen))
            tryVerify(function () { return Math.abs(win.windowBackgroundOpacity - 0.2) < 0.02 })
            fuzzyCompare(scene.settings.dValue("windowBackgroundOpacity", 0, "sysSettings"), win.windowBackgroundOpacity, 1e-9)
            p.applyWindowBackgroundOpacity(0.92)
            compare(win.windowBackgroundOpacity, 0.92)
            win.close()
            win.destroy()
        }
    }
}

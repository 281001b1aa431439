import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.15
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import SettingsKeys 1.0

// The system settings page against the real toolbox: the toolbox's system
// manager is pointed at the test bench (fake FEL tool, fake sysfs tree,
// loopback HTTP server), the keys and clicks are real events.
Item {
    id: scene
    width: 1368
    height: 840

    readonly property var manager: GenToolbox.systemManager
    readonly property var settings: GenToolbox.genSettings
    readonly property real unit: ScreenTools.defaultFontPixelWidth
    // The system manager's built-in server host, which the page repeats.
    readonly property string builtInHost: "http://127.0.0.1"

    // What the settings file holds for the server address.
    function storedServer() {
        return [settings.readKey(SettingsKeys.ServerHost), settings.readKey(SettingsKeys.DocsPort),
                settings.readKey(SettingsKeys.ApiPort)]
    }

    SysSettingsCase {
        name: "SysSettingsPage"

        // ---- Hidden driver tools ----

        function test_hidden_driver_tools_data() {
            return [
                { tag: "lower case", keys: ["q", "z", "v"], shown: true },
                { tag: "upper case", keys: ["Q", "Z", "V"], shown: true },
                { tag: "stray letter first", keys: ["x", "q", "z", "v"], shown: true },
                { tag: "keys without text between", keys: ["q", Qt.Key_Shift, "z", Qt.Key_F2, "v"], shown: true },
                { tag: "wrong order", keys: ["z", "q", "v"], shown: false },
                { tag: "typed twice hides", keys: ["q", "z", "v", "q", "z", "v"], shown: false },
            ]
        }
        function test_hidden_driver_tools(data) {
            openPage()
            verify(page.activeFocus)
            compare(item("installFelDriverButton").visible, false)
            compare(item("uninstallFelDriverButton").visible, false)
            typeCode(data.keys)
            compare(item("installFelDriverButton").visible, data.shown)
            compare(item("uninstallFelDriverButton").visible, data.shown)
            // Only the last three keys count: after any run of other keys
            // the code still switches the tools.
            typeCode(["x", "q", "x", "x", "q", "z", "v"])
            compare(item("installFelDriverButton").visible, !data.shown)
        }

        function test_keys_typed_into_a_field_do_not_count() {
            openPage()
            var host = reveal(item("serverHostField"))
            mouseClick(host)
            verify(host.activeFocus)
            host.text = ""
            typeCode(["q", "z", "v"])
            compare(host.text, "qzv")
            compare(item("installFelDriverButton").visible, false)
            // A click on the side panel gives the keys back to the page.
            mouseClick(item("heroPanel"))
            verify(page.activeFocus)
            typeCode(["q", "z", "v"])
            compare(item("installFelDriverButton").visible, true)
        }

        // ---- Upgrade state ----

        function test_upgrade_needs_fel() {
            openPage()
            var button = item("upgradeButton")
            compare(button.enabled, false)
            compare(item("felStatus").text, "未就绪")
            compare(item("felChipText").text, "等待连接")
            plugFel()
            compare(button.enabled, true)
            compare(item("felStatus").text, "已就绪")
            compare(item("connectionStatus").text, "已连接")
            compare(item("felChipText").text, "FEL 已就绪")
            verify(colourIs(item("felStatus"), page.okColor))
            compare(item("snapshotUsb").text, "USB 已连接")
        }

        function test_complete_stays_green_when_fel_goes() {
            openPage()
            plugFel()
            scene.manager.progressChanged(100)
            var label = item("upgradeStateLabel")
            compare(item("perLabel").text, "100%")
            compare(item("progressBar").value, 100)
            compare(label.text, "升级完成")
            verify(colourIs(label, page.okColor))
            // FEL goes, the USB device stays (the controller restarting).
            TestBench.setEnv("FAKE_FEL_VERSION", "none")
            refreshPresence()
            tryCompare(scene.manager, "felReady", false)
            compare(scene.manager.usbConnected, true)
            compare(label.text, "升级完成")
            verify(colourIs(label, page.okColor))
            // Unplugging after a finished flash clears the panel.
            unplugFel()
            compare(item("perLabel").text, "0%")
            compare(item("progressBar").value, 0)
            compare(label.text, "")
        }

        function test_fel_lost_midway_fails_and_reconnect_resets() {
            openPage()
            plugFel()
            scene.manager.progressChanged(40)
            var label = item("upgradeStateLabel")
            compare(item("perLabel").text, "40%")
            verify(colourIs(label, page.textColor))
            TestBench.setEnv("FAKE_FEL_VERSION", "none")
            refreshPresence()
            tryCompare(scene.manager, "felReady", false)
            compare(label.text, "升级失败")
            verify(colourIs(label, "yellow"))
            // A disconnect after the failure keeps it on show ...
            unplugFel()
            compare(label.text, "升级失败")
            compare(item("perLabel").text, "40%")
            // ... and plugging in again starts afresh.
            TestBench.setEnv("FAKE_FEL_VERSION", "device")
            plugFel()
            compare(item("perLabel").text, "0%")
            compare(item("progressBar").value, 0)
            compare(label.text, "")
        }

        function test_disconnect_mid_flash_keeps_state() {
            openPage()
            plugFel()
            click("upgradeButton")
            scene.manager.progressChanged(60)
            unplugFel()
            compare(item("perLabel").text, "60%")
            compare(item("progressBar").value, 60)
        }

        // ---- Server settings ----

        function test_apply_keeps_what_the_manager_keeps() {
            openPage()
            scene.manager.setDocsPort(8123)
            // The manager's change signal refreshes the field.
            compare(item("docsPortField").text, "8123")
            compare(item("serverHostPanel").docsPortText, "8123")
            item("docsPortField").text = " 8000 "
            var host = reveal(item("serverHostField"))
            mouseClick(host)
            host.selectAll()
            keyClick(Qt.Key_Delete)
            typeCode(["1", "2", "7", ".", "0", ".", "0", ".", "1", "/", "/"])
            keyClick(Qt.Key_Return)
            compare(item("serverHostPanel").hostText, "127.0.0.1//")
            click("applyButton")
            compare(scene.manager.serverHost, "http://127.0.0.1")
            compare(item("serverHostField").text, "http://127.0.0.1")
            compare(item("docsPortField").text, String(scene.manager.docsPort))
            compare(scene.manager.docsPort, 8000)
            compare(item("apiPortField").text, String(scene.manager.apiPort))
            compare(item("serverConfigStatus").text, "服务器配置已保存。")
            verify(item("serverConfigStatus").visible)
        }

        // A field that fails its check is marked under the field, in the
        // page's language; nothing at all is stored, not even the fields
        // that passed, and the field keeps what the user typed to mend it.
        function test_bad_server_fields_are_refused_data() {
            var longHost = "http://" + new Array(301 - 7).join("a") + ".b"
            return [
                { tag: "host with blanks", field: "serverHostField", error: "serverHostError", text: "http://my host .local",
                  cn: "主机地址不能包含空格。", en: "The host may not contain blanks." },
                { tag: "300-character host", field: "serverHostField", error: "serverHostError", text: longHost,
                  cn: "主机名超过 253 个字符。", en: "The host name is longer than 253 characters." },
                { tag: "host with a port", field: "serverHostField", error: "serverHostError", text: "http://127.0.0.1:8000",
                  cn: "主机地址中不要写端口，请填写端口栏。", en: "Leave the port out of the host; use the port fields." },
                { tag: "scheme only", field: "serverHostField", error: "serverHostError", text: "https://",
                  cn: "请输入主机名或 IP 地址，例如 http://127.0.0.1", en: "Enter a host name or IP address, e.g. http://127.0.0.1" },
                { tag: "empty label", field: "serverHostField", error: "serverHostError", text: "example..local",
                  cn: "请输入主机名或 IP 地址，例如 http://127.0.0.1", en: "Enter a host name or IP address, e.g. http://127.0.0.1" },
                { tag: "host with a path", field: "serverHostField", error: "serverHostError", text: "http://127.0.0.1/api",
                  cn: "请输入主机名或 IP 地址，例如 http://127.0.0.1", en: "Enter a host name or IP address, e.g. http://127.0.0.1" },
                { tag: "docs port 0", field: "docsPortField", error: "docsPortError", text: "0",
                  cn: "端口必须在 1 到 65535 之间。", en: "The port must be from 1 to 65535." },
                { tag: "api port 65536", field: "apiPortField", error: "apiPortError", text: "65536",
                  cn: "端口必须在 1 到 65535 之间。", en: "The port must be from 1 to 65535." },
                { tag: "letters typed into the api port", field: "apiPortField", error: "apiPortError", typed: "abc12x",
                  cn: "只能输入数字：1 到 65535 之间的端口。", en: "Digits only: a port from 1 to 65535." },
                { tag: "minus sign typed into the docs port", field: "docsPortField", error: "docsPortError", typed: "-1",
                  cn: "只能输入数字：1 到 65535 之间的端口。", en: "Digits only: a port from 1 to 65535." },
                { tag: "empty docs port", field: "docsPortField", error: "docsPortError", text: "",
                  cn: "请输入 1 到 65535 之间的端口。", en: "Enter a port from 1 to 65535." },
            ]
        }
        function test_bad_server_fields_are_refused(data) {
            scene.manager.setServerHost("http://127.0.0.1")
            scene.manager.setDocsPort(8001)
            scene.manager.setApiPort(8079)
            var stored = scene.storedServer()
            openPage()
            compare(item(data.error).visible, false)
            var field = reveal(item(data.field))
            if (data.typed !== undefined) {
                mouseClick(field)
                field.selectAll()
                keyClick(Qt.Key_Delete)
                typeCode(data.typed.split(""))
                keyClick(Qt.Key_Return)
                // Nothing typed is dropped on the way.
                compare(field.text, data.typed)
            } else {
                field.text = data.text
            }
            // A good edit in another field is not stored either.
            if (data.field !== "docsPortField")
                item("docsPortField").text = "8111"
            click("applyButton")
            compare(scene.manager.serverHost, "http://127.0.0.1")
            compare(scene.manager.docsPort, 8001)
            compare(scene.manager.apiPort, 8079)
            compare(scene.storedServer(), stored)
            compare(stored, ["http://127.0.0.1", 8001, 8079])
            compare(field.text, data.typed !== undefined ? data.typed : data.text)
            var error = item(data.error)
            verify(error.visible)
            compare(error.text, data.cn)
            verify(colourIs(error, page.warnColor))
            compare(item("serverConfigStatus").text, "未保存：请修改标出的输入项。")
            verify(colourIs(item("serverConfigStatus"), page.warnColor))
            // Next to the field: just below it, starting under it, and
            // inside the panel.
            waitForRendering(page)
            var f = field.mapToItem(page, 0, 0)
            var e = error.mapToItem(page, 0, 0)
            verify(e.y >= f.y + field.height - 1 && e.y <= f.y + field.height + 2 * scene.unit, "error at " + e.y + ", field ends " + (f.y + field.height))
            verify(e.x >= f.x - 1 && e.x <= f.x + 1, "error starts at " + e.x + ", field at " + f.x)
            var panel = item("serverHostPanel")
            var pe = error.mapToItem(panel, 0, 0)
            verify(pe.x + error.width <= panel.width + 0.5 && pe.y + error.height <= panel.height + 0.5)
            // The same refusal in English.
            GenApp.setLanguage(1)
            tryCompare(error, "text", data.en)
            compare(item("serverConfigStatus").text, "Not saved: correct the marked fields.")
            GenApp.setLanguage(0)
            // Mended, the whole address is stored and the marks go.
            field.text = data.field === "serverHostField" ? "http://127.0.0.1" : "8222"
            click("applyButton")
            compare(error.visible, false)
            compare(item("serverConfigStatus").text, "服务器配置已保存。")
            compare(scene.manager.docsPort, data.field === "docsPortField" ? 8222 : 8111)
            if (data.field === "apiPortField")
                compare(scene.manager.apiPort, 8222)
        }

        function test_reset_default_restores_the_managers_default() {
            scene.manager.setServerHost("https://127.0.0.1/")
            scene.manager.setDocsPort(8001)
            scene.manager.setApiPort(8079)
            openPage()
            compare(item("serverHostField").text, "https://127.0.0.1")
            compare(item("apiPortField").text, "8079")
            compare(item("serverConfigStatus").visible, false)
            verify(item("serverHostField").placeholderText.indexOf(scene.builtInHost) > 0)
            click("resetDefaultButton")
            compare(scene.manager.serverHost, scene.builtInHost)
            compare(scene.manager.docsPort, 8000)
            compare(scene.manager.apiPort, 8078)
            compare(item("serverHostField").text, scene.builtInHost)
            compare(item("docsPortField").text, "8000")
            compare(item("apiPortField").text, "8078")
            compare(item("serverConfigStatus").text, "默认服务器配置已恢复。")
        }

        function test_fields_follow_the_manager_data() {
            return [
                { tag: "host", set: function (m) { m.setServerHost("https://127.0.0.1///") }, field: "serverHostField",
                  prop: "hostText", expect: "https://127.0.0.1" },
                { tag: "docs port", set: function (m) { m.setDocsPort(8456) }, field: "docsPortField",
                  prop: "docsPortText", expect: "8456" },
                { tag: "api port", set: function (m) { m.setApiPort(8457) }, field: "apiPortField",
                  prop: "apiPortText", expect: "8457" },
            ]
        }
        function test_fields_follow_the_manager(data) {
            scene.manager.setServerHost("http://127.0.0.1")
            scene.manager.setDocsPort(8000)
            scene.manager.setApiPort(8078)
            openPage()
            data.set(scene.manager)
            compare(item(data.field).text, data.expect)
            compare(item("serverHostPanel")[data.prop], data.expect)
            scene.manager.setServerHost("http://127.0.0.1")
            scene.manager.setDocsPort(8000)
            scene.manager.setApiPort(8078)
        }

        // The page repeats the manager's built-in host; an empty host makes
        // the manager fall back to its own.
        function test_page_default_host_is_the_managers() {
            openPage()
            scene.manager.setServerHost("https://127.0.0.1")
            scene.manager.setServerHost("")
            compare(scene.manager.serverHost, scene.builtInHost)
            compare(item("serverHostField").placeholderText, "例如：" + scene.builtInHost)
        }

        // ---- Log export ----

        function test_export_failure_is_not_a_link() {
            verify(TestBench.makeLogFile())
            verify(TestBench.blockDesktop(true))
            openPage()
            click("exportButton")
            var status = item("logsArchiveStatus")
            compare(status.text, "日志导出失败。")
            verify(colourIs(status, page.warnColor))
            compare(status.font.underline, false)
            compare(item("logsArchiveStatusArea").enabled, false)
            mouseClick(status)
            compare(TestBench.openedUrls.length, 0)
        }

        function test_export_success_reveals_the_archive() {
            verify(TestBench.makeLogFile())
            openPage()
            click("exportButton")
            var status = item("logsArchiveStatus")
            verify(status.text.indexOf("已保存到：") === 0, status.text)
            var path = status.text.substring("已保存到：".length)
            verify(/Ampliq_logs\.zip$/.test(path), path)
            verify(TestBench.fileExists(path))
            verify(colourIs(status, page.accentColor))
            compare(status.font.underline, true)
            mouseClick(status)
            tryCompare(TestBench.openedUrls, "length", 1)
            var folder = path.substring(0, path.lastIndexOf("/"))
            compare(TestBench.openedUrls[0], "file://" + folder)
        }

        // ---- Layout ----

        function test_left_panel_needs_96_units() {
            openPage()
            verify(item("heroPanel").visible)
            verify(item("settingsCard").width >= 96 * scene.unit)
            // 94 % of 800 is below 96 units of 8 px.
            page.parent.width = 800
            waitForRendering(page)
            compare(page.showLeftPanel, false)
            compare(item("heroPanel").visible, false)
            fuzzyCompare(item("rightSettingsFlick").width, item("settingsCard").width - 4 * scene.unit, 1)
            page.parent.width = scene.width
            page.parent.height = 500
            waitForRendering(page)
            compare(item("heroPanel").visible, false)
        }

        function test_fonts_follow_content_scale() {
            openPage()
            compare(page.contentScale, 1)
            page.parent.width = 590
            page.parent.height = 400
            compare(page.contentScale, 0.82)
            compare(page.scaledPoint(20), 16.4)
            compare(page.scaledPoint(11), 10)
            compare(item("heroTitle").font.pointSize, 16.4)
        }

        // ---- Language ----

        function test_choosing_the_active_language_does_nothing() {
            openPage()
            var combo = item("languageCombo")
            compare(combo.currentIndex, 0)
            compare(combo.model, ["中文", "English"])
            languageSpy.clear()
            choose(combo, 0)
            compare(languageSpy.count, 0)
            compare(GenApp.currentLanguage, 0)
        }

        function test_switching_language_rewords_the_page() {
            openPage()
            plugFel()
            scene.manager.progressChanged(40)
            TestBench.setEnv("FAKE_FEL_VERSION", "none")
            refreshPresence()
            tryCompare(scene.manager, "felReady", false)
            compare(item("upgradeStateLabel").text, "升级失败")
            compare(item("heroTitle").text, "系统控制台")
            var combo = item("languageCombo")
            choose(combo, 1)
            tryCompare(GenApp, "currentLanguage", 1)
            compare(combo.currentIndex, 1)
            compare(combo.model, ["Chinese", "English"])
            compare(item("heroTitle").text, "System Console")
            compare(item("felStatus").text, "Not Ready")
            // The English catalogue spells the failure properly.
            compare(item("upgradeStateLabel").text, "Upgrade Failed")
            compare(item("englishManualLink").text, "English Manual")
            // And back, from the page again.
            choose(combo, 0)
            tryCompare(GenApp, "currentLanguage", 0)
            compare(combo.model, ["中文", "English"])
            compare(item("heroTitle").text, "系统控制台")
            compare(item("englishManualLink").text, "English Manual")
        }

        // The switch made on this page reaches the whole window at once: the
        // menu's titles and footer, and the page itself, without a restart.

        // ---- Other settings ----

        function test_manual_links_open_the_docs() {
            openPage()
            click("chineseManualLink")
            tryCompare(TestBench.openedUrls, "length", 1)
            compare(TestBench.openedUrls[0], scene.manager.docsZhUrl())
            click("englishManualLink")
            tryCompare(TestBench.openedUrls, "length", 2)
            compare(TestBench.openedUrls[1], scene.manager.docsEnUrl())
        }

        function test_switches_store_their_setting_data() {
            return [
                { tag: "usb debug", name: "usbDebugSwitch", line: "usbDebugLine", key: "usbDebugEnabled",
                  on: "USB详细日志已开启。", off: "USB详细日志已关闭。" },
                { tag: "meter history", name: "meterHistorySwitch", line: "meterHistoryLine", key: "saveMultimeterHistoryToFile",
                  on: "万用表历史数据将保存到文件。", off: "万用表历史数据仅保留在本次运行中。" },
            ]
        }
        function test_switches_store_their_setting(data) {
            scene.settings.setValue(data.key, false, "sysSettings")
            openPage()
            compare(item(data.name).checked, false)
            compare(item(data.line).text, data.off)
            click(data.name)
            compare(scene.settings.bValue(data.key, false, "sysSettings"), true)
            compare(item(data.line).text, data.on)
            verify(colourIs(item(data.line), page.accentColor))
            // A page opened afresh shows the stored state.
            openPage()
            compare(item(data.name).checked, true)
            click(data.name)
            compare(scene.settings.bValue(data.key, true, "sysSettings"), false)
        }

        function test_device_identity_tiles() {
            openPage()
            var demo = SimScenario.demoPath()
            // The demo instrument of the simulated hidapi sends its serial as
            // its id and "V2.3.1" as its version shortly after it is opened.
            tryCompare(item("hostVersionValue"), "text", "V2.3.1", 10000)
            compare(item("hostIdValue").text, "APQ-SIM-000417")
            compare(item("currentVersion").text, "V2.3.1")
            verify(colourIs(item("hostIdValue"), page.accentColor))
            verify(colourIs(item("hostVersionValue"), page.accentColor))
            // Unplugged, the link forgets the identity: dashes, in the warning
            // colour.
            verify(SimScenario.unplug(demo))
            tryCompare(item("hostIdValue"), "text", "--", 10000)
            compare(item("hostVersionValue").text, "--")
            compare(item("currentVersion").text, "--")
            verify(colourIs(item("hostIdValue"), page.warnColor))
            verify(colourIs(item("hostVersionValue"), page.warnColor))
            verify(SimScenario.replug(demo))
            tryCompare(item("hostVersionValue"), "text", "V2.3.1", 15000)
        }

        function test_server_link_strip() {
            openPage()
            var line = item("serverLinkLine")
            // Nothing listens on port 1 of the loopback: the probe is refused.
            scene.manager.setServerHost("http://127.0.0.1")
            scene.manager.setApiPort(1)
            tryCompare(scene.manager, "serverConnected", false, 10000)
            compare(line.text, "离线或不可达，正在自动重试。")
            verify(colourIs(line, "#D8C9B7"))
            verify(colourIs(item("serverDot"), page.warnColor))
            // The loopback server answers.
            verify(TestBench.setHttpRoute("/api/mcu/firmware_list", { body: "{\"firmware\": []}" }))
            scene.manager.setApiPort(TestBench.httpPort())
            tryCompare(scene.manager, "serverConnected", true, 10000)
            compare(line.text, "在线，每 10 秒自动检测一次。")
            verify(colourIs(line, "#BFEED4"))
            verify(colourIs(item("serverDot"), page.okColor))
            scene.manager.setApiPort(8078)
        }
    }
}

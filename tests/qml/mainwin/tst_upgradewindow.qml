import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import GenToolbox 1.0
import CUpgradeControl 1.0

// The upgrade dialog driven by the update controller's signals: the real
// controller's signals where nothing is started, a stand-in that records the
// calls where a button would download or start an installer.
Item {
    id: scene
    width: 1000
    height: 700

    QtObject {
        id: fakeControl
        signal updateStatus(int status)
        signal emitdownloadProgress(string progress)
        property var calls: []
        function startUpdate(url) { calls = calls.concat(["startUpdate " + url]) }
        function stopUpdate() { calls = calls.concat(["stopUpdate"]) }
        function startInstall() { calls = calls.concat(["startInstall"]) }
    }

    TestCase {
        id: testCase
        name: "UpgradeWindow"
        when: windowShown

        property var dialog: null
        readonly property var settings: GenToolbox.genSettings

        function init() {
            settings.setValue("ignoredVersion", "", "upgrade")
            fakeControl.calls = []
            var component = Qt.createComponent("qrc:/qml/toolsUI/UpgradeWindow.qml")
            compare(component.status, Component.Ready, component.errorString())
            dialog = createTemporaryObject(component, scene)
            verify(dialog !== null)
            compare(dialog.visible, false, "hidden until shown")
        }

        function child(name) {
            var item = findChild(dialog, name)
            verify(item !== null, name)
            return item
        }
        function messageText() { return child("updateMessage").text }

        function test_checking_state() {
            dialog.showChecking()
            compare(dialog.visible, true)
            compare(child("headline").text, "正在检测更新，请稍候..")
            verify(messageText().indexOf("当前版本:" + applicationVersion) >= 0, messageText())
            compare(child("upgradeButton").visible, false)
            compare(child("ignoreCheckBox").visible, false)
            compare(child("questionView").visible, true)
            compare(child("downloadView").visible, false)
        }

        function test_manual_answers_data() {
            return [
                { tag: "update offered", args: [true, "1.1.4", "1.2.0", "Faster start", "http://127.0.0.1/i", ""],
                  headline: "检测到新的软件版本，是否现在升级?", message: "检测到新版本。", upgrade: true, box: true,
                  contains: ["最新版本:1.2.0", "更新内容:Faster start"] },
                { tag: "no update, server message", args: [false, "1.1.4", "1.1.4", "", "", "Already latest version."],
                  headline: "当前无需更新。", message: "Already latest version.", upgrade: false, box: true,
                  contains: ["最新版本:1.1.4"] },
                { tag: "no update, no message", args: [false, "1.1.4", "1.1.4", "", "", ""],
                  headline: "当前无需更新。", message: "当前已是最新版本。", upgrade: false, box: true, contains: [] },
                { tag: "network error", args: [false, "1.1.4", "", "", "", "Connection refused"],
                  headline: "当前无需更新。", message: "Connection refused", upgrade: false, box: false, contains: [] },
            ]
        }
        function test_manual_answers(data) {
            dialog.showChecking()
            var a = data.args
            dialog.showManualResult(a[0], a[1], a[2], a[3], a[4], a[5])
            compare(child("headline").text, data.headline)
            var text = messageText()
            compare(text.split("\n")[0], data.message)
            verify(text.indexOf("当前版本:1.1.4") >= 0, text)
            for (var i = 0; i < data.contains.length; ++i)
                verify(text.indexOf(data.contains[i]) >= 0, text)
            if (a[2] === "")
                verify(text.indexOf("最新版本") < 0, "no latest version line without a version")
            compare(child("upgradeButton").visible, data.upgrade)
            compare(child("ignoreCheckBox").visible, data.box)
        }

        function test_scroll_bar_only_for_long_texts() {
            dialog.show2("1.2.0", "short")
            var scroll = child("messageScroll")
            waitForRendering(scroll)
            compare(scroll.ScrollBar.vertical.policy, ScrollBar.AsNeeded)
            var lines = []
            for (var i = 0; i < 40; ++i)
                lines.push("line " + i)
            dialog.show2("1.2.0", lines.join("\n"))
            tryCompare(scroll.ScrollBar.vertical, "policy", ScrollBar.AlwaysOn)
        }

        function test_ignore_this_version() {
            dialog.show2(" 1.3.0 ", "notes")
            compare(messageText(), "最新版本: 1.3.0 \n更新内容:notes\n")
            var box = child("ignoreCheckBox")
            compare(box.visible, true)
            compare(box.checked, false)
            mouseClick(box)
            compare(box.checked, true)
            compare(settings.sValue("ignoredVersion", "?", "upgrade"), "1.3.0", "stored trimmed at once")
            mouseClick(child("cancelButton"))
            compare(dialog.visible, false)

            dialog.show2("1.3.0", "notes")
            compare(box.checked, true, "the ignored version is remembered")
            compare(settings.sValue("ignoredVersion", "?", "upgrade"), "1.3.0", "showing does not store")
            dialog.show2("1.4.0", "notes")
            compare(box.checked, false, "another version is not ignored")
            compare(settings.sValue("ignoredVersion", "?", "upgrade"), "1.3.0")
            dialog.show2("1.3.0", "notes")
            mouseClick(box)
            compare(settings.sValue("ignoredVersion", "?", "upgrade"), "", "unticking clears it")
        }

        function test_is_ignored_version_data() {
            return [
                { tag: "empty", stored: "1.2", version: "", result: false },
                { tag: "same", stored: "1.2", version: "1.2", result: true },
                { tag: "stored with blanks", stored: " 1.2 ", version: "1.2", result: true },
                { tag: "other", stored: "1.2", version: "1.2.1", result: false },
            ]
        }
        function test_is_ignored_version(data) {
            settings.setValue("ignoredVersion", data.stored, "upgrade")
            compare(dialog.isIgnoredVersion(data.version), data.result)
        }

        function test_download_fails_then_cancel() {
            dialog.upgradeControl = fakeControl
            dialog.showManualResult(true, "1.1.4", "1.2.0", "", "http://127.0.0.1:9/installer", "")
            mouseClick(child("upgradeButton"))
            compare(fakeControl.calls, ["startUpdate http://127.0.0.1:9/installer"])
            compare(child("downloadView").visible, true)
            compare(child("questionView").visible, false)
            compare(child("showMessage").text, "连接服务器...")
            fakeControl.updateStatus(1)
            compare(child("showMessage").text, "正在连接服务器...")
            fakeControl.updateStatus(2)
            fakeControl.emitdownloadProgress("0.5")
            compare(child("showMessage").text, "正在下载文件...")
            compare(child("progressBar").value, 50)
            fakeControl.emitdownloadProgress("inf")
            compare(child("progressBar").value, 50, "a non-finite ratio leaves the bar")
            fakeControl.updateStatus(6)
            compare(child("showMessage").text, "更新失败，请检查网络是否正常.")
            compare(child("downloadButton").text, "取消升级")
            mouseClick(child("downloadButton"))
            compare(fakeControl.calls, ["startUpdate http://127.0.0.1:9/installer", "stopUpdate"])
            compare(dialog.visible, false)
        }

        function test_download_finished_installs() {
            dialog.upgradeControl = fakeControl
            dialog.showManualResult(true, "1.1.4", "1.2.0", "", "http://127.0.0.1:9/installer", "")
            mouseClick(child("upgradeButton"))
            fakeControl.updateStatus(1)
            fakeControl.emitdownloadProgress("1")
            // As the controller reports it: the transfer's end, then the
            // verified file.
            fakeControl.updateStatus(3)
            compare(child("showMessage").text, "下载完成")
            compare(child("downloadButton").text, "取消升级", "not installable before the digest is checked")
            fakeControl.updateStatus(3)
            compare(child("downloadButton").text, "开始安装")
            compare(child("progressBar").value, 100)
            mouseClick(child("downloadButton"))
            compare(fakeControl.calls, ["startUpdate http://127.0.0.1:9/installer", "startInstall"])
            compare(dialog.visible, false)
            // A new show returns to the question view; the finished download
            // keeps its button until the next download starts.
            dialog.show2("1.2.0", "")
            compare(child("questionView").visible, true)
            compare(child("downloadButton").text, "开始安装")
            mouseClick(child("upgradeButton"))
            fakeControl.updateStatus(1)
            compare(child("downloadButton").text, "取消升级")
            mouseClick(child("downloadButton"))
            compare(fakeControl.calls[fakeControl.calls.length - 1], "stopUpdate")
        }

        function test_canceled_status_closes() {
            dialog.upgradeControl = fakeControl
            dialog.show2("1.2.0", "")
            mouseClick(child("upgradeButton"))
            compare(dialog.visible, true)
            fakeControl.updateStatus(4)
            compare(dialog.visible, false)
            // Statuses still reach the hidden dialog: it shows the latest
            // one when it opens again.
            var message = child("showMessage")
            verify(message.text !== "正在下载文件...", message.text)
            fakeControl.updateStatus(2)
            compare(message.text, "正在下载文件...", "statuses are recorded while hidden")
        }

        function test_real_controller_signals() {
            // Signals of the real controller, emitted as the download worker
            // would; nothing is downloaded.
            dialog.show2("1.2.0", "")
            CUpgradeControl.updateStatus(CUpgradeControl.UPC_Download)
            compare(child("showMessage").text, "正在下载文件...")
            CUpgradeControl.emitdownloadProgress("0.25")
            compare(child("progressBar").value, 25)
            // A verified installer (the second finished report), then a
            // failure: nothing is left to install.
            CUpgradeControl.updateStatus(CUpgradeControl.UPC_Finished)
            CUpgradeControl.updateStatus(CUpgradeControl.UPC_Finished)
            compare(child("downloadButton").text, "开始安装")
            CUpgradeControl.updateStatus(CUpgradeControl.UPC_NetworkError)
            compare(child("showMessage").text, "更新失败，请检查网络是否正常.")
            compare(child("downloadButton").text, "取消升级")
        }

        function test_main_window_opens_it_from_controller_signals() {
            var component = Qt.createComponent("qrc:/qml/main.qml")
            var win = component.createObject(null)
            verify(win !== null)
            var upgrade = findChild(win.contentItem, "upgradeWindow")
            verify(upgrade !== null)
            compare(upgrade.visible, false)
            CUpgradeControl.needUpdate2("9.9.9", "big release")
            compare(upgrade.visible, true)
            compare(findChild(upgrade, "updateMessage").text, "最新版本:9.9.9\n更新内容:big release\n")
            upgrade.close()
            CUpgradeControl.manualCheckFinished(false, "1.1.4", "1.1.4", "", "", "Already latest version.")
            compare(upgrade.visible, true)
            // The answer of a check the user asked for: the checker's words
            // above both versions.
            compare(findChild(upgrade, "updateMessage").text, "Already latest version.\n\n当前版本:1.1.4\n最新版本:1.1.4\n")
            compare(findChild(upgrade, "headline").text, "当前无需更新。")
            win.close()
            win.destroy()
        }
    }
}

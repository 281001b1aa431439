import QtQuick 2.15
import QtTest 1.15
import "../../qml_support"
import GenToolbox 1.0
import GenControl.ScreenTools 1.0
import "../../qml_support/layoutCheck.js" as Layout
import "../../qml_support/settle.js" as Settle

// The user settings page: navigation between its three forms, buttons that
// change nothing, the compact layout, and the page in the main window.
Item {
    id: scene
    width: 1368
    height: 840

    readonly property real unit: ScreenTools.defaultFontPixelWidth

    Component {
        id: pageComponent
        Loader { source: "qrc:/qml/toolsUI/UserSettings.qml" }
    }

    ShownTestCase {
        id: userCase
        name: "UserSettingsPage"

        property var page: null

        function openPage(w, h) {
            var loader = createTemporaryObject(pageComponent, scene, { width: w || scene.width, height: h || scene.height })
            verify(loader)
            tryCompare(loader, "status", Loader.Ready)
            page = loader.item
            page.width = Qt.binding(function () { return loader.width })
            page.height = Qt.binding(function () { return loader.height })
            waitForRendering(page)
            // The forms' columns are placed a frame or two after the page.
            verify(Settle.settle(userCase, page), "the page's layout never settled")
            return page
        }

        function item(name) {
            var found = findChild(page, name)
            verify(found !== null, "no item " + name)
            return found
        }

        function type(field, text) {
            verify(Settle.settle(userCase, page), "the page's layout never settled")
            mouseClick(field)
            verify(field.activeFocus)
            for (var i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_starts_on_sign_in_with_boxes_checked() {
            openPage()
            compare(page.currentPage, page.loginPage)
            compare(item("formStack").currentIndex, 0)
            verify(item("loginForm").visible)
            compare(item("registerForm").visible, false)
            for (var name of ["rememberPassword", "automaticLogin", "privacyPolicy"])
                compare(item(name).checked, true, name)
            compare(item("loginUserName").text, "")
            compare(item("loginPassword").echoMode, TextInput.Password)
            compare(findChild(item("loginForm"), "formTitle").text, "用户登录")
        }

        function test_navigation_data() {
            return [
                { tag: "no account, back", link: "noAccountLink", target: 1, form: "registerForm", back: "registerBackButton",
                  title: "用户注册" },
                { tag: "forgot password, back", link: "forgetPasswordLink", target: 2, form: "modifyPasswordForm",
                  back: "resetBackButton", title: "修改密码" },
            ]
        }
        function test_navigation(data) {
            openPage()
            type(item("loginUserName"), "alice")
            mouseClick(item(data.link))
            compare(page.currentPage, data.target)
            verify(item(data.form).visible)
            compare(item("loginForm").visible, false)
            compare(findChild(item(data.form), "formTitle").text, data.title)
            mouseClick(item(data.back))
            compare(page.currentPage, page.loginPage)
            verify(item("loginForm").visible)
            // What was typed stays while the page is open.
            compare(item("loginUserName").text, "alice")
        }

        // The action buttons and check boxes have no account service behind
        // them: pressing them leaves the page exactly as it was.
        function test_action_buttons_change_nothing_data() {
            return [
                { tag: "login, empty", page: 0, button: "loginButton", fields: [] },
                { tag: "login, filled", page: 0, button: "loginButton", fields: ["loginUserName", "loginPassword"] },
                { tag: "register", page: 1, button: "registerButton",
                  fields: ["registerUserName", "registerPassword", "registerConfirmPassword", "registerEmail"] },
                { tag: "confirm", page: 2, button: "confirmButton",
                  fields: ["resetUserName", "resetOldPassword", "resetNewPassword", "resetConfirmPassword"] },
            ]
        }
        function test_action_buttons_change_nothing(data) {
            openPage()
            page.currentPage = data.page
            waitForRendering(page)
            for (var i = 0; i < data.fields.length; ++i)
                type(item(data.fields[i]), "x" + i)
            var before = []
            for (var j = 0; j < data.fields.length; ++j)
                before.push(item(data.fields[j]).text)
            mouseClick(item(data.button))
            compare(page.currentPage, data.page)
            for (var k = 0; k < data.fields.length; ++k)
                compare(item(data.fields[k]).text, before[k])
        }

        // Nothing typed reaches the settings file, a log or a cache.
        function test_typed_text_is_not_stored() {
            openPage()
            var secret = "zq-" + Date.now() + "-secret"
            type(item("loginUserName"), secret)
            type(item("loginPassword"), secret)
            mouseClick(item("loginButton"))
            mouseClick(item("noAccountLink"))
            type(item("registerEmail"), secret)
            mouseClick(item("registerButton"))
            GenToolbox.genSettings.setValue("windowBackgroundOpacity", 0.92, "sysSettings")
            compare(TestBench.userFilesContaining(secret), [])
            // The search itself finds what is there.
            verify(TestBench.userFilesContaining("windowBackgroundOpacity").length > 0)
        }

        function test_check_boxes_toggle_locally() {
            openPage()
            var box = item("rememberPassword")
            mouseClick(box)
            compare(box.checked, false)
            mouseClick(item("automaticLogin"))
            compare(item("automaticLogin").checked, false)
            mouseClick(item("privacyPolicy"))
            compare(item("privacyPolicy").checked, false)
            // A new page starts checked again: nothing was stored.
            openPage()
            compare(item("rememberPassword").checked, true)
        }

        function test_compact_layout_below_82_units() {
            openPage()
            compare(page.compactLayout, false)
            verify(item("userHeroPanel").visible)
            var grid = item("loginUserName").parent
            compare(grid.columns, 4)
            compare(item("loginButton").width, 160)
            // Card = flickable width = page width - 2 margins.
            page.parent.width = 82 * scene.unit + 2 * page.pageMargin - 1
            waitForRendering(page)
            compare(page.compactLayout, true)
            compare(item("userHeroPanel").visible, false)
            compare(grid.columns, 2)
            compare(item("loginButton").width, 116)
            verify(item("userSettingsCard").height >= 58 * scene.unit)
            // The card still fits inside the flickable's width.
            compare(item("userSettingsCard").width, item("settingsFlick").width)
        }

        // The page area of a 900 x 620 window in both languages: the card
        // is taller than the room, so it scrolls with a bar the user sees
        // and drags down to the login button, which can then be pressed;
        // no text or control is cut.
        function test_compact_window_scrolls_to_the_login_button_data() {
            return [
                { tag: "Chinese", language: 0 },
                { tag: "English", language: 1 },
            ]
        }
        function test_compact_window_scrolls_to_the_login_button(data) {
            GenApp.setLanguage(data.language)
            try {
                openPage(800, 540)
                compare(page.compactLayout, true)
                var flick = item("settingsFlick")
                var button = item("loginButton")
                verify(flick.contentHeight > flick.height + 1)
                verify(button.mapToItem(flick, 0, button.height).y > flick.height, "the button starts below")
                var bar = item("cardScrollBar")
                verify(bar.visible && bar.size < 1)
                verify(bar.width >= 0.8 * scene.unit && bar.height > flick.height / 2)
                var handle = bar.contentItem
                var centre = handle.mapToItem(page, handle.width / 2, handle.height / 2)
                var pixel = grabImage(page).pixel(centre.x, centre.y)
                verify(pixel.g > pixel.r + 0.2, "the bar is drawn: " + pixel)
                var cut = Layout.cutItems(page)
                verify(cut.length === 0, cut.join("; "))
                mouseDrag(bar, bar.width / 2, handle.y + 4, 0, bar.height)
                tryVerify(function () { return button.mapToItem(flick, 0, button.height).y <= flick.height + 0.5 }, 2000)
                verify(button.mapToItem(flick, 0, 0).y >= 0)
            } finally {
                GenApp.setLanguage(0)
            }
        }

        function test_card_geometry() {
            openPage()
            var card = item("userSettingsCard")
            var flick = item("settingsFlick")
            compare(card.width, Math.min(flick.width, 1120))
            compare(card.height, Math.max(50 * scene.unit, Math.min(flick.height, 620)))
            compare(card.x, (flick.width - card.width) / 2)
            verify(card.y >= page.pageMargin)
        }

        // The page was drawn for 1180 x 680: smaller, every font shrinks with
        // the narrower of the two ratios, down to 82 %, and never below 10
        // points.
        function test_fonts_follow_the_page_size_data() {
            return [
                { tag: "larger than drawn", w: 1368, h: 840, scale: 1, hero: 20, title: 18, line: 11 },
                { tag: "narrower by a tenth", w: 1062, h: 840, scale: 0.9, hero: 18, title: 16.2, line: 10 },
                { tag: "lower by a tenth", w: 1368, h: 612, scale: 0.9, hero: 18, title: 16.2, line: 10 },
                { tag: "below the floor", w: 900, h: 500, scale: 0.82, hero: 16.4, title: 14.76, line: 10 },
            ]
        }
        function test_fonts_follow_the_page_size(data) {
            openPage(data.w, data.h)
            fuzzyCompare(page.contentScale, data.scale, 1e-9)
            fuzzyCompare(findChild(item("userHeroPanel"), "heroTitle").font.pointSize, data.hero, 1e-6)
            var form = item("loginForm")
            fuzzyCompare(findChild(form, "formTitle").font.pointSize, data.title, 1e-6)
            fuzzyCompare(findChild(form, "formLine").font.pointSize, data.line, 1e-6)
            fuzzyCompare(item("privacyPolicy").font.pointSize, data.line, 1e-6)
        }

        function test_page_in_the_main_window_follows_its_opacity() {
            GenToolbox.genSettings.setValue("windowBackgroundOpacity", 0.92, "sysSettings")
            var component = Qt.createComponent("qrc:/qml/main.qml")
            compare(component.status, Component.Ready, component.errorString())
            var win = component.createObject(null)
            tryCompare(win, "_loadInitialPage", true)
            findChild(win.contentItem, "menuTool").selectIndex(4, true)
            var loader = findChild(win.contentItem, "pageLoader4")
            tryCompare(loader, "status", Loader.Ready)
            var p = loader.item
            compare(p.objectName, "userSettingsRoot")
            compare(p.pageBackgroundOpacity, 0.92)
            waitForRendering(p)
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
            win.setWindowBackgroundOpacity(0.4)
            compare(p.pageBackgroundOpacity, 0.4)
            fuzzyCompare(findChild(p, "formPanel").color.a, 0.92 * 0.4, 0.01)
            win.setWindowBackgroundOpacity(0.92)
            win.close()
            win.destroy()
        }

        function test_language_switch_rewords_the_forms() {
            openPage()
            type(item("loginUserName"), "bob")
            compare(findChild(item("loginForm"), "formTitle").text, "用户登录")
            verify(GenApp.setLanguage(1))
            compare(findChild(item("loginForm"), "formTitle").text, "User Login")
            compare(findChild(item("userHeroPanel"), "heroTitle").text, "Ampliq Account")
            compare(item("loginButton").text, "Login In")
            compare(item("loginUserName").text, "bob")
            verify(GenApp.setLanguage(0))
            compare(item("loginButton").text, "登录")
        }
    }
}

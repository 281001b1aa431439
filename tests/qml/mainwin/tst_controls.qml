import QtQuick 2.15
import QtQuick.Controls 2.15
import QtTest 1.15
import GenToolbox 1.0
import "qrc:/qml/customize"
import "qrc:/qml/customize" as Customize

// The common controls in a plain item, driven with real mouse and key events.
Item {
    id: scene
    width: 600
    height: 400

    Component { id: switchComponent; GenSwitch {} }
    Component { id: sliderComponent; GenSlider { width: 200 } }
    Component { id: textFieldComponent; GenTextField { width: 240; height: 40 } }
    Component { id: comboComponent; GenCombobox { width: 160 } }
    Component { id: textButtonComponent; GenTextButton {} }
    Component { id: checkboxComponent; GenCheckbox {} }
    Component { id: buttonComponent; GenButton { width: 120; height: 40; text: "Go" } }
    Component { id: labelComponent; GenLabel {} }
    Component { id: iconComponent; Customize.GenColoredImage { width: 24; height: 24; source: "qrc:/basic/close.svg" } }
    Component {
        id: listModelComponent
        ListModel {
            ListElement { name: "alpha"; code: 1 }
            ListElement { name: "beta"; code: 2 }
        }
    }

    TestCase {
        name: "CommonControls"
        when: windowShown

        SignalSpy { id: toggledSpy; signalName: "toggled" }

        function test_switch_toggles_once_per_click() {
            var sw = createTemporaryObject(switchComponent, scene)
            toggledSpy.clear()
            toggledSpy.target = sw
            mouseClick(sw)
            compare(toggledSpy.count, 1)
            compare(toggledSpy.signalArguments[0][0], true)
            compare(sw.checked, true)
            mouseClick(sw)
            compare(toggledSpy.count, 2)
            compare(toggledSpy.signalArguments[1][0], false)
            // A state set by the page itself is not reported back to it.
            sw.checked = true
            compare(toggledSpy.count, 2)
            var thumb = findChild(sw, "thumb")
            tryCompare(thumb, "x", sw.width - thumb.width - 2)
        }

        function test_switch_opacity_clamp_data() {
            return [
                { tag: "above one", opacity: 1.5, alpha: 1 },
                { tag: "one", opacity: 1, alpha: 1 },
                { tag: "half", opacity: 0.5, alpha: 0.5 },
                { tag: "below zero", opacity: -0.3, alpha: 0 },
            ]
        }
        function test_switch_opacity_clamp(data) {
            var sw = createTemporaryObject(switchComponent, scene, { backgroundOpacity: data.opacity })
            fuzzyCompare(sw.color.a, data.alpha, 0.01)
            fuzzyCompare(sw.border.color.a, data.alpha, 0.01)
            sw.checked = true
            fuzzyCompare(sw.border.color.a, data.alpha, 0.01)
        }

        function test_slider_value_text_data() {
            return [
                { tag: "default step, one half", step: undefined, value: 0.5, text: "0.50" },
                { tag: "default step, zero", step: undefined, value: 0, text: "0.00" },
                { tag: "step 0.001", step: 0.001, value: 0.25, text: "0.250" },
                { tag: "step 0.5", step: 0.5, value: 0.5, text: "0.5" },
                { tag: "whole step", step: 1, value: 1, text: "1" },
            ]
        }
        function test_slider_value_text(data) {
            var props = { value: data.value }
            if (data.step !== undefined)
                props.stepSize = data.step
            var slider = createTemporaryObject(sliderComponent, scene, props)
            compare(slider.tooltip.text, data.text)
        }

        function test_text_field_clear_button() {
            var field = createTemporaryObject(textFieldComponent, scene, { showClearButton: true })
            var clear = findChild(field, "clsBtn")
            field.focus = false
            field.text = "abc"
            compare(clear.visible, false, "hidden without focus")
            field.forceActiveFocus()
            compare(clear.visible, true, "shown when focused and non-empty")
            mouseClick(clear)
            compare(field.text, "")
            compare(clear.visible, false, "hidden when empty")
            verify(field.activeFocus, "the clear button never takes the focus")
        }

        function test_text_field_without_clear_button() {
            var field = createTemporaryObject(textFieldComponent, scene)
            field.forceActiveFocus()
            field.text = "abc"
            compare(findChild(field, "clsBtn").visible, false)
        }

        function test_text_field_password_reveal() {
            var field = createTemporaryObject(textFieldComponent, scene, { passwordMode: true })
            compare(field.echoMode, TextInput.Password)
            field.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(field.text, "a")
            var eye = findChild(field, "eyeItem")
            compare(eye.visible, true)
            mouseClick(eye)
            compare(field.passwordVisible, true)
            compare(field.echoMode, TextInput.Normal)
            mouseClick(eye)
            compare(field.echoMode, TextInput.Password)
        }

        function _delegateTexts(combo) {
            var list = combo.popup.contentItem
            var texts = []
            for (var i = 0; i < combo.count; ++i) {
                var d = list.itemAtIndex(i)
                texts.push(d ? findChild(d, "delegateText").text : null)
            }
            return texts
        }

        function test_combobox_models_data() {
            return [
                { tag: "strings", model: ["one", "two", "three"], role: "", shown: "one", items: ["one", "two", "three"] },
                { tag: "objects with text role", model: [{ label: "first", v: 1 }, { label: "second", v: 2 }],
                  role: "label", shown: "first", items: ["first", "second"] },
                { tag: "list model with text role", model: "listModel", role: "name", shown: "alpha", items: ["alpha", "beta"] },
            ]
        }
        function test_combobox_models(data) {
            var model = data.model === "listModel" ? createTemporaryObject(listModelComponent, scene) : data.model
            var combo = createTemporaryObject(comboComponent, scene, { model: model, textRole: data.role })
            compare(findChild(combo, "displayText").text, data.shown)
            combo.popup.open()
            tryCompare(combo.popup, "opened", true)
            tryVerify(function () { return combo.popup.contentItem.itemAtIndex(combo.count - 1) !== null })
            compare(_delegateTexts(combo), data.items)
            // The current entry is drawn in the highlight colours.
            var first = combo.popup.contentItem.itemAtIndex(0)
            compare(findChild(first, "delegateText").color, GenToolbox.genPalette.buttonHighlightText)
            combo.popup.close()
            tryCompare(combo.popup, "visible", false)
        }

        function test_text_button_disabled_keeps_colours() {
            var button = createTemporaryObject(textButtonComponent, scene)
            var enabledText = button.contentItem.color
            var enabledFill = button.background.color
            compare(button.contentItem.opacity, 1)
            button.enabled = false
            compare(button.contentItem.opacity, 0.3)
            compare(button.background.opacity, 0.3)
            compare(button.contentItem.color, enabledText)
            compare(button.background.color, enabledFill)
        }

        function test_text_button_default_text_is_translated() {
            // Chinese is the default language of a fresh settings file.
            compare(GenApp.currentLanguage, 0)
            var button = createTemporaryObject(textButtonComponent, scene)
            compare(button.text, "按钮")
        }

        function test_checkbox_images_data() {
            return [
                { tag: "checked", tristate: false, state: Qt.Checked, image: "checkbox-check.svg" },
                { tag: "unchecked", tristate: false, state: Qt.Unchecked, image: "checkbox-blank.svg" },
                { tag: "tri-state partial", tristate: true, state: Qt.PartiallyChecked, image: "checkbox-partial.svg" },
                { tag: "tri-state checked", tristate: true, state: Qt.Checked, image: "checkbox-check.svg" },
            ]
        }
        function test_checkbox_images(data) {
            var box = createTemporaryObject(checkboxComponent, scene, { tristate: data.tristate })
            compare(box.checked, true, "checked by default")
            box.checkState = data.state
            compare(String(box.indicator.source), "qrc:/basic/" + data.image)
        }

        function test_font_manager_family() {
            // Before (or without) a loaded font the desktop family stands in.
            compare(Customize.GenFontManager.familyFor(""), "Microsoft YaHei")
            compare(Customize.GenFontManager.familyFor("Some Family"), "Some Family")
            tryVerify(function () { return Customize.GenFontManager.status !== FontLoader.Loading })
            compare(Customize.GenFontManager.status, FontLoader.Ready, "the bundled font loads")
            var family = Customize.GenFontManager.mainFontFamily
            verify(family !== "Microsoft YaHei", family)
            verify(Qt.fontFamilies().indexOf(family) >= 0, "loaded family is registered: " + family)
            var label = createTemporaryObject(labelComponent, scene)
            compare(label.font.family, family)
        }

        // The guard's idea of the global cursor, moved by the test instead of
        // the real pointer.
        property point fakeCursor: Qt.point(500, 500)

        function test_button_stuck_hover_guard() {
            var button = createTemporaryObject(buttonComponent, scene, { x: 20, y: 20 })
            var test = this
            button.cursorPosition = function () { return test.fakeCursor }
            compare(button.lit, false, "not lit before the pointer entered")
            mouseMove(button, 10, 10)
            mouseMove(button, 12, 12)
            compare(button.lit, true, "lit while hovered")
            // The pointer went elsewhere without a leave event reaching us.
            fakeCursor = Qt.point(900, 900)
            tryCompare(button, "lit", false, 5000)
            // It comes back and moves inside: the next tick sees it resting.
            mouseMove(button, 14, 14)
            tryCompare(button, "lit", true, 5000)
            mouseMove(scene, 500, 380)
            compare(button.lit, false, "a real leave clears it at once")
        }

        function test_button_checked_is_highlighted() {
            var button = createTemporaryObject(buttonComponent, scene, { checkable: true })
            compare(button.lit, false)
            button.checked = true
            compare(button.lit, true)
        }

        function test_coloured_icon_texture_is_its_display_size() {
            // The icon's texture is made at the size it is shown, so it is
            // never minified and needs no mipmaps (whose generation made the
            // first frame about 400 ms slower and changed no pixel).
            var icon = createTemporaryObject(iconComponent, scene, { color: "red" })
            var image = findChild(icon, "image")
            tryCompare(image, "status", Image.Ready)
            compare(image.mipmap, false)
            compare(image.sourceSize.height, icon.height)
            compare(image.paintedHeight, icon.height)
            verify(image.implicitHeight <= icon.height, "texture height " + image.implicitHeight)

            // The shape in the icon's colour, and a new colour repaints it
            // at once (no frame without the icon).
            function inked(grab, expected) {
                var count = 0
                for (var y = 0; y < grab.height; ++y)
                    for (var x = 0; x < grab.width; ++x) {
                        var p = grab.pixel(x, y)
                        if (Math.abs(p.r - expected.r) < 0.05 && Math.abs(p.g - expected.g) < 0.05
                                && Math.abs(p.b - expected.b) < 0.05)
                            ++count
                    }
                return count
            }
            var red = inked(grabImage(icon), Qt.rgba(1, 0, 0, 1))
            verify(red > 20, "the cross is drawn: " + red + " pixels")
            icon.color = "#2060ff"
            compare(image.status, Image.Ready, "the new colour is ready in the same frame")
            compare(inked(grabImage(icon), Qt.rgba(1, 0, 0, 1)), 0, "no red left")
            compare(inked(grabImage(icon), Qt.rgba(0x20 / 255, 0x60 / 255, 1, 1)), red)
        }
    }
}

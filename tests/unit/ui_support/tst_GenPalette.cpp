// The palette's colour table, its shared theme and colour writes, and the
// per-palette colour group. Palettes are built directly: no toolbox needed.
#include "ui_support/GenPalette.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// The position of a row in kExpected matters: it is the index at which colors() must list the same
// name.
struct Row
{
    const char* name;
    // The strings are parsed by QColor before they are compared, so "#4766BB" and "#4766bb" count
    // as equal, and "transparent" stands for black with alpha 0.
    const char* values[4]; // light enabled, light disabled, dark enabled, dark disabled
};

// The table as the interface expects it, written out independently of the
// palette's own copy so a typo in either shows up.
const Row kExpected[] = {
    { "windowShadeLight", { "#828282", "#909090", "#626262", "#707070" } },
    { "window", { "#ffffff", "#ffffff", "#1f1f1f", "#232323" } },
    { "windowShade", { "#d9d9d9", "#d9d9d9", "#303030", "#404040" } },
    { "windowShadeDark", { "#bdbdbd", "#bdbdbd", "#020508", "#020508" } },
    { "text", { "#000000", "#9d9d9d", "#ffffff", "#707070" } },
    { "warningText", { "#cc0808", "#cc0808", "#f85761", "#f85761" } },
    { "button", { "#4766BB", "#778899", "transparent", "transparent" } },
    { "button2", { "#4766BB", "#778899", "#32E8C3", "#32E8C3" } },
    { "buttonText2", { "#000000", "#9d9d9d", "#000000", "#A6A6A6" } },
    { "buttonText", { "#ffffff", "#9d9d9d", "#ffffff", "#A6A6A6" } },
    { "buttonHighlight", { "#2EAAEE", "#9d9d9d", "#4682B4", "#1E90FF" } },
    { "buttonHighlightText", { "#ffffff", "#2c2c2c", "#000000", "#2c2c2c" } },
    { "primaryButton", { "#5DB6F5", "#585858", "#8cb3be", "#585858" } },
    { "primaryButtonText", { "#000000", "#2c2c2c", "#000000", "#2c2c2c" } },
    { "textField", { "#ffffff", "#ffffff", "#ffffff", "#707070" } },
    { "textFieldText", { "#000000", "#808080", "#000000", "#000000" } },
    { "mapButton", { "#000000", "#585858", "#000000", "#585858" } },
    { "mapButtonHighlight", { "#be781c", "#585858", "#be781c", "#585858" } },
    { "mapIndicator", { "#be781c", "#585858", "#be781c", "#585858" } },
    { "mapIndicatorChild", { "#766043", "#585858", "#766043", "#585858" } },
    { "colorGreen", { "#009431", "#009431", "#00e04b", "#00e04b" } },
    { "colorOrange", { "#b95604", "#b95604", "#de8500", "#de8500" } },
    { "colorRed", { "#ed3939", "#ed3939", "#f32836", "#f32836" } },
    { "colorGrey", { "#808080", "#808080", "#bfbfbf", "#bfbfbf" } },
    { "colorBlue", { "#1a72ff", "#1a72ff", "#536dff", "#536dff" } },
    { "alertBackground", { "#eecc44", "#eecc44", "#eecc44", "#eecc44" } },
    { "alertBorder", { "#808080", "#808080", "#808080", "#808080" } },
    { "alertText", { "#000000", "#000000", "#000000", "#000000" } },
    { "missionItemEditor", { "#dbfef8", "#585858", "#585d83", "#585858" } },
    { "toolStripHoverColor", { "#9D9D9D", "#585858", "#585d83", "#585858" } },
    { "hoverColor", { "#dbfef8", "#585858", "#FF6035", "#585858" } },
    { "statusFailedText", { "#000000", "#9d9d9d", "#ffffff", "#707070" } },
    { "statusPassedText", { "#000000", "#9d9d9d", "#ffffff", "#707070" } },
    { "statusPendingText", { "#000000", "#9d9d9d", "#ffffff", "#707070" } },
    { "toolbarBackground", { "#ffffff", "#ffffff", "#222222", "#222222" } },
    { "mapWidgetBorderLight", { "#ffffff", "#ffffff", "#ffffff", "#ffffff" } },
    { "mapWidgetBorderDark", { "#000000", "#000000", "#000000", "#000000" } },
    { "brandingPurple", { "#F34343", "#F34343", "#F34343", "#F34343" } },
    { "brandingBlue", { "#6045c5", "#48D6FF", "#6045c5", "#48D6FF" } },
    { "leftPanelColor", { "#6045c5", "#48D6FF", "#292929", "#292929" } },
    { "selectButtonBorderColor", { "#6045c5", "#48D6FF", "#32E8C3", "#32E8C3" } },
    { "selectButtonColor", { "#6045c5", "#48D6FF", "#10584B", "#10584B" } },
    { "toolStripFGColor", { "#ffffff", "#707070", "#ffffff", "#707070" } },
};

// Reads through the property system, the way QML does. A name that is no property yields an
// invalid QColor, which differs from every colour in the table.
QColor colorOf(const QObject& palette, const char* name)
{
    return palette.property(name).value<QColor>();
}

} // namespace

// One palette, m_palette, lives through the whole run, while tests that need a second one build it
// locally. Theme and colour values are shared by all palettes of the process and the colour group
// is not, so a change made in one test would reach the next unless it is undone.
class TestGenPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The shared state starts with the first palette of the process.
        m_palette = std::make_unique<GenPalette>(nullptr, nullptr);
        QCOMPARE(m_palette->globalTheme(), GenPalette::Dark);
        QVERIFY(m_palette->colorGroupEnabled());
    }

    // Qt Test calls this after each test function and each data row. It resets theme and group but
    // no colour values, so a test that writes a colour has to put it back itself.
    void cleanup()
    {
        // Every test leaves the shared theme as the program starts with it.
        m_palette->setGlobalTheme(GenPalette::Dark);
        m_palette->setColorGroupEnabled(true);
    }

    void everyRowInEveryThemeAndGroup_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("values");
        // The counter follows the table order and becomes the expected position in colors().
        int index = 0;
        for (const Row& row : kExpected) {
            QStringList values;
            for (const char* v : row.values)
                values << QString::fromLatin1(v);
            QTest::newRow(row.name) << index++ << values;
        }
    }

    void everyRowInEveryThemeAndGroup()
    {
        QFETCH(int, index);
        QFETCH(QStringList, values);
        const char* name = kExpected[index].name;
        GenPalette& p = *m_palette;

        // value() returns an empty string beyond the end, so a list that is too short fails the
        // comparison and does not stop the program.
        QCOMPARE(p.colors().value(index), QString::fromLatin1(name));

        // The list reads "#rrggbb" in lower case, alpha dropped.
        QStringList expectedList;
        // For "button" this turns "#4766BB" into "#4766bb" and "transparent" into "#000000".
        for (const QString& v : values)
            expectedList << QColor(v).name();
        // The list property is found by name: the row "text" leads to "textColors".
        QCOMPARE(p.property(QByteArray(name) + "Colors").toStringList(), expectedList);

        // Ties each pair of theme and group to its column in Row::values. For "window" the four
        // steps expect #ffffff, #ffffff, #1f1f1f and #232323.
        const struct
        {
            GenPalette::Theme theme;
            bool enabled;
            int column;
        } cells[] = { { GenPalette::Light, true, 0 },
                      { GenPalette::Light, false, 1 },
                      { GenPalette::Dark, true, 2 },
                      { GenPalette::Dark, false, 3 } };
        for (const auto& cell : cells) {
            p.setGlobalTheme(cell.theme);
            p.setColorGroupEnabled(cell.enabled);
            // Comparing QColor objects includes the alpha, so a transparent button is not mistaken
            // for an opaque black one.
            QCOMPARE(colorOf(p, name), QColor(values.at(cell.column)));
        }
    }

    void startUpStateAndTransparentValues()
    {
        QCOMPARE(m_palette->window().name(), QStringLiteral("#1f1f1f"));
        QCOMPARE(m_palette->windowColors(), QStringList({ "#ffffff", "#ffffff", "#1f1f1f", "#232323" }));
        QCOMPARE(m_palette->buttonColors(), QStringList({ "#4766bb", "#778899", "#000000", "#000000" }));
        // The colour itself keeps its alpha of 0.
        QCOMPARE(m_palette->button().alpha(), 0);
        // The row test looks only at names in kExpected, which has 43 rows. The fixed size catches
        // a colour added to the palette but not to that table.
        QCOMPARE(m_palette->colors().size(), 43);
        QCOMPARE(m_palette->colors().first(), QStringLiteral("windowShadeLight"));
        QCOMPARE(m_palette->colors().last(), QStringLiteral("toolStripFGColor"));
    }

    void propertiesComeInColourAndListPairs()
    {
        const QMetaObject* mo = m_palette->metaObject();
        QStringList colourNames;
        // Starting at propertyOffset() skips what is inherited from QObject, such as objectName.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty prop = mo->property(i);
            if (prop.userType() != QMetaType::QColor)
                continue;
            const QString name = QString::fromLatin1(prop.name());
            colourNames << name;
            QVERIFY2(prop.isWritable(), qPrintable(name));
            // A colour with another notify signal, or none, would leave QML bindings stale after a
            // theme switch.
            QVERIFY2(prop.hasNotifySignal() && prop.notifySignal().name() == "paletteChanged", qPrintable(name));
            // Guards the two reads of property i + 1 below.
            QVERIFY2(i + 1 < mo->propertyCount(), qPrintable(name));
            // The list property must be declared directly after its colour, as "text" is followed
            // by "textColors".
            QCOMPARE(QString::fromLatin1(mo->property(i + 1).name()), name + QStringLiteral("Colors"));
            QVERIFY(!mo->property(i + 1).isWritable());
        }
        QStringList tableNames = m_palette->colors();
        // Declaration order and table order are free to differ. Sorting both sides leaves a
        // missing, extra or doubled name as the only cause of a mismatch.
        std::sort(colourNames.begin(), colourNames.end());
        std::sort(tableNames.begin(), tableNames.end());
        QCOMPARE(colourNames, tableNames);
        QVERIFY(mo->property(mo->indexOfProperty("colors")).isConstant());
    }

    void themeSwitchReachesEveryPaletteOnce()
    {
        GenPalette other(nullptr, nullptr);
        QSignalSpy spyMine(m_palette.get(), &GenPalette::paletteChanged);
        QSignalSpy spyOther(&other, &GenPalette::paletteChanged);

        // The switch is made on the other palette to show that m_palette follows a theme it did
        // not set itself. Both start in Dark, so this is a real change.
        other.setGlobalTheme(GenPalette::Light);
        QCOMPARE(m_palette->window().name(), QStringLiteral("#ffffff"));
        QCOMPARE(other.window().name(), QStringLiteral("#ffffff"));
        QCOMPARE(m_palette->globalTheme(), GenPalette::Light);
        QCOMPARE(spyMine.count(), 1);
        QCOMPARE(spyOther.count(), 1);

        // Setting the theme that is already active must stay silent for both palettes, unlike
        // setColorGroupEnabled(), which signals even for an unchanged value.
        m_palette->setGlobalTheme(GenPalette::Light);
        QCOMPARE(spyMine.count(), 1);
        QCOMPARE(spyOther.count(), 1);
    }

    void colourGroupBelongsToOnePalette()
    {
        GenPalette other(nullptr, nullptr);
        QSignalSpy spyMine(m_palette.get(), &GenPalette::paletteChanged);
        QSignalSpy spyOther(&other, &GenPalette::paletteChanged);

        // In the dark theme "text" is #ffffff when enabled and #707070 when disabled, so the next
        // two lines show the palettes side by side in different groups.
        m_palette->setColorGroupEnabled(false);
        QCOMPARE(m_palette->text().name(), QStringLiteral("#707070"));
        QCOMPARE(other.text().name(), QStringLiteral("#ffffff"));
        QCOMPARE(spyMine.count(), 1);
        QCOMPARE(spyOther.count(), 0);

        // Re-applying the same group still refreshes this palette's bindings.
        m_palette->setColorGroupEnabled(false);
        QCOMPARE(spyMine.count(), 2);
        QCOMPARE(spyOther.count(), 0);
    }

    void colourWriteChangesOneCellForEveryPalette()
    {
        GenPalette other(nullptr, nullptr);
        QSignalSpy spyOther(&other, &GenPalette::paletteChanged);
        // Saved because cleanup() does not restore colour values.
        const QColor original = m_palette->text();

        // The write lands in the cell of the current theme and of this palette's group, here dark
        // and enabled, which is the third entry of the list.
        m_palette->setText(QColor("#123456"));
        QCOMPARE(spyOther.count(), 1);
        QCOMPARE(other.text().name(), QStringLiteral("#123456"));
        QCOMPARE(other.textColors(), QStringList({ "#000000", "#9d9d9d", "#123456", "#707070" }));

        // The neighbouring cells are now read as colours: light enabled through m_palette, then
        // dark disabled through the other palette, whose group is switched for that.
        m_palette->setGlobalTheme(GenPalette::Light);
        QCOMPARE(m_palette->text().name(), QStringLiteral("#000000"));
        m_palette->setGlobalTheme(GenPalette::Dark);
        other.setColorGroupEnabled(false);
        QCOMPARE(other.text().name(), QStringLiteral("#707070"));

        // This reaches the same cell only because the theme is Dark again and the group of
        // m_palette was never changed.
        m_palette->setText(original);
        QCOMPARE(m_palette->textColors(), QStringList({ "#000000", "#9d9d9d", "#ffffff", "#707070" }));
    }

    void paletteDeletedDuringNotificationIsSkipped()
    {
        // A change slot of the first palette deletes a later one while the
        // notification is still walking the list of live palettes.
        QPointer<GenPalette> victim = new GenPalette(nullptr, nullptr);
        // Built after the victim, so the test also shows that a palette created later than the
        // deleted one still gets its signal.
        GenPalette survivor(nullptr, nullptr);
        QSignalSpy spySurvivor(&survivor, &GenPalette::paletteChanged);
        // The slot runs directly inside the signal of m_palette. Deleting the victim clears the
        // QPointer, so a further call would only delete null.
        const QMetaObject::Connection c
            = connect(m_palette.get(), &GenPalette::paletteChanged, this, [&victim] { delete victim; });

        m_palette->setGlobalTheme(GenPalette::Light);
        // The lambda refers to a local variable while m_palette outlives this function, so the
        // connection must be cut before the test returns.
        disconnect(c);
        QVERIFY(victim.isNull());
        // One signal means the survivor was neither passed over nor told twice when the victim
        // vanished.
        QCOMPARE(spySurvivor.count(), 1);

        // A second switch shows that notification still works after the deletion.
        m_palette->setGlobalTheme(GenPalette::Dark);
        QCOMPARE(spySurvivor.count(), 2);
    }

private:
    // Created in initTestCase() and not in a constructor, so that its starting state can be
    // checked there.
    std::unique_ptr<GenPalette> m_palette;
};

// QColor and the property system need no GUI application, so this test runs without a display.
QTEST_GUILESS_MAIN(TestGenPalette)
#include "tst_GenPalette.moc"

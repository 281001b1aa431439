#pragma once

#include "core/GenTool.h"

#include <QColor>
#include <QString>
#include <QStringList>

// Declares one named colour of the palette: the colour itself (readable and
// writable, for the current theme and this palette's group) and the list of
// its four stored values ("<name>Colors": light enabled, light disabled, dark
// enabled, dark disabled). Kept as a macro because the 43 pairs differ only in
// their names; moc expands it like any other macro.
// clang-format off
#define GEN_PALETTE_COLOR(name, setter)                                                  \
    Q_PROPERTY(QColor name READ name WRITE setter NOTIFY paletteChanged)                 \
    Q_PROPERTY(QStringList name##Colors READ name##Colors NOTIFY paletteChanged)         \
public:                                                                                  \
    QColor name() const { return colorFor(QStringLiteral(#name)); }                      \
    QStringList name##Colors() const { return colorValuesFor(QStringLiteral(#name)); }  \
    void setter(const QColor& color) { setColorFor(QStringLiteral(#name), color); }      \
                                                                                         \
private:
// clang-format on

// The named colours of the interface. The colour table and the theme are
// shared by every palette of the process, so a theme switch or a colour write
// re-colours every binding at once; only the colour group (enabled or
// disabled) belongs to each palette. GUI thread only: the shared state has no
// lock.
class GenPalette : public GenTool
{
    Q_OBJECT
    Q_PROPERTY(Theme globalTheme READ globalTheme WRITE setGlobalTheme NOTIFY paletteChanged)
    Q_PROPERTY(bool colorGroupEnabled READ colorGroupEnabled WRITE setColorGroupEnabled NOTIFY paletteChanged)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

    GEN_PALETTE_COLOR(windowShadeLight, setWindowShadeLight)
    GEN_PALETTE_COLOR(window, setWindow)
    GEN_PALETTE_COLOR(windowShade, setWindowShade)
    GEN_PALETTE_COLOR(windowShadeDark, setWindowShadeDark)
    GEN_PALETTE_COLOR(text, setText)
    GEN_PALETTE_COLOR(warningText, setWarningText)
    GEN_PALETTE_COLOR(button, setButton)
    GEN_PALETTE_COLOR(button2, setButton2)
    GEN_PALETTE_COLOR(buttonText, setButtonText)
    GEN_PALETTE_COLOR(buttonText2, setButtonText2)
    GEN_PALETTE_COLOR(buttonHighlight, setButtonHighlight)
    GEN_PALETTE_COLOR(buttonHighlightText, setButtonHighlightText)
    GEN_PALETTE_COLOR(primaryButton, setPrimaryButton)
    GEN_PALETTE_COLOR(primaryButtonText, setPrimaryButtonText)
    GEN_PALETTE_COLOR(textField, setTextField)
    GEN_PALETTE_COLOR(textFieldText, setTextFieldText)
    GEN_PALETTE_COLOR(mapButton, setMapButton)
    GEN_PALETTE_COLOR(mapButtonHighlight, setMapButtonHighlight)
    GEN_PALETTE_COLOR(mapIndicator, setMapIndicator)
    GEN_PALETTE_COLOR(mapIndicatorChild, setMapIndicatorChild)
    GEN_PALETTE_COLOR(mapWidgetBorderLight, setMapWidgetBorderLight)
    GEN_PALETTE_COLOR(mapWidgetBorderDark, setMapWidgetBorderDark)
    GEN_PALETTE_COLOR(brandingPurple, setBrandingPurple)
    GEN_PALETTE_COLOR(brandingBlue, setBrandingBlue)
    GEN_PALETTE_COLOR(colorGreen, setColorGreen)
    GEN_PALETTE_COLOR(colorOrange, setColorOrange)
    GEN_PALETTE_COLOR(colorRed, setColorRed)
    GEN_PALETTE_COLOR(colorGrey, setColorGrey)
    GEN_PALETTE_COLOR(colorBlue, setColorBlue)
    GEN_PALETTE_COLOR(alertBackground, setAlertBackground)
    GEN_PALETTE_COLOR(alertBorder, setAlertBorder)
    GEN_PALETTE_COLOR(alertText, setAlertText)
    GEN_PALETTE_COLOR(missionItemEditor, setMissionItemEditor)
    GEN_PALETTE_COLOR(hoverColor, setHoverColor)
    GEN_PALETTE_COLOR(statusFailedText, setStatusFailedText)
    GEN_PALETTE_COLOR(statusPassedText, setStatusPassedText)
    GEN_PALETTE_COLOR(statusPendingText, setStatusPendingText)
    GEN_PALETTE_COLOR(toolbarBackground, setToolbarBackground)
    GEN_PALETTE_COLOR(toolStripFGColor, setToolStripFGColor)
    GEN_PALETTE_COLOR(toolStripHoverColor, setToolStripHoverColor)
    GEN_PALETTE_COLOR(leftPanelColor, setLeftPanelColor)
    GEN_PALETTE_COLOR(selectButtonBorderColor, setSelectButtonBorderColor)
    GEN_PALETTE_COLOR(selectButtonColor, setSelectButtonColor)

public:
    enum Theme
    {
        Light = 0,
        Dark = 1,
        cMaxTheme = 2 // number of themes, not a theme
    };
    Q_ENUM(Theme)

    GenPalette(GenApplication* app, GenToolHost* toolbox);
    ~GenPalette() override;

    void setToolbox(GenToolHost* toolbox) override;

    Theme globalTheme() const;
    void setGlobalTheme(Theme theme);

    bool colorGroupEnabled() const { return m_colorGroupEnabled; }
    void setColorGroupEnabled(bool enabled);

    QStringList colors() const;

signals:
    void paletteChanged();

private:
    QColor colorFor(const QString& name) const;
    QStringList colorValuesFor(const QString& name) const;
    void setColorFor(const QString& name, const QColor& color);

    // Tells every live palette (this one included) that colours changed.
    static void notifyAllPalettes();

    bool m_colorGroupEnabled = true;
};

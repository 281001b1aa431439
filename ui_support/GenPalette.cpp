/*
 * Serves named colours for a light and a dark theme from one table shared by the whole process.
 * The first palette constructed fills that table from the constant rows, and each palette enters
 * itself in a list of live objects until it is destroyed. Theme and colours are shared, so
 * changing them signals every listed palette; the enabled or disabled group belongs to the single
 * object and signals only that one. A lookup combines the shared theme with the object's own
 * group.
 */
#include "ui_support/GenPalette.h"

#include "core/LogCategories.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QtDebug>

namespace {

// The values serve as the middle key of the colour table.
enum ColorGroup
{
    Disabled = 0,
    Enabled = 1
};

// One colour name with its four values as text, which QColor parses; that covers "#rrggbb" as well
// as the word "transparent".
struct PaletteRow
{
    const char* name;
    const char* lightEnabled;
    const char* lightDisabled;
    const char* darkEnabled;
    const char* darkDisabled;
};

// Filling order is the order of the "colors" list.
constexpr PaletteRow kRows[] = {
    { "windowShadeLight", "#828282", "#909090", "#626262", "#707070" },
    { "window", "#ffffff", "#ffffff", "#1f1f1f", "#232323" },
    { "windowShade", "#d9d9d9", "#d9d9d9", "#303030", "#404040" },
    { "windowShadeDark", "#bdbdbd", "#bdbdbd", "#020508", "#020508" },
    { "text", "#000000", "#9d9d9d", "#ffffff", "#707070" },
    { "warningText", "#cc0808", "#cc0808", "#f85761", "#f85761" },
    { "button", "#4766BB", "#778899", "transparent", "transparent" },
    { "button2", "#4766BB", "#778899", "#32E8C3", "#32E8C3" },
    { "buttonText2", "#000000", "#9d9d9d", "#000000", "#A6A6A6" },
    { "buttonText", "#ffffff", "#9d9d9d", "#ffffff", "#A6A6A6" },
    { "buttonHighlight", "#2EAAEE", "#9d9d9d", "#4682B4", "#1E90FF" },
    { "buttonHighlightText", "#ffffff", "#2c2c2c", "#000000", "#2c2c2c" },
    { "primaryButton", "#5DB6F5", "#585858", "#8cb3be", "#585858" },
    { "primaryButtonText", "#000000", "#2c2c2c", "#000000", "#2c2c2c" },
    { "textField", "#ffffff", "#ffffff", "#ffffff", "#707070" },
    { "textFieldText", "#000000", "#808080", "#000000", "#000000" },
    { "mapButton", "#000000", "#585858", "#000000", "#585858" },
    { "mapButtonHighlight", "#be781c", "#585858", "#be781c", "#585858" },
    { "mapIndicator", "#be781c", "#585858", "#be781c", "#585858" },
    { "mapIndicatorChild", "#766043", "#585858", "#766043", "#585858" },
    { "colorGreen", "#009431", "#009431", "#00e04b", "#00e04b" },
    { "colorOrange", "#b95604", "#b95604", "#de8500", "#de8500" },
    { "colorRed", "#ed3939", "#ed3939", "#f32836", "#f32836" },
    { "colorGrey", "#808080", "#808080", "#bfbfbf", "#bfbfbf" },
    { "colorBlue", "#1a72ff", "#1a72ff", "#536dff", "#536dff" },
    { "alertBackground", "#eecc44", "#eecc44", "#eecc44", "#eecc44" },
    { "alertBorder", "#808080", "#808080", "#808080", "#808080" },
    { "alertText", "#000000", "#000000", "#000000", "#000000" },
    { "missionItemEditor", "#dbfef8", "#585858", "#585d83", "#585858" },
    { "toolStripHoverColor", "#9D9D9D", "#585858", "#585d83", "#585858" },
    { "hoverColor", "#dbfef8", "#585858", "#FF6035", "#585858" },
    { "statusFailedText", "#000000", "#9d9d9d", "#ffffff", "#707070" },
    { "statusPassedText", "#000000", "#9d9d9d", "#ffffff", "#707070" },
    { "statusPendingText", "#000000", "#9d9d9d", "#ffffff", "#707070" },
    { "toolbarBackground", "#ffffff", "#ffffff", "#222222", "#222222" },
    { "mapWidgetBorderLight", "#ffffff", "#ffffff", "#ffffff", "#ffffff" },
    { "mapWidgetBorderDark", "#000000", "#000000", "#000000", "#000000" },
    { "brandingPurple", "#F34343", "#F34343", "#F34343", "#F34343" },
    { "brandingBlue", "#6045c5", "#48D6FF", "#6045c5", "#48D6FF" },
    { "leftPanelColor", "#6045c5", "#48D6FF", "#292929", "#292929" },
    { "selectButtonBorderColor", "#6045c5", "#48D6FF", "#32E8C3", "#32E8C3" },
    { "selectButtonColor", "#6045c5", "#48D6FF", "#10584B", "#10584B" },
    { "toolStripFGColor", "#ffffff", "#707070", "#ffffff", "#707070" },
};

// One copy per process: every palette object reads and writes the same
// table, so all bindings follow a theme switch or a colour edit together.
struct SharedPaletteState
{
    // Dark applies until the first setGlobalTheme() with another theme.
    GenPalette::Theme theme = GenPalette::Dark;
    QMap<int, QMap<int, QMap<QString, QColor>>> table; // theme -> group -> name -> colour
    QStringList names;                                 // in filling order
    // Not owned: the constructor adds the pointer and the destructor takes it out.
    QList<GenPalette*> livePalettes;
};

// A static local is built on first use, so it exists before the first palette needs it.
SharedPaletteState& shared()
{
    static SharedPaletteState state;
    return state;
}

void fillTableOnce()
{
    SharedPaletteState& s = shared();
    // A filled table marks the work as done. Filling again would overwrite colours set through
    // setColorFor() and list each name twice.
    if (!s.table.isEmpty())
        return;
    for (const PaletteRow& row : kRows) {
        const QString name = QString::fromLatin1(row.name);
        s.table[GenPalette::Light][Enabled][name] = QColor(QString::fromLatin1(row.lightEnabled));
        s.table[GenPalette::Light][Disabled][name] = QColor(QString::fromLatin1(row.lightDisabled));
        s.table[GenPalette::Dark][Enabled][name] = QColor(QString::fromLatin1(row.darkEnabled));
        s.table[GenPalette::Dark][Disabled][name] = QColor(QString::fromLatin1(row.darkDisabled));
        s.names.append(name);
    }
}

} // namespace

GenPalette::GenPalette(GenApplication* app, GenToolHost* toolbox)
    : GenTool(app, toolbox)
{
    fillTableOnce();
    shared().livePalettes.append(this);
}

GenPalette::~GenPalette()
{
    if (!shared().livePalettes.removeOne(this))
        qCWarning(lcApp) << "Internal error";
}

void GenPalette::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.GenPalette", "GenPalette");
}

GenPalette::Theme GenPalette::globalTheme() const
{
    return shared().theme;
}

void GenPalette::setGlobalTheme(Theme theme)
{
    // Setting the current theme again emits nothing, unlike setColorGroupEnabled().
    if (theme == shared().theme)
        return;
    shared().theme = theme;
    notifyAllPalettes();
}

void GenPalette::setColorGroupEnabled(bool enabled)
{
    // Emitted also without a change: a page that re-applies the group expects
    // its bindings to be refreshed.
    m_colorGroupEnabled = enabled;
    // Only this object signals, because the group is its own and the others' colours stay as they
    // were.
    emit paletteChanged();
}

QStringList GenPalette::colors() const
{
    // Kept as a separate list because the map would give the names sorted.
    return shared().names;
}

QColor GenPalette::colorFor(const QString& name) const
{
    // value() inserts nothing, so an unknown name gives an invalid QColor and leaves the table
    // alone.
    return shared().table.value(shared().theme).value(m_colorGroupEnabled ? Enabled : Disabled).value(name);
}

// Ignores the current theme and group. In an unedited table "text" gives "#000000", "#9d9d9d",
// "#ffffff", "#707070": light enabled, light disabled, dark enabled, dark disabled.
QStringList GenPalette::colorValuesFor(const QString& name) const
{
    const auto& table = shared().table;
    // QColor::name() is "#rrggbb" in lower case without alpha, which is why
    // "transparent" reads back as "#000000".
    return {
        table.value(Light).value(Enabled).value(name).name(),
        table.value(Light).value(Disabled).value(name).name(),
        table.value(Dark).value(Enabled).value(name).name(),
        table.value(Dark).value(Disabled).value(name).name(),
    };
}

void GenPalette::setColorFor(const QString& name, const QColor& color)
{
    // Changes one of the four values: that of the current theme and this object's group. An
    // unknown name gets an entry that colorFor() finds but colors() does not list.
    shared().table[shared().theme][m_colorGroupEnabled ? Enabled : Disabled][name] = color;
    notifyAllPalettes();
}

void GenPalette::notifyAllPalettes()
{
    // Guarded copy: a slot connected to paletteChanged() may create or
    // destroy palettes while we walk the list.
    QList<QPointer<GenPalette>> palettes;
    // A palette created during the walk is not in the copy and gets no signal; it reads the
    // updated table anyway.
    for (GenPalette* palette : qAsConst(shared().livePalettes))
        palettes.append(palette);
    for (const QPointer<GenPalette>& palette : qAsConst(palettes)) {
        // The guarded pointer turns null once its palette is destroyed, so that one is passed
        // over.
        if (palette)
            emit palette->paletteChanged();
    }
}

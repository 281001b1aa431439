#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

const QString kCjkFamily = QStringLiteral("Noto Sans CJK SC");

QString cjkOrApplicationFamily()
{
    // The font database needs a GUI application; before one exists the CJK
    // name is the best guess (fontconfig substitutes it if it is missing).
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kCjkFamily;
    if (QFontDatabase().families().contains(kCjkFamily))
        return kCjkFamily;
    return QGuiApplication::font().family();
}

} // namespace

QString platformNormalFontFamily()
{
    return cjkOrApplicationFamily();
}

// No separate bold family: the pages ask for the weight themselves.
QString platformBoldFontFamily()
{
    return cjkOrApplicationFamily();
}

QString platformFallbackFixedFontFamily()
{
    return QStringLiteral("monospace");
}

/*
 * Answers with constant family names and never asks the font database, so no application object is
 * needed.
 */
#include "platform/Fonts.h"

QString platformNormalFontFamily()
{
    return QStringLiteral("Microsoft YaHei");
}

QString platformBoldFontFamily()
{
    return QStringLiteral("Microsoft YaHei UI Bold");
}

QString platformFallbackFixedFontFamily()
{
    return QStringLiteral("Consolas");
}

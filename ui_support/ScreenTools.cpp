/*
 * Answers the toolbox's cursor and font queries without any state of its own: cursor position and
 * font descent come from the static functions of ScreenToolsController, the two family names
 * straight from the platform helpers that the controller also uses.
 */
#include "ui_support/ScreenTools.h"

#include "platform/Fonts.h"
#include "ui_support/ScreenToolsController.h"

ScreenTools::ScreenTools(GenApplication* app, GenToolHost* toolbox)
    : GenTool(app, toolbox)
{
}

void ScreenTools::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.ScreenTools", "ScreenTools");
}

int ScreenTools::mouseX() const
{
    return ScreenToolsController::cursorX();
}

int ScreenTools::mouseY() const
{
    return ScreenToolsController::cursorY();
}

double ScreenTools::defaultFontDescent(int pointSize) const
{
    return ScreenToolsController::fontDescent(pointSize);
}

QString ScreenTools::normalFontFamily() const
{
    return platformNormalFontFamily();
}

QString ScreenTools::boldFontFamily() const
{
    return platformBoldFontFamily();
}

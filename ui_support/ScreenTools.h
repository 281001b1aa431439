#pragma once

#include "core/GenTool.h"

#include <QString>

// The toolbox's screen queries (toolbox property "screenTool"): the subset of
// ScreenToolsController the pages reach through the toolbox.
class ScreenTools : public GenTool
{
    Q_OBJECT
public:
    ScreenTools(GenApplication* app, GenToolHost* toolbox);

    void setToolbox(GenToolHost* toolbox) override;

    Q_INVOKABLE int mouseX() const;
    Q_INVOKABLE int mouseY() const;
    Q_INVOKABLE double defaultFontDescent(int pointSize) const;
    Q_INVOKABLE QString normalFontFamily() const;
    Q_INVOKABLE QString boldFontFamily() const;
};

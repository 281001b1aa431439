#pragma once

#include "app/GenTool.h"

// Placeholder until this area's own issue lands.
class SystemManager : public GenTool
{
    Q_OBJECT
public:
    using GenTool::GenTool;
    void setToolbox(GenToolbox* toolbox) override
    {
        GenTool::setToolbox(toolbox);
        registerToolType(this, "GenTool.SystemManager", "SystemManager");
    }
};

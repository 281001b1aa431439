/*
 * Sets the QObject parent once; setToolbox() later replaces only the stored pointer.
 */
#include "core/GenTool.h"

#include "core/GenToolHost.h"

GenTool::GenTool(GenApplication* app, GenToolHost* toolbox)
    : QObject(toolbox)
    , m_app(app)
    , m_toolbox(toolbox)
{
}

void GenTool::setToolbox(GenToolHost* toolbox)
{
    m_toolbox = toolbox;
}

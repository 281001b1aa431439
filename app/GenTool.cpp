/*
 * Keeps a tool's application and toolbox pointers; setToolbox() swaps the pointer but leaves the
 * QObject parent as it was.
 */
#include "app/GenTool.h"

#include "app/GenToolbox.h"

GenTool::GenTool(GenApplication* app, GenToolbox* toolbox)
    : QObject(toolbox)
    , m_app(app)
    , m_toolbox(toolbox)
{
}

void GenTool::setToolbox(GenToolbox* toolbox)
{
    m_toolbox = toolbox;
}

#include "app/GenToolbox.h"

#include "app/GenApplication.h"
#include "core/GenSettings.h"
#include "device/HidLink.h"
#include "firmware/SystemManager.h"
#include "ui_support/GenPalette.h"
#include "ui_support/ScreenTools.h"
#include "ui_support/ToolsManager.h"

GenToolbox::GenToolbox(GenApplication* app)
    : GenToolHost(nullptr)
{
    m_genPalette = new GenPalette(app, this);
    m_screenTool = new ScreenTools(app, this);
    m_genSettings = new GenSettings(app, this);
    GenSettings::setApplicationStore(m_genSettings);
    m_toolsManager = new ToolsManager(app, this);
    // The pages are re-titled once the new catalogue is in place.
    if (app)
        connect(app, &GenApplication::languageChanged, m_toolsManager, &ToolsManager::refreshTitles);
    m_hidLink = new HidLink(app, this);
    m_systemManager = new SystemManager(app, this);
}

GenToolbox::~GenToolbox()
{
    // Reverse order of creation: the settings store must still exist while
    // the system manager and the HID link run their destructors.
    delete m_systemManager;
    m_systemManager = nullptr;
    delete m_hidLink;
    m_hidLink = nullptr;
    delete m_toolsManager;
    m_toolsManager = nullptr;
    delete m_genSettings;
    m_genSettings = nullptr;
    delete m_screenTool;
    m_screenTool = nullptr;
    delete m_genPalette;
    m_genPalette = nullptr;
}

void GenToolbox::setChildToolboxes()
{
    m_genPalette->setToolbox(this);
    m_screenTool->setToolbox(this);
    m_hidLink->setToolbox(this);
    m_genSettings->setToolbox(this);
    m_toolsManager->setToolbox(this);
    m_systemManager->setToolbox(this);
}

QString GenToolbox::byteArrayToHexString(const QByteArray& data) const
{
    return QString::fromLatin1(data.toHex(' ').toUpper());
}

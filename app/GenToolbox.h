#pragma once

#include "AmpliqVersion.h"
#include "core/GenToolHost.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class GenApplication;
class GenPalette;
class ScreenTools;
class GenSettings;
class ToolsManager;
class HidLink;
class SystemManager;

// Owner of the six tools (the settings store is held by GenToolHost). Creation order matters: the settings store exists
// before the HID link and the system manager, whose constructors read
// settings; destruction runs in reverse so the store outlives them.
class GenToolbox : public GenToolHost
{
    Q_OBJECT
    Q_PROPERTY(GenPalette* genPalette READ genPalette CONSTANT)
    Q_PROPERTY(ScreenTools* screenTool READ screenTool CONSTANT)
    Q_PROPERTY(GenSettings* genSettings READ genSettings CONSTANT)
    Q_PROPERTY(ToolsManager* toolsManager READ toolsManager CONSTANT)
    Q_PROPERTY(HidLink* hidLink READ hidLink CONSTANT)
    Q_PROPERTY(SystemManager* systemManager READ systemManager CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit GenToolbox(GenApplication* app);
    ~GenToolbox() override;

    // Hands the toolbox to every tool, once all of them exist.
    void setChildToolboxes();

    GenPalette* genPalette() const { return m_genPalette; }
    ScreenTools* screenTool() const { return m_screenTool; }
    ToolsManager* toolsManager() const { return m_toolsManager; }
    HidLink* hidLink() const { return m_hidLink; }
    SystemManager* systemManager() const { return m_systemManager; }
    QString version() const { return QStringLiteral(AMPLIQ_VERSION); }

    Q_INVOKABLE QString byteArrayToHexString(const QByteArray& data) const;

private:
    // Owned; deleted explicitly in reverse creation order.
    GenPalette* m_genPalette = nullptr;
    ScreenTools* m_screenTool = nullptr;
    ToolsManager* m_toolsManager = nullptr;
    HidLink* m_hidLink = nullptr;
    SystemManager* m_systemManager = nullptr;
};

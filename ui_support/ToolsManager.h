#pragma once

#include "core/GenTool.h"

#include <QVariantList>
#include <array>

class QmlComponentInfo;

// The tool pages the main window builds its navigation and page stack from.
// Entries are made on the first read and re-titled on every language change.
class ToolsManager : public GenTool
{
    Q_OBJECT
    Q_PROPERTY(QVariantList settingsPages READ settingsPages NOTIFY settingsPagesChanged)

public:
    ToolsManager(GenApplication* app, GenToolHost* toolbox);
    ~ToolsManager() override;

    void setToolbox(GenToolHost* toolbox) override;

    QVariantList settingsPages();

    static constexpr int pageCount = 7;

signals:
    void settingsPagesChanged();

public slots:
    void refreshTitles();

private:
    std::array<QmlComponentInfo*, pageCount> m_pages {}; // owned, created on first read
    QVariantList m_settingsPages;
};

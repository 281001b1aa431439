/*
 * Turns a fixed table of page definitions into the list of page objects that QML reads. The first
 * read fills the owning array and, beside it, a list of the same pointers; later reads return that
 * list as it stands. A language change writes new titles into the existing objects, so pointers
 * handed out earlier stay valid until the manager is destroyed.
 */
#include "ui_support/ToolsManager.h"

#include "ui_support/QmlComponentInfo.h"

#include <QCoreApplication>

namespace {

// Row order is the order of the pages in the list. A table with fewer rows than pageCount still
// compiles, but leaves null strings at its end.
struct PageDef
{
    const char* title; // source text, context "ToolsManager"
    const char* url;
    const char* icon;
};

// The titles are marked here so lupdate finds them; they are translated when
// an entry is made and on every language change.
const PageDef kPages[ToolsManager::pageCount] = {
    { QT_TRANSLATE_NOOP("ToolsManager", "Pointer Gauge"), "qrc:/qml/toolsUI/PointerGauge.qml", "qrc:/res/Pointer.svg" },
    { QT_TRANSLATE_NOOP("ToolsManager", "Power Analysis"), "qrc:/qml/toolsUI/PoweWaveAnalysis.qml", "qrc:/res/powerImg.svg" },
    // The leading blank is part of the catalogue key.
    { QT_TRANSLATE_NOOP("ToolsManager", " Multimeter Gauge"), "qrc:/qml/toolsUI/MultimeterGauge.qml",
      "qrc:/res/multimeterImg.svg" },
    { QT_TRANSLATE_NOOP("ToolsManager", "Charge Data"), "qrc:/qml/toolsUI/ChargeData.qml", "qrc:/res/chargedata.svg" },
    { QT_TRANSLATE_NOOP("ToolsManager", "User Settings"), "qrc:/qml/toolsUI/UserSettings.qml", "qrc:/res/userSetImg.svg" },
    { QT_TRANSLATE_NOOP("ToolsManager", "System Settings"), "qrc:/qml/toolsUI/SysSettings.qml", "qrc:/res/sysSetImg.svg" },
    { QT_TRANSLATE_NOOP("ToolsManager", "Recordings"), "qrc:/qml/toolsUI/Recordings.qml", "qrc:/res/recordings.svg" },
};

QString translatedTitle(const PageDef& page)
{
    return QCoreApplication::translate("ToolsManager", page.title);
}

} // namespace

ToolsManager::ToolsManager(GenApplication* app, GenToolHost* toolbox)
    : GenTool(app, toolbox)
{
    qRegisterMetaType<QmlComponentInfo*>("QmlComponentInfo*");
}

ToolsManager::~ToolsManager()
{
    // Taken by reference so that the null is written to the array, not to a copy.
    for (QmlComponentInfo*& page : m_pages) {
        delete page;
        page = nullptr;
    }
}

void ToolsManager::setToolbox(GenToolHost* toolbox)
{
    GenTool::setToolbox(toolbox);
    registerToolType(this, "GenTool.ToolsManager", "ToolsManager");
}

QVariantList ToolsManager::settingsPages()
{
    for (int i = 0; i < pageCount; ++i) {
        // A filled slot was also appended to the list, so making it again would leak the old
        // object and list the page twice.
        if (m_pages[i])
            continue;
        m_pages[i] = new QmlComponentInfo(translatedTitle(kPages[i]), QUrl::fromUserInput(QString::fromLatin1(kPages[i].url)),
                                          QUrl::fromUserInput(QString::fromLatin1(kPages[i].icon)));
        // Entries are handed to QML by pointer; the registry keeps them.
        QQmlEngine::setObjectOwnership(m_pages[i], QQmlEngine::CppOwnership);
        m_settingsPages.append(QVariant::fromValue(m_pages[i]));
    }
    return m_settingsPages;
}

void ToolsManager::refreshTitles()
{
    for (int i = 0; i < pageCount; ++i) {
        // Before the first read every slot is null; those pages get the current language when they
        // are made.
        if (m_pages[i])
            m_pages[i]->setTitle(translatedTitle(kPages[i]));
    }
    emit settingsPagesChanged();
}

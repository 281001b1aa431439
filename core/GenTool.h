#pragma once

#include <QObject>
#include <QQmlEngine>

class GenApplication;
class GenToolHost;

// Base of every long-lived native object ("tool") the toolbox owns. The
// toolbox is the QObject parent; once every tool exists the toolbox hands
// itself to each of them through setToolbox(). A tool sees the toolbox only
// as a GenToolHost, and the application object only as a pointer it passes
// on: both live in app/, above every tool.
class GenTool : public QObject
{
    Q_OBJECT
public:
    GenTool(GenApplication* app, GenToolHost* toolbox);

    virtual void setToolbox(GenToolHost* toolbox);

    GenApplication* app() const { return m_app; }
    GenToolHost* toolbox() const { return m_toolbox; }

protected:
    // What every tool's hook does after the base behaviour: native ownership,
    // so the QML engine never deletes it, and an uncreatable type in the
    // module "GenTool.<Class>".
    template <typename T>
    static void registerToolType(T* tool, const char* module, const char* typeName)
    {
        QQmlEngine::setObjectOwnership(tool, QQmlEngine::CppOwnership);
        qmlRegisterUncreatableType<T>(module, 1, 0, typeName, QStringLiteral("Reference only"));
    }

    GenApplication* m_app = nullptr;  // not owned
    GenToolHost* m_toolbox = nullptr; // not owned
};

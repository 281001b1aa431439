#pragma once

#include <QObject>

class GenSettings;

// What a tool may reach of the object that owns it: the QObject parent of
// every tool and the settings store. The toolbox (app/) is the one host the
// program has; it knows every tool, while a tool sees only this, so no tool
// depends on the composition above it.
class GenToolHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    GenSettings* genSettings() const { return m_genSettings; }

protected:
    GenSettings* m_genSettings = nullptr; // owned by the toolbox, which deletes it after the tools that read it
};

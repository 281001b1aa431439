#pragma once

#include "core/GenTool.h"

#include <functional>

// The QML singleton "GenControl": restart, the language question of the
// upgrade window and fixed stacking values. One per QML engine.
class GenControlQmlGlobal : public GenTool
{
    Q_OBJECT
    Q_PROPERTY(double zOrderTopMost READ zOrderTopMost CONSTANT)
    Q_PROPERTY(double zOrderWidgets READ zOrderWidgets CONSTANT)
    Q_PROPERTY(double zOrderMapItems READ zOrderMapItems CONSTANT)
    Q_PROPERTY(double zOrderVehicles READ zOrderVehicles CONSTANT)
    Q_PROPERTY(double zOrderWaypointIndicators READ zOrderWaypointIndicators CONSTANT)
    Q_PROPERTY(double zOrderTrajectoryLines READ zOrderTrajectoryLines CONSTANT)
    Q_PROPERTY(double zOrderWaypointLines READ zOrderWaypointLines CONSTANT)

public:
    // Created by the singleton factory, owned by the QML engine, so it has no
    // toolbox parent.
    GenControlQmlGlobal(GenApplication* app, GenToolHost* toolbox);

    Q_INVOKABLE void restartApp();
    Q_INVOKABLE bool isChineseLanguage();

    double zOrderTopMost() const { return 1000; }
    double zOrderWidgets() const { return 100; }
    double zOrderMapItems() const { return 50; }
    double zOrderVehicles() const { return 49; }
    double zOrderWaypointIndicators() const { return 50; }
    double zOrderTrajectoryLines() const { return 48; }
    double zOrderWaypointLines() const { return 47; }

    // Where restartApp() starts the new instance; the running executable
    // unless a test points it elsewhere.
    void setRestartProgram(const QString& program) { m_restartProgram = program; }

    // What the application object answers for this object; the composition
    // (app/) fills them in when it creates the singleton. Without them the
    // language is Chinese and a restart starts the program at once.
    struct ApplicationHooks
    {
        std::function<bool()> isChineseLanguage;
        std::function<void(const QString& program)> requestRestart;
    };
    void setApplicationHooks(ApplicationHooks hooks) { m_hooks = std::move(hooks); }

private:
    QString m_restartProgram;
    ApplicationHooks m_hooks;
};

#pragma once

#include "firmware/TaskGuard.h"
#include "platform/ScriptTrust.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

struct DriverActionSpec;
struct DriverRunResult;

// Where the FEL driver actions look and what they run through.
struct FelDriverPlaces
{
    QString applicationDir;   // the driver scripts and the legacy tool are looked up here first
    QString elevationProgram; // pkexec on Linux; empty: none installed
    ScriptTrustRule scriptTrust;
    QStringList packagedUdevRules; // the package's rule, when installed: install has nothing to do
};

// The FEL driver actions of the system manager: the elevated install and
// uninstall scripts (on the global thread pool, one at a time) and the
// legacy driver tool. Owns its busy flag and its pool tasks' guard; the
// manager forwards its signals and asks for a presence check after each
// action.
class FelDriverActions : public QObject
{
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    // log: any thread (the pool tasks log through the guard).
    FelDriverActions(Log log, QObject* parent);
    ~FelDriverActions() override;

    // From here on no pool task logs or delivers; a running script is
    // killed. The manager calls it before its log goes.
    void detach();

    void setPlaces(const FelDriverPlaces& places) { m_places = places; }
    const FelDriverPlaces& places() const { return m_places; }
    bool busy() const { return m_busy; }

    void install();
    void uninstall();
    void launchLegacyInstaller() const;

signals:
    void busyChanged();
    void finished(bool ok, const QString& message);
    // An action ran to its end (the devices may have changed).
    void actionEnded();

private:
    void start(const DriverActionSpec& spec);
    void complete(const DriverActionSpec& spec, const DriverRunResult& result);

    Log m_log;
    FelDriverPlaces m_places;
    bool m_busy = false;  // install and uninstall exclude each other
    TaskGuardPtr m_guard; // shared with a running pool task
};

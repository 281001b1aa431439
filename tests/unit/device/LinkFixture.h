#pragma once

#include "device/HidLink.h"
#include "sim/SimScenario.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <thread>

// A HidLink of its own (no application object, no toolbox) over the
// simulated instrument, with throw-away folders, settings held here and
// start-up delays removed. The poll keeps the product's 500 ms so that the
// re-open timing is the real one; only the silence watchdog is shortened.
struct LinkFixture
{
    QTemporaryDir dir;
    bool debug = true;
    bool saveHistory = false;
    LinkEnvironment env;
    TransportTimings timings;
    std::unique_ptr<HidLink> link;

    LinkFixture()
    {
        env.documentsRoot = dir.path() + QStringLiteral("/Ampliq");
        env.flag = [this](const QString& key) {
            if (key == linkkeys::usbDebugEnabled())
                return debug;
            return key == linkkeys::saveMultimeterHistoryToFile() && saveHistory;
        };
        timings.initDelayMs = 0;
        timings.openDelayMs = 0;
        timings.silenceTimeoutMs = 300;
    }

    HidLink* start()
    {
        link = std::make_unique<HidLink>(nullptr, nullptr, env, timings);
        return link.get();
    }

    QString linkLog() const
    {
        QFile f(LinkLog(env).filePathFor(QDateTime::currentDateTime()));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    // Waits, without letting the GUI thread handle anything, until the
    // worker has read `count` packets from the interface: their queued calls
    // are then posted but not yet run.
    static bool waitUntilRead(const QByteArray& path, qint64 count, int timeoutMs = 2000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (ampliqsim::packetsRead(path) < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};

inline ampliqsim::InterfaceSpec simInterface(const QByteArray& path, int number = 0)
{
    ampliqsim::InterfaceSpec spec;
    spec.path = path;
    spec.interfaceNumber = number;
    return spec;
}

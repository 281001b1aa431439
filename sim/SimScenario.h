#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Scenario API of the simulated instrument. The same library implements the
// hidapi C functions the link calls, over the interfaces described here.
//
// Out of the box the library holds one demo instrument (demoPath()), so the
// program linked against it behaves like one with a tester plugged in;
// AMPLIQ_SIM_DEVICES=N in the environment (or --sim-devices N on the demo
// programs' command lines) makes it N testers with distinct serials.
// Tests start with reset() and build exactly the interfaces they need.
//
// Every function is thread-safe. As with hidraw, every handle open on an
// interface reads every packet it sends; packets queued here are sent when
// they are due and a handle is open to read them.
namespace ampliqsim {

struct InterfaceSpec
{
    QByteArray path;
    int interfaceNumber = 0;
    unsigned short vendorId = 0x0483;
    unsigned short productId = 0x5750;
    unsigned short usagePage = 0xFF00;
    unsigned short usage = 0x0001;
    unsigned short releaseNumber = 0x0200;
    QString manufacturer = QStringLiteral("Ampliq Simulation");
    QString product = QStringLiteral("USB Power Tester");
    QString serial;
    QByteArray reportDescriptor;
    bool demo = false;      // produce the demo instrument's packets while open
    int demoPeriodMs = 100; // the demo's measurement cadence
};

// The demo testers: index 0 is demoPath() with serial "APQ-SIM-000417",
// the next ones count up ("sim://ampliq-demo/1", "APQ-SIM-000418", ...).
QByteArray demoPath(int index = 0);
QString demoSerial(int index = 0);
// How many demo testers the library starts with: AMPLIQ_SIM_DEVICES, else 1.
int defaultDemoCount();

// Removes every interface (the demo instrument too) and every pending
// failure; hid_init succeeds again.
void reset();
void addInterface(const InterfaceSpec& spec);
void addDemoInstrument(const QByteArray& path = demoPath());
// Demo testers 0 .. count-1, as demoPath(i) and demoSerial(i) name them.
void addDemoInstruments(int count, int periodMs = 100);

// Pulling the cable: the interface disappears from enumeration and open
// handles fail their next read and write. replug() brings back the same
// interface (with an empty queue).
bool unplug(const QByteArray& path);
bool replug(const QByteArray& path);
// Plugged back into another port: the unplugged interface returns under
// newPath, with its serial and demo state.
bool replug(const QByteArray& path, const QByteArray& newPath);
// Unplug and replug into another port in one step.
bool moveToPort(const QByteArray& path, const QByteArray& newPath);

// Packets the interface will send, in order. A delay holds a packet back
// until that many milliseconds after it was queued.
bool queuePacket(const QByteArray& path, const QByteArray& packet, int delayMs = 0);
// A silent interface sends nothing (queued packets wait).
void setSilent(const QByteArray& path, bool silent);
// The next read or write on the interface fails with this hidapi error text.
void failNextRead(const QByteArray& path, const QString& error);
void failNextWrite(const QByteArray& path, const QString& error);
// True until a read has taken the failure set by failNextRead.
bool readFailurePending(const QByteArray& path);
void failInit(bool fail);

// Everything written to the interface, as passed to hid_write (65 bytes).
QList<QByteArray> writtenReports(const QByteArray& path);
void clearWrittenReports(const QByteArray& path);
int openHandleCount(const QByteArray& path);
int totalOpens(const QByteArray& path);
// Reads that returned a packet, over all handles of the interface.
qint64 packetsRead(const QByteArray& path);
int pendingPackets(const QByteArray& path);

// The demo instrument's own screen switch (a direction-2 control packet):
// only ever made through here, never by the demo on its own.
bool demoRequestScreen(const QByteArray& path, int screen, int function = 255);
// The screen and multimeter function the demo shows, or -1 without a demo.
int demoScreen(const QByteArray& path);
int demoFunction(const QByteArray& path);

// Whether the demo testers are plugged in elapsedMs after the start, for the
// demo's --unplug-after and --replug-after (negative: not given). Plugged
// until unplugAfterMs; without a replug time they stay out; with one they
// come back replugAfterMs later, and the cycle repeats (an unplug time of 0:
// they start unplugged and, plugged in, stay).
bool demoPluggedAt(qint64 elapsedMs, qint64 unplugAfterMs, qint64 replugAfterMs);

// For the demo programs' main(): takes the simulated instrument's options out
// of the arguments and runs entry with the rest:
//   --sim-devices N        N demo testers
//   --unplug-after SECONDS pull every demo tester's cable after that time
//   --replug-after SECONDS plug them back that long after, again and again
//   --scenario NAME        the supply's steps: steps, steady, quick, pd
// Each also as --name=value. A bad value ends with 1 and a message; --help
// adds these options to the program's own help.
int runWithSimOptions(int argc, char** argv, int (*entry)(int, char**));

} // namespace ampliqsim

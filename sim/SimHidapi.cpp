// The hidapi C functions over simulated interfaces, written from the
// documented behaviour in <hidapi/hidapi.h>: hid_read_timeout returns the
// bytes of one report, 0 on time-out and -1 on error; hid_write returns the
// bytes written or -1; hid_error never returns null.
//
// Like hidraw, an interface hands each input report to every handle open on
// it at the time (each handle has its own read position); a report sent
// while no handle is open is lost. Packets queued through the scenario API
// are "sent" when the first reader asks after they are due, so a test may
// queue packets before the link opens the interface.
#include "DemoInstrument.h"
#include "SimScenario.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <hidapi/hidapi.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Declared ahead because Interface keeps pointers to its handles while the handle's definition
// needs Interface. It is the struct behind hidapi's hid_device.
struct hid_device_;

namespace {

using Clock = std::chrono::steady_clock;

// Enough for any bench; a typo of a huge number should not eat the machine.
constexpr int kMaxDemoTesters = 64;

// A monotonic clock, so setting the system time does not disturb delays. Its origin is arbitrary:
// use differences, not absolute values.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// availableAtMs is on the nowMs() clock. The queue is served from its front alone, so a packet
// queued with no delay behind one with 500 ms waits those 500 ms too.
struct Pending
{
    QByteArray bytes;
    qint64 availableAtMs = 0;
};

// A packet moves from queue to sent when a reader finds it due, and leaves sent when each open
// handle has read it; sent[i] has the sequence number sentBase + i. The State and the open handles
// share ownership, so an unplugged interface lives on until its last handle closes. All fields are
// guarded by the state mutex.
struct Interface
{
    ampliqsim::InterfaceSpec spec;
    bool present = true;
    // Keeps packets in the queue and the demo unasked; reports already in sent can still be read.
    bool silent = false;
    std::deque<Pending> queue;   // not yet sent
    std::deque<QByteArray> sent; // sent, not yet read by every open handle
    qint64 sentBase = 0;         // sequence number of sent.front()
    // Not owned: hid_open_path adds a handle and hid_close removes it before deleting it.
    std::vector<hid_device_*> handles;
    std::wstring nextReadError;
    // Kept apart from the text, so that a failure with an empty message still counts. The read
    // that reports it clears it.
    bool failRead = false;
    std::wstring nextWriteError;
    bool failWrite = false;
    QList<QByteArray> written;
    int openHandles = 0;
    int totalOpens = 0;
    // Counts reads, not reports: one report read through two handles adds 2.
    qint64 delivered = 0;
    std::unique_ptr<DemoInstrument> demo;
};

// One mutex and one condition variable serve all interfaces, so a change on one wakes the readers
// of the others too; they check their own interface and go back to sleep.
struct State
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Interface>> interfaces; // enumeration order
    // Kept for their specs, from which replug() builds a new interface.
    std::vector<std::shared_ptr<Interface>> unplugged;
    bool failInit = false;
    // For failures that have no handle to hold the text; hid_error(nullptr) returns it.
    std::wstring globalError;

    // Runs on the first call of state(), so the environment variable behind defaultDemoCount()
    // must be set before that. Nothing called from here may call state(), whose static is still
    // being built.
    State()
    {
        const int count = ampliqsim::defaultDemoCount();
        for (int i = 0; i < count; ++i)
            add(demoSpec(i, 100));
    }

    static ampliqsim::InterfaceSpec demoSpec(int index, int periodMs)
    {
        ampliqsim::InterfaceSpec demo;
        demo.path = ampliqsim::demoPath(index);
        demo.serial = ampliqsim::demoSerial(index);
        demo.demo = true;
        demo.demoPeriodMs = periodMs;
        return demo;
    }

    // Apart from the constructor, callers hold the mutex. Paths are not checked for duplicates;
    // find() returns the first match.
    void add(const ampliqsim::InterfaceSpec& spec)
    {
        auto iface = std::make_shared<Interface>();
        iface->spec = spec;
        if (spec.demo)
            iface->demo = std::make_unique<DemoInstrument>(spec.serial.toLatin1(), spec.demoPeriodMs);
        interfaces.push_back(iface);
    }

    // Sees plugged-in interfaces alone. For an unplugged path the scenario calls therefore act as
    // for an unknown one, even while old handles are open.
    std::shared_ptr<Interface> find(const QByteArray& path) const
    {
        for (const auto& i : interfaces)
            if (i->spec.path == path)
                return i;
        return nullptr;
    }
};

State& state()
{
    static State s;
    return s;
}

// One value of the interface at path, read under the state lock; fallback
// when there is no such interface.
template <typename T, typename Read>
T query(const QByteArray& path, T fallback, Read read)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto iface = s.find(path);
    // The result is returned by value, so a list is copied before the lock is released.
    return iface ? read(*iface) : fallback;
}

// Allocated with calloc because hid_free_enumeration() uses free(). The extra zeroed element is
// the terminator; null when there is no memory.
wchar_t* wideCopy(const QString& text)
{
    const std::wstring w = text.toStdWString();
    auto* out = static_cast<wchar_t*>(std::calloc(w.size() + 1, sizeof(wchar_t)));
    if (out)
        std::wmemcpy(out, w.c_str(), w.size());
    return out;
}

} // namespace

// Owns a share of its interface, so after the cable is pulled reads and writes still find it and
// report the disconnect.
struct hid_device_
{
    std::shared_ptr<Interface> iface;
    bool nonblocking = false;
    std::wstring error; // guarded by the state mutex
    qint64 next = 0;    // sequence number of the next report this handle reads
};

namespace {

// Reports every open handle has read are dropped. State lock held.
void trimSent(Interface& iface)
{
    // Starts one past the newest report, so with no handle open everything goes. With sentBase 10,
    // three reports sent and handles at 11 and 13, the oldest needed is 11: one report is dropped
    // and sentBase becomes 11.
    qint64 oldest = iface.sentBase + static_cast<qint64>(iface.sent.size());
    for (const hid_device_* h : iface.handles)
        oldest = std::min(oldest, h->next);
    while (iface.sentBase < oldest && !iface.sent.empty()) {
        iface.sent.pop_front();
        ++iface.sentBase;
    }
}

} // namespace

// ---- scenario API ---------------------------------------------------------

namespace ampliqsim {

QByteArray demoPath(int index)
{
    return QByteArrayLiteral("sim://ampliq-demo/") + QByteArray::number(index);
}

// Index 0 gives APQ-SIM-000417, the default id of DemoInstrument, and index 5 gives
// APQ-SIM-000422.
QString demoSerial(int index)
{
    return QStringLiteral("APQ-SIM-%1").arg(417 + index, 6, 10, QLatin1Char('0'));
}

// Unset or not a number gives 1; a number is brought into range, so -3 gives 0 and 500 gives 64.
int defaultDemoCount()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("AMPLIQ_SIM_DEVICES", &ok);
    return ok ? qBound(0, n, kMaxDemoTesters) : 1;
}

// Leaves no interface at all, not the default testers, which come from the State constructor. The
// chosen supply stays as it is.
void reset()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto& i : s.interfaces)
        i->present = false; // handles still open see a pulled cable
    s.interfaces.clear();
    s.unplugged.clear();
    s.failInit = false;
    s.globalError.clear();
    s.changed.notify_all();
}

// Wakes nobody: readers wait on interfaces they have opened, and a new one has no handles.
void addInterface(const InterfaceSpec& spec)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.add(spec);
}

void addDemoInstrument(const QByteArray& path)
{
    InterfaceSpec spec;
    spec.path = path;
    spec.serial = demoSerial(0);
    spec.demo = true;
    addInterface(spec);
}

// Adds to what is there, with paths counted from index 0, so call reset() first when the default
// testers should not stay beside these.
void addDemoInstruments(int count, int periodMs)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (int i = 0; i < count; ++i)
        s.add(State::demoSpec(i, periodMs));
}

bool unplug(const QByteArray& path)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto iface = s.find(path);
    if (!iface)
        return false;
    // Marked before the wake-up below, so a reader blocked in hid_read_timeout returns -1 at once
    // instead of waiting for its time-out.
    iface->present = false;
    s.interfaces.erase(std::find(s.interfaces.begin(), s.interfaces.end(), iface));
    s.unplugged.push_back(iface);
    s.changed.notify_all();
    return true;
}

bool replug(const QByteArray& path)
{
    return replug(path, path);
}

// Builds a new interface from the old spec: counters, queue, written reports and the demo's clock
// start afresh. Handles opened before the unplug stay on the old one and keep failing until they
// are closed and the path is opened again.
bool replug(const QByteArray& path, const QByteArray& newPath)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (path != newPath && s.find(newPath))
        return false; // that port is taken
    for (auto it = s.unplugged.begin(); it != s.unplugged.end(); ++it) {
        if ((*it)->spec.path == path) {
            // A copy, because the erase below may destroy the interface that holds the original.
            InterfaceSpec spec = (*it)->spec;
            spec.path = newPath;
            s.unplugged.erase(it);
            s.add(spec);
            s.changed.notify_all();
            return true;
        }
    }
    return false;
}

// Takes the lock twice, so others can see the moment in between with neither path present. When
// newPath is taken the result is false and the interface stays unplugged.
bool moveToPort(const QByteArray& path, const QByteArray& newPath)
{
    return unplug(path) && replug(path, newPath);
}

// With 10 s and 5 s the cycle lasts 15 s: at 12 s, 12 is not below 10, so unplugged; at 16 s the
// remainder is 1, so plugged in again. A negative unplug time means never pulled.
bool demoPluggedAt(qint64 elapsedMs, qint64 unplugAfterMs, qint64 replugAfterMs)
{
    if (unplugAfterMs < 0 || elapsedMs < unplugAfterMs)
        return true;
    // No replug time: once pulled, it stays out.
    if (replugAfterMs < 0)
        return false;
    // Unplugged from the start: plugged in once, and kept.
    if (unplugAfterMs == 0)
        return elapsedMs >= replugAfterMs;
    // The case above keeps a zero unplug time away from here, where the test would be false for
    // good and two zeros would divide by zero.
    return elapsedMs % (unplugAfterMs + replugAfterMs) < unplugAfterMs;
}

namespace {

// Printed after the entry's own help. The limit and the step times are repeated from
// kMaxDemoTesters and DemoInstrument::supplyVoltage(), so change them together.
const char kSimHelp[] = "\nSimulated instrument (the demo only):\n"
                        "  --sim-devices <N>            N simulated testers (0 to 64, default 1).\n"
                        "  --unplug-after <SECONDS>     Pull the testers' cable that many seconds\n"
                        "                               after the start: every page shows its\n"
                        "                               no-instrument state.\n"
                        "  --replug-after <SECONDS>     Plug them back that many seconds after\n"
                        "                               they were pulled, and repeat the cycle:\n"
                        "                               the pages' reconnect state.\n"
                        "  --scenario <NAME>            The supply's voltage steps: steps (5, 9,\n"
                        "                               12 V, 20 s each; the default), steady\n"
                        "                               (5 V), quick (5, 9, 12 V, 5 s each), pd\n"
                        "                               (5, 9, 12, 15, 20 V, 10 s each).\n";

// Pulls and plugs the demo testers' cables on the schedule, from its own
// thread, until stopped.
class PlugSchedule
{
public:
    PlugSchedule(int count, qint64 unplugAfterMs, qint64 replugAfterMs)
        : m_thread([=] { run(count, unplugAfterMs, replugAfterMs); })
    {
    }
    // The flag is set under the mutex, so the thread cannot check it and then miss the wake-up.
    // The join makes sure run() has stopped using the members before they go.
    ~PlugSchedule()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void run(int count, qint64 unplugAfterMs, qint64 replugAfterMs)
    {
        const qint64 start = nowMs();
        // The testers start plugged in, so a schedule with an unplug time of 0 pulls them in the
        // first round.
        bool plugged = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            const bool wanted = demoPluggedAt(nowMs() - start, unplugAfterMs, replugAfterMs);
            if (wanted != plugged) {
                plugged = wanted;
                // Results are ignored: a tester that something else has already pulled or plugged
                // is passed over. m_mutex is held while these calls take the state mutex; keep
                // that order, as taking them the other way round elsewhere could deadlock.
                for (int i = 0; i < count; ++i) {
                    if (wanted)
                        replug(demoPath(i));
                    else
                        unplug(demoPath(i));
                }
                std::fprintf(stderr, "ampliq-demo: simulated testers %s\n", wanted ? "plugged in" : "unplugged");
            }
            // Releases m_mutex while waiting, which lets the destructor in. The schedule is
            // checked about every 50 ms, so a change comes up to that much late and a shorter
            // phase can be missed.
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    // Must stay the last member: members are built in the order of declaration, and the thread
    // uses the three above as soon as it starts.
    std::thread m_thread;
};

int optionError(const char* argv0, const QByteArray& message)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name.
    const QByteArray program = QByteArray(argv0).mid(QByteArray(argv0).lastIndexOf('/') + 1);
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program.constData(), message.constData(),
                 program.constData());
    return 1;
}

// Seconds as milliseconds: a number of 0 or more, fractions allowed; -1 when
// it is not one.
qint64 secondsValue(const QByteArray& text)
{
    bool ok = false;
    const double s = text.toDouble(&ok);
    // Rounds to the nearest millisecond: 2.5 gives 2500 and 0.0004 gives 0. The upper limit keeps
    // the product, at most 1e12, well inside qint64.
    return (ok && std::isfinite(s) && s >= 0 && s <= 1e9) ? static_cast<qint64>(s * 1000.0 + 0.5) : -1;
}

} // namespace

// Takes its own options out of the arguments, sets up the testers and passes the rest to entry,
// whose result it returns. A bad value ends with 1 before entry is called.
int runWithSimOptions(int argc, char** argv, int (*entry)(int, char**))
{
    std::vector<char*> rest;
    // -1 means not given, for the two times as well; 0 is a valid value for all three.
    int count = -1;
    qint64 unplugAfterMs = -1;
    qint64 replugAfterMs = -1;
    bool help = false;
    static const char* const names[] = { "--sim-devices", "--unplug-after", "--replug-after", "--scenario" };
    for (int i = 0; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        QByteArray name;
        QByteArray value;
        bool hasValue = false;
        for (const char* n : names) {
            const QByteArray option(n);
            if (arg == option) {
                name = option;
                // The next argument is taken as the value whatever it looks like, so
                // "--sim-devices --help" is an error about the number, not a call for help.
                hasValue = i + 1 < argc;
                if (hasValue)
                    value = argv[++i];
            } else if (arg.startsWith(option + '=')) {
                name = option;
                hasValue = true;
                value = arg.mid(option.size() + 1);
            }
        }
        if (name.isEmpty()) {
            // The option also stays in rest, so that entry prints its own help. The program name
            // at index 0 is not an option.
            if (i > 0 && (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "-?"))
                help = true;
            rest.push_back(argv[i]);
            continue;
        }
        if (name == "--sim-devices") {
            bool ok = false;
            count = value.toInt(&ok);
            if (!hasValue || !ok || count < 0 || count > kMaxDemoTesters)
                return optionError(argv[0], "--sim-devices needs a number of simulated testers from 0 to "
                                                + QByteArray::number(kMaxDemoTesters) + ".");
        } else if (name == "--scenario") {
            DemoInstrument::Supply supply;
            if (!hasValue || !DemoInstrument::supplyFromName(value, &supply))
                return optionError(argv[0], "--scenario needs one of: steps, steady, quick, pd.");
            DemoInstrument::setSupply(supply);
        } else {
            const qint64 ms = hasValue ? secondsValue(value) : -1;
            if (ms < 0)
                return optionError(argv[0], name + " needs a number of seconds (0 or more).");
            (name == "--unplug-after" ? unplugAfterMs : replugAfterMs) = ms;
        }
    }
    // Checked after the loop, so the two options may come in either order.
    if (replugAfterMs >= 0 && unplugAfterMs < 0)
        return optionError(argv[0], "--replug-after needs --unplug-after.");
    // Replaces the testers that state() set up by default; 0 leaves none. Without the option the
    // defaults stay.
    if (count >= 0) {
        reset();
        addDemoInstruments(count);
    }
    // argv ends with a null pointer that argc does not count, hence the - 1 in the calls below.
    rest.push_back(nullptr);
    // Help starts no schedule, and the text about the simulation follows only when entry
    // succeeded.
    if (help) {
        const int code = entry(static_cast<int>(rest.size()) - 1, rest.data());
        if (code == 0) {
            std::fputs(kSimHelp, stdout);
            std::fflush(stdout);
        }
        return code;
    }
    // Lives until entry has returned: the result is computed first, then the destructor stops and
    // joins the thread.
    std::unique_ptr<PlugSchedule> schedule;
    if (unplugAfterMs >= 0)
        schedule = std::make_unique<PlugSchedule>(count >= 0 ? count : defaultDemoCount(), unplugAfterMs, replugAfterMs);
    return entry(static_cast<int>(rest.size()) - 1, rest.data());
}

bool queuePacket(const QByteArray& path, const QByteArray& packet, int delayMs)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto iface = s.find(path);
    if (!iface)
        return false;
    // A negative delay counts as none. The wake-up that follows lets a sleeping reader work out
    // anew how long to sleep.
    iface->queue.push_back({ packet, nowMs() + qMax(0, delayMs) });
    s.changed.notify_all();
    return true;
}

// When the silence ends, queued packets that came due meanwhile go out at once, while the demo
// gives its latest values rather than what it missed.
void setSilent(const QByteArray& path, bool silent)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const auto iface = s.find(path))
        iface->silent = silent;
    s.changed.notify_all();
}

// Turns false when a read has reported the failure, so a caller can tell that it was noticed.
bool readFailurePending(const QByteArray& path)
{
    return query(path, false, [](const Interface& i) { return i.failRead; });
}

// Strikes once, for whichever handle reads first, and ahead of reports that are waiting. The
// wake-up makes a reader that is already blocked fail at once.
void failNextRead(const QByteArray& path, const QString& error)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const auto iface = s.find(path)) {
        iface->failRead = true;
        iface->nextReadError = error.toStdWString();
    }
    s.changed.notify_all();
}

// No wake-up here, since hid_write does not wait on the condition variable.
void failNextWrite(const QByteArray& path, const QString& error)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const auto iface = s.find(path)) {
        iface->failWrite = true;
        iface->nextWriteError = error.toStdWString();
    }
}

// Unlike the one-time read and write failures, this holds until it is switched off or reset()
// runs.
void failInit(bool fail)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.failInit = fail;
}

QList<QByteArray> writtenReports(const QByteArray& path)
{
    return query(path, QList<QByteArray>(), [](const Interface& i) { return i.written; });
}

void clearWrittenReports(const QByteArray& path)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (const auto iface = s.find(path))
        iface->written.clear();
}

int openHandleCount(const QByteArray& path)
{
    return query(path, 0, [](const Interface& i) { return i.openHandles; });
}

// Closing a handle does not lower it, but a replugged interface starts again from 0.
int totalOpens(const QByteArray& path)
{
    return query(path, 0, [](const Interface& i) { return i.totalOpens; });
}

qint64 packetsRead(const QByteArray& path)
{
    return query(path, qint64(0), [](const Interface& i) { return i.delivered; });
}

// Counts what has not been sent. A packet that is due still counts until some reader asks, since
// sending happens inside hid_read_timeout.
int pendingPackets(const QByteArray& path)
{
    return query(path, 0, [](const Interface& i) { return static_cast<int>(i.queue.size()); });
}

// Acts like a screen change made at the instrument: the demo switches first, then a packet tells
// the host. That packet goes behind any already queued.
bool demoRequestScreen(const QByteArray& path, int screen, int function)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto iface = s.find(path);
    if (!iface || !iface->demo)
        return false;
    iface->demo->setScreen(screen, function);
    QByteArray p(64, '\0');
    p[1] = 0x10;
    p[2] = 0x40;
    // The host's own screen packets carry 1 here, the value DemoInstrument::received() tests for.
    p[3] = 2;
    p[4] = static_cast<char>(screen);
    p[5] = static_cast<char>(function);
    p[6] = static_cast<char>(255);
    p[7] = static_cast<char>(255);
    iface->queue.push_back({ p, nowMs() });
    s.changed.notify_all();
    return true;
}

// -1 both for an unknown path and for an interface without a demo.
int demoScreen(const QByteArray& path)
{
    return query(path, -1, [](const Interface& i) { return i.demo ? i.demo->screen() : -1; });
}

int demoFunction(const QByteArray& path)
{
    return query(path, -1, [](const Interface& i) { return i.demo ? i.demo->function() : -1; });
}

} // namespace ampliqsim

// ---- hidapi ---------------------------------------------------------------

extern "C" {

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.failInit) {
        s.globalError = L"hid_init: simulated failure";
        return -1;
    }
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT* HID_API_CALL hid_enumerate(unsigned short vendor_id, unsigned short product_id)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    hid_device_info* head = nullptr;
    // Points at the link to fill next, so entries are appended in enumeration order and the first
    // needs no case of its own.
    hid_device_info** tail = &head;
    for (const auto& iface : s.interfaces) {
        const ampliqsim::InterfaceSpec& spec = iface->spec;
        // An id of 0 matches any device, as in hidapi: (0, 0) lists everything.
        if ((vendor_id && vendor_id != spec.vendorId) || (product_id && product_id != spec.productId))
            continue;
        // Zeroed, so the last entry's next and the fields not set below are null or 0.
        auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
        // Out of memory: the entries built so far are still returned as a complete list.
        if (!info)
            break;
        // Path and strings are separate malloc-type blocks, because hid_free_enumeration() frees
        // them one by one. An empty path or serial in the spec becomes null.
        info->path = spec.path.isEmpty() ? nullptr : strdup(spec.path.constData());
        info->vendor_id = spec.vendorId;
        info->product_id = spec.productId;
        info->serial_number = spec.serial.isEmpty() ? nullptr : wideCopy(spec.serial);
        info->release_number = spec.releaseNumber;
        info->manufacturer_string = wideCopy(spec.manufacturer);
        info->product_string = wideCopy(spec.product);
        info->usage_page = spec.usagePage;
        info->usage = spec.usage;
        info->interface_number = spec.interfaceNumber;
        info->bus_type = HID_API_BUS_USB;
        *tail = info;
        tail = &info->next;
    }
    return head;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info* devs)
{
    while (devs) {
        // Read before the entry that holds it is freed.
        hid_device_info* next = devs->next;
        std::free(devs->path);
        std::free(devs->serial_number);
        std::free(devs->manufacturer_string);
        std::free(devs->product_string);
        std::free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device* HID_API_CALL hid_open_path(const char* path)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto iface = path ? s.find(QByteArray(path)) : nullptr;
    if (!iface) {
        s.globalError = L"hid_open_path: no such device";
        return nullptr;
    }
    auto* dev = new hid_device_;
    dev->iface = iface;
    // A new handle reads only what is sent from now on.
    dev->next = iface->sentBase + static_cast<qint64>(iface->sent.size());
    iface->handles.push_back(dev);
    // The instrument sees one USB connection however many handles are open.
    if (iface->demo && iface->openHandles == 0)
        iface->demo->opened(nowMs());
    // Counted after the test above, so the demo's timetable restarts when the first handle opens
    // and not with a second one beside it.
    ++iface->openHandles;
    ++iface->totalOpens;
    return dev;
}

// Opens the first interface whose two ids match. Unlike in hid_enumerate, 0 is no wildcard, and
// the serial number is not compared.
HID_API_EXPORT hid_device* HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id, const wchar_t*)
{
    QByteArray path;
    {
        // The block ends the lock before hid_open_path() takes the same mutex, which is not
        // recursive.
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& i : s.interfaces) {
            if (i->spec.vendorId == vendor_id && i->spec.productId == product_id) {
                path = i->spec.path;
                break;
            }
        }
    }
    return path.isEmpty() ? nullptr : hid_open_path(path.constData());
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device* dev, int nonblock)
{
    if (!dev)
        return -1;
    std::lock_guard<std::mutex> lock(state().mutex);
    // From the next read on this turns any time-out into 0, including one passed to
    // hid_read_timeout explicitly.
    dev->nonblocking = nonblock != 0;
    return 0;
}

// Each round checks for a pulled cable, then for a requested failure, sends what is due, hands
// over the next report, and finally times out or sleeps. Any wake-up starts the round again, so a
// changed state is noticed in that order.
int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device* dev, unsigned char* data, size_t length, int milliseconds)
{
    if (!dev || !data)
        return -1;
    State& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Stays valid while the wait below releases the lock, because the handle holds a share of the
    // interface. The handle itself must not be closed during a read.
    Interface& iface = *dev->iface;
    const int timeout = dev->nonblocking ? 0 : milliseconds;
    // -1 stands for no deadline, for a negative time-out.
    const qint64 deadline = timeout < 0 ? -1 : nowMs() + timeout;

    for (;;) {
        const qint64 now = nowMs();
        if (!iface.present) {
            dev->error = L"hid_read_timeout: unexpected poll error (device disconnected)";
            return -1;
        }
        if (iface.failRead) {
            iface.failRead = false;
            dev->error = iface.nextReadError;
            return -1;
        }
        // The earliest time at which something can change without a notification; -1 when there is
        // none. With a deadline at 5000, a queued packet at 1200 and the demo due at 1100 it ends
        // as 1100.
        qint64 wake = deadline;
        if (!iface.silent) {
            if (iface.demo) {
                for (const QByteArray& p : iface.demo->due(now))
                    iface.queue.push_back({ p, now });
            }
            // Send what is due: from now on every open handle will read it.
            while (!iface.queue.empty() && iface.queue.front().availableAtMs <= now) {
                iface.sent.push_back(iface.queue.front().bytes);
                iface.queue.pop_front();
            }
            // Looking at the front is enough, since nothing behind it can be sent earlier.
            if (!iface.queue.empty()) {
                const qint64 at = iface.queue.front().availableAtMs;
                wake = wake < 0 ? at : qMin(wake, at);
            }
            if (iface.demo) {
                const qint64 at = iface.demo->nextDueMs();
                wake = wake < 0 ? at : qMin(wake, at);
            }
        }
        if (dev->next < iface.sentBase + static_cast<qint64>(iface.sent.size())) {
            // A copy, not a reference: trimSent() may remove this very report when this handle was
            // the last to need it.
            const QByteArray bytes = iface.sent[static_cast<std::size_t>(dev->next - iface.sentBase)];
            ++dev->next;
            trimSent(iface);
            // A report longer than the buffer is cut, and its remainder is not given by the next
            // read.
            const size_t n = qMin(length, static_cast<size_t>(bytes.size()));
            std::memcpy(data, bytes.constData(), n);
            ++iface.delivered;
            dev->error.clear();
            if (!iface.sent.empty())
                s.changed.notify_all(); // another handle may be waiting for it
            return static_cast<int>(n);
        }
        // Tested after the delivery, so a time-out of 0 still fetches a report that is ready.
        if (deadline >= 0 && now >= deadline)
            return 0;
        // Both waits release the mutex, so other threads can queue, write or unplug. The timed one
        // lasts at least 1 ms, which keeps a due time already past from turning the loop into a
        // busy spin.
        if (wake < 0)
            s.changed.wait(lock);
        else
            s.changed.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(1, wake - now)));
    }
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device* dev, unsigned char* data, size_t length)
{
    // Waits without limit, unless the handle is set to nonblocking, which turns the -1 into 0.
    return hid_read_timeout(dev, data, length, -1);
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device* dev, const unsigned char* data, size_t length)
{
    if (!dev || !data)
        return -1;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    Interface& iface = *dev->iface;
    if (!iface.present) {
        dev->error = L"hid_write: device disconnected";
        return -1;
    }
    // A failed write is neither recorded in written nor passed to the demo, and the failure is
    // used up by it.
    if (iface.failWrite) {
        iface.failWrite = false;
        dev->error = iface.nextWriteError;
        return -1;
    }
    // Copies the caller's buffer, report number included; DemoInstrument::received() strips that
    // byte itself.
    const QByteArray report(reinterpret_cast<const char*>(data), static_cast<int>(length));
    iface.written.append(report);
    if (iface.demo)
        iface.demo->received(report);
    s.changed.notify_all(); // the demo may have something new to say
    return static_cast<int>(length);
}

int HID_API_EXPORT HID_API_CALL hid_get_report_descriptor(hid_device* dev, unsigned char* buf, size_t buf_size)
{
    if (!dev || !buf)
        return -1;
    std::lock_guard<std::mutex> lock(state().mutex);
    const QByteArray& d = dev->iface->spec.reportDescriptor;
    // An interface without a descriptor answers -1; one longer than the buffer is cut to buf_size.
    if (d.isEmpty())
        return -1;
    const size_t n = qMin(buf_size, static_cast<size_t>(d.size()));
    std::memcpy(buf, d.constData(), n);
    return static_cast<int>(n);
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device* dev)
{
    if (!dev)
        return;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        Interface& iface = *dev->iface;
        --iface.openHandles;
        // The handle is in the list, since hid_open_path added it and this is the one place that
        // removes it; closing it twice would break that.
        iface.handles.erase(std::find(iface.handles.begin(), iface.handles.end(), dev));
        // This handle may have been the slowest reader, so reports kept for it can go now; after
        // the last close none are left.
        trimSent(iface);
    }
    // May also destroy the interface, when it was unplugged and this was its last handle.
    delete dev;
}

HID_API_EXPORT const wchar_t* HID_API_CALL hid_error(hid_device* dev)
{
    // The string lives in the handle (or the library) until the next call
    // that fails, as hidapi documents.
    static const wchar_t* const success = L"Success";
    std::lock_guard<std::mutex> lock(state().mutex);
    // No handle selects the library-wide text, set by a failed hid_init or hid_open_path.
    const std::wstring& e = dev ? dev->error : state().globalError;
    return e.empty() ? success : e.c_str();
}

} // extern "C"

// The sigrok export and the report of a long recording, run as the logger
// program, beside `wc -l` reading the same file: wall time and peak resident memory of
// each child, measured with wait4(2). The session file is generated here
// (rows 100 ms apart, the instrument's rate, values with all their
// digits) into a temporary folder, or an existing file is used.
//
//   ampliq_bench_export [target MB=1000] [rate Hz=10] [existing session file]
//
// AMPLIQ_BENCH_KEEP=1 keeps the generated file (its path is printed).
#include "recording/RowFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run
{
    int exitCode = -1;
    double seconds = 0.0;
    long maxRssKiB = 0;
};

// fork and exec, not posix_spawn: a vfork-style child shares our address
// space until exec, and its peak RSS would then start from ours.
Run runChild(const std::vector<QByteArray>& args, const char* stdoutPath)
{
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    Run run;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int fd = ::open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKiB = usage.ru_maxrss;
    return run;
}

long ownRssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Rows 100 ms apart until the file holds targetBytes. QDateTime for every
// row would make the generation, not the export, the long part.
qint64 generate(const QString& path, qint64 targetBytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    QByteArray out = rowformat::csvHeader();
    const qint64 wall0 = 1797618563000;
    qint64 rows = 0;
    qint64 written = 0;
    QByteArray secondText;
    qint64 second = -1;
    quint64 noise = 88172645463325252ULL;
    for (qint64 k = 0; written + out.size() < targetBytes; ++k) {
        SessionRow r;
        r.elapsedMs = k * 100 + (k % 7); // a little jitter, as the link has
        r.wallMs = wall0 + r.elapsedMs;
        // Slow drift plus noise in the last digits, as a real charge
        // has: compresses about as badly as the instrument's own data.
        for (int c = 0; c < 14; ++c) {
            noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
            const float jitter = static_cast<float>((noise >> 40) % 2001) * 1e-5f;
            r.values[static_cast<std::size_t>(c)]
                = 0.5f + 0.731f * c + 0.25f * std::sin(static_cast<float>(k) * 1e-4f + c) + jitter;
        }
        r.values[4] = static_cast<float>(k / 10);
        if (k % 50000 == 49999)
            r.event = SessionRow::Disconnected;
        // The row as appendCsv writes it, with the time text made once a
        // second and its milliseconds patched in.
        const qint64 sec = r.wallMs / 1000;
        if (sec != second) {
            second = sec;
            secondText = rowformat::wallTimeText(sec * 1000).toLatin1();
        }
        QByteArray t = secondText;
        const int ms = static_cast<int>(r.wallMs % 1000);
        t[20] = char('0' + ms / 100);
        t[21] = char('0' + ms / 10 % 10);
        t[22] = char('0' + ms % 10);
        QByteArray line = QByteArray::number(r.elapsedMs) + ',' + t;
        for (const float v : r.values) {
            line += ',';
            if (r.hasValues())
                rowformat::appendFloat(line, v);
        }
        line += ',' + rowformat::eventText(r.event).toLatin1() + "\r\n";
        out += line;
        ++rows;
        if (out.size() > (8 << 20)) {
            written += f.write(out);
            out.clear();
        }
    }
    written += f.write(out);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 targetMb = args.size() > 1 ? args[1].toLongLong() : 1000;
    const int rate = args.size() > 2 ? args[2].toInt() : 10;
    QTemporaryDir dir;
    const bool keep = qEnvironmentVariableIsSet("AMPLIQ_BENCH_KEEP");
    dir.setAutoRemove(!keep);
    QString session = args.size() > 3 ? args[3] : dir.filePath(QStringLiteral("session.csv"));
    if (args.size() <= 3) {
        std::printf("generating %lld MB of rows...\n", static_cast<long long>(targetMb));
        std::fflush(stdout);
        if (generate(session, targetMb * 1000 * 1000) < 0) {
            std::fprintf(stderr, "bench: cannot write %s\n", qPrintable(session));
            return 1;
        }
    }
    const QByteArray file = QFile::encodeName(session);
    const QByteArray sr = QFile::encodeName(dir.filePath(QStringLiteral("out.sr")));
    const QByteArray wcOut = QFile::encodeName(dir.filePath(QStringLiteral("wc.txt")));
    const QByteArray nul = "/dev/null";

    // Both read from the page cache: one untimed pass of wc first.
    runChild({ "/usr/bin/wc", "-l", file }, nul.constData());
    const Run wc = runChild({ "/usr/bin/wc", "-l", file }, wcOut.constData());
    const Run ex = runChild({ AMPLIQ_LOGGER_PATH, "--export-sr", sr, "--rate", QByteArray::number(rate), file }, nul.constData());
    const QByteArray pdf = QFile::encodeName(dir.filePath(QStringLiteral("report.pdf")));
    const Run rep = runChild({ AMPLIQ_LOGGER_PATH, "--report", pdf, file }, nul.constData());
    QFile lines(dir.filePath(QStringLiteral("wc.txt")));
    lines.open(QIODevice::ReadOnly);
    const QByteArray counted = lines.readAll().trimmed();

    const double mb = static_cast<double>(QFileInfo(session).size()) / 1e6;
    std::printf("ampliq_bench_export: %s, %.1f MB, %s lines, export at %d Hz\n", file.constData(), mb,
                counted.split(' ').value(0).constData(), rate);
    std::printf("                      wall (s)   peak RSS (MB)   MB/s   exit\n");
    std::printf("  wc -l               %8.3f   %13.1f   %6.0f   %d\n", wc.seconds, wc.maxRssKiB / 1024.0, mb / wc.seconds,
                wc.exitCode);
    std::printf("  ampliq-logger -sr   %8.3f   %13.1f   %6.0f   %d\n", ex.seconds, ex.maxRssKiB / 1024.0, mb / ex.seconds,
                ex.exitCode);
    std::printf("  ampliq-logger -rep  %8.3f   %13.1f   %6.0f   %d\n", rep.seconds, rep.maxRssKiB / 1024.0, mb / rep.seconds,
                rep.exitCode);
    std::printf("  export / wc -l      %8.1fx\n", ex.seconds / wc.seconds);
    std::printf("  report / wc -l      %8.1fx\n", rep.seconds / wc.seconds);
    std::printf("  (a forked child starts from this bench's own RSS, %.1f MB, until it execs)\n", ownRssKiB() / 1024.0);
    std::printf("  archive             %.1f MB\n", static_cast<double>(QFileInfo(QFile::decodeName(sr)).size()) / 1e6);
    std::printf("  report              %.1f kB PDF, %.1f kB PNG\n",
                static_cast<double>(QFileInfo(QFile::decodeName(pdf)).size()) / 1e3,
                static_cast<double>(QFileInfo(dir.filePath(QStringLiteral("report.png"))).size()) / 1e3);
    return ex.exitCode == 0 && rep.exitCode == 0 ? 0 : 2;
}

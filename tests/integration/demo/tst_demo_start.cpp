// Starts the real ampliq-demo executable (the program linked against the
// simulated instrument) with a fresh home folder and USB debugging switched
// on in its settings file, and reads what the program itself writes to its
// link log: how the instrument was opened and the measurement packets it
// received afterwards.
#include <QtEndian>
#include <QtTest>
#include <cstring>

namespace {

struct LoggedPacket
{
    QDateTime at;
    QByteArray bytes;
};

struct LinkLog
{
    QDateTime openedAt;
    int attemptsBeforeOpen = 0; // "tryOpenDevice started." lines up to the first open
    QList<LoggedPacket> packets;
};

LinkLog readLinkLog(const QString& log)
{
    LinkLog result;
    QList<LoggedPacket>& packets = result.packets;
    static const QRegularExpression line(QStringLiteral("^\\[([^\\]]+)\\] (.*)$"));
    for (const QString& l : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QDateTime at = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        const QString text = m.captured(2);
        if (text.startsWith(QLatin1String("tryOpenDevice started.")) && !result.openedAt.isValid())
            ++result.attemptsBeforeOpen;
        if (text.startsWith(QLatin1String("HID opened successfully.")) && !result.openedAt.isValid())
            result.openedAt = at;
        if (text.startsWith(QLatin1String("HID RX: len=64 00 01 40 ")))
            packets.append({ at, QByteArray::fromHex(text.mid(QStringLiteral("HID RX: len=64 ").size()).toLatin1()) });
    }
    return result;
}

float floatAt(const QByteArray& p, int offset)
{
    const quint32 bits = qFromLittleEndian<quint32>(p.constData() + offset);
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace

class TestDemoStart : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheFirstAttemptAndValuesChange();
};

void TestDemoStart::opensOnTheFirstAttemptAndValuesChange()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a display (the test command runs under xvfb-run)");

    QTemporaryDir home;
    const QString docs = home.path() + QStringLiteral("/Documents/Ampliq");
    QVERIFY(QDir().mkpath(docs));
    QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/runtime")));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(docs + QStringLiteral("/Ampliq.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[sysSettings]\nusbDebugEnabled=true\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    QProcess demo;
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    demo.setStandardOutputFile(QProcess::nullDevice());

    const QDateTime launched = QDateTime::currentDateTime();
    demo.start(QStringLiteral(AMPLIQ_DEMO_PATH), QStringList());
    QVERIFY2(demo.waitForStarted(5000), qPrintable(demo.errorString()));

    const QString logPath
        = docs + QStringLiteral("/Logs/hid_link_%1.log").arg(launched.date().toString(QStringLiteral("yyyyMMdd")));
    auto readLog = [&] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    LinkLog link;
    // A few seconds of packets after the open. How long the program takes to
    // get there depends on the machine's load, so that is not the test.
    QTRY_VERIFY_WITH_TIMEOUT((link = readLinkLog(readLog())).packets.size() >= 15, 60000);
    demo.terminate();
    if (!demo.waitForFinished(5000))
        demo.kill();

    QVERIFY(link.openedAt.isValid());
    qInfo("demo instrument opened %lld ms after start", launched.msecsTo(link.openedAt));
    // The demo instrument is there from the start: the first attempt opens
    // it, with no wait for the re-open ticks.
    QCOMPARE(link.attemptsBeforeOpen, 1);
    const QList<LoggedPacket>& packets = link.packets;

    // Values change: the time counter runs and the supply wobbles.
    const LoggedPacket& first = packets.first();
    const LoggedPacket& last = packets.last();
    const float voltage = floatAt(first.bytes, 3);
    QVERIFY2(voltage > 4.0f && voltage < 13.0f, qPrintable(QString::number(static_cast<double>(voltage))));
    QVERIFY(floatAt(last.bytes, 19) > floatAt(first.bytes, 19));
    bool voltageMoved = false;
    for (const LoggedPacket& p : packets)
        voltageMoved = voltageMoved || floatAt(p.bytes, 3) != voltage;
    QVERIFY(voltageMoved);
    // The instrument's own time counter, not the log time: the main window
    // selects its first page (and so opens the instrument) while the first
    // frame is still being drawn, and the packets read meanwhile are logged
    // together once the GUI thread is free again.
    QVERIFY2(floatAt(last.bytes, 19) - floatAt(first.bytes, 19) >= 1.0f,
             qPrintable(QStringLiteral("%1 s .. %2 s")
                            .arg(static_cast<double>(floatAt(first.bytes, 19)))
                            .arg(static_cast<double>(floatAt(last.bytes, 19)))));
}

QTEST_GUILESS_MAIN(TestDemoStart)
#include "tst_demo_start.moc"

// The logs' copy on standard error: the line with and without the logs' own
// stamp, the journal check against the real standard error, and a daily log
// writing its file and the copy through a standard error redirected into a
// throw-away file.
#include "core/DailyLog.h"
#include "core/StderrLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Standard error goes to a file for the life of the object.
class StderrToFile
{
public:
    explicit StderrToFile(const QString& path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrToFile()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray streamOf(int fd, qint64 inodeOffset = 0)
{
    struct stat st = {};
    ::fstat(fd, &st);
    return QByteArray::number(qulonglong(st.st_dev)) + ':' + QByteArray::number(qulonglong(st.st_ino) + inodeOffset);
}
} // namespace

class TestStderrLog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        StderrLog::setRequested(false);
        qunsetenv("JOURNAL_STREAM");
    }

    void lineHasTheStampOnlyOffTheJournal_data()
    {
        QTest::addColumn<bool>("journal");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("terminal") << false << "open path=/dev/hidraw3"
                                  << "[2026-12-18 23:59:58.042] link: open path=/dev/hidraw3\n";
        QTest::newRow("journal") << true << "open path=/dev/hidraw3"
                                 << "link: open path=/dev/hidraw3\n";
        QTest::newRow("line breaks inside") << true << "stdout=a\r\nb\n"
                                            << "link: stdout=a  b \n";
    }
    void lineHasTheStampOnlyOffTheJournal()
    {
        QFETCH(bool, journal);
        QFETCH(QString, message);
        const QDateTime when(QDate(2026, 12, 18), QTime(23, 59, 58, 42));
        QTEST(StderrLog::line(when, QStringLiteral("link"), message, journal), "line");
    }

    void journalIsStandardErrorNamedByTheVariable_data()
    {
        QTest::addColumn<QString>("stream"); // "stderr", "stderr+1", "stdout" or the variable's text
        QTest::addColumn<bool>("journal");
        QTest::newRow("standard error") << "stderr" << true;
        QTest::newRow("another inode") << "stderr+1" << false;
        QTest::newRow("unset") << "" << false;
        QTest::newRow("no colon") << "12345" << false;
        QTest::newRow("not numbers") << "a:b" << false;
    }
    void journalIsStandardErrorNamedByTheVariable()
    {
        QFETCH(QString, stream);
        QTemporaryDir dir;
        // Standard error a file of its own, so that it is told apart from
        // standard output and stdin whatever the test runner made of them.
        StderrToFile redirect(dir.filePath("stderr"));
        if (stream == QLatin1String("stderr"))
            qputenv("JOURNAL_STREAM", streamOf(STDERR_FILENO));
        else if (stream == QLatin1String("stderr+1"))
            qputenv("JOURNAL_STREAM", streamOf(STDERR_FILENO, 1));
        else if (!stream.isEmpty())
            qputenv("JOURNAL_STREAM", stream.toLatin1());
        QTEST(StderrLog::stderrIsJournal(), "journal");
    }

    void dailyLogCopiesItsLinesWhenAsked()
    {
        QTemporaryDir dir;
        const QDateTime when(QDate(2026, 12, 18), QTime(10, 0, 0, 5));
        const DailyLog tagged([&] { return dir.filePath("logs"); }, QStringLiteral("system_manager_%1.log"),
                              [](const QDateTime&, const QString& m) { return m + QStringLiteral("\r\n"); }, {}, {},
                              QStringLiteral("system"));
        const DailyLog untagged([&] { return dir.filePath("logs"); }, QStringLiteral("device_%1.log"),
                                [](const QDateTime&, const QString& m) { return m + QStringLiteral("\n"); });
        const QString err = dir.filePath("stderr");
        {
            StderrToFile redirect(err);
            QVERIFY(tagged.write(when, QStringLiteral("before the option")));
            StderrLog::setRequested(true);
            QVERIFY(tagged.write(when, QStringLiteral("Deferred initialization started.")));
            QVERIFY(untagged.write(when, QStringLiteral("a device line")));
        }
        // The files get every line; standard error only the tagged log's,
        // and only once asked.
        QCOMPARE(readAll(dir.filePath("logs/system_manager_20261218.log")),
                 QByteArray("before the option\r\nDeferred initialization started.\r\n"));
        QCOMPARE(readAll(dir.filePath("logs/device_20261218.log")), QByteArray("a device line\n"));
        QCOMPARE(readAll(err), QByteArray("[2026-12-18 10:00:00.005] system: Deferred initialization started.\n"));
    }
};

QTEST_GUILESS_MAIN(TestStderrLog)
#include "tst_stderr_log.moc"

// Every text the program translates must have a finished Chinese entry in
// the catalogues of resources/localization, or Chinese users see English in
// the middle of a Chinese page. The texts in use come from lupdate run over
// the QML and C++ trees into a throw-away file, so a text added anywhere is
// checked without anyone listing it here.
#include "tests/common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

QString sourcePath(const QString& relative)
{
    return QStringLiteral(AMPLIQ_SOURCE_DIR "/") + relative;
}

struct Key
{
    QString context;
    QString source;
    QString comment;
    bool operator<(const Key& o) const { return std::tie(context, source, comment) < std::tie(o.context, o.source, o.comment); }
};

struct Entry
{
    QString translation;
    bool finished = false;
    QString where; // "file:line" of the first use, for the failure message
};

// The texts that stay English in both languages on purpose: the driver
// action results, the English manual link and the two charge-speed badges.
// They may carry no translation, or one equal to the source.
const QSet<QPair<QString, QString>>& keptInEnglish()
{
    static const QSet<QPair<QString, QString>> texts = {
        { QStringLiteral("SystemManager"), QStringLiteral("FEL driver files were not found.") },
        { QStringLiteral("SystemManager"), QStringLiteral("FEL WinUSB driver installed successfully.") },
        { QStringLiteral("SystemManager"), QStringLiteral("Driver installation was cancelled by the user.") },
        { QStringLiteral("SystemManager"), QStringLiteral("FEL driver installation failed. Exit code: %1") },
        { QStringLiteral("SystemManager"), QStringLiteral("FEL driver uninstall files were not found.") },
        { QStringLiteral("SystemManager"), QStringLiteral("FEL WinUSB driver uninstalled successfully.") },
        { QStringLiteral("SystemManager"), QStringLiteral("Driver uninstallation was cancelled by the user.") },
        { QStringLiteral("SystemManager"), QStringLiteral("FEL driver uninstallation failed. Exit code: %1") },
        { QStringLiteral("SystemManager"), QStringLiteral("The package's udev rule is already in place: %1") },
        { QStringLiteral("SysSettings"), QStringLiteral("English Manual") },
        { QStringLiteral("ChargeData"), QStringLiteral("F") },
        { QStringLiteral("ChargeData"), QStringLiteral("S") },
    };
    return texts;
}

// Reads a Linguist file into key -> entry. A translation counts as finished
// unless it is marked unfinished, obsolete or vanished, or is empty.
bool readTs(const QString& path, QMap<Key, Entry>& out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Key key;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                key = Key { context, QString(), QString() };
                entry = Entry {};
            } else if (name == QLatin1String("location") && entry.where.isEmpty()) {
                // lupdate writes locations relative to the file it writes.
                entry.where = QFileInfo(path).dir().absoluteFilePath(xml.attributes().value(QLatin1String("filename")).toString())
                              + QLatin1Char(':') + xml.attributes().value(QLatin1String("line")).toString();
            } else if (name == QLatin1String("source")) {
                key.source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                key.comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                entry.finished = type.isEmpty() && !entry.translation.isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!out.contains(key))
                out.insert(key, entry);
        }
    }
    if (xml.hasError()) {
        *error = path + QStringLiteral(": ") + xml.errorString();
        return false;
    }
    return true;
}

bool readChineseCatalogues(QMap<Key, Entry>& out, QString* error)
{
    const QDir dir(sourcePath(QStringLiteral("resources/localization")));
    const QStringList files = dir.entryList({ QStringLiteral("*_cn.ts") }, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        *error = QStringLiteral("no Chinese catalogue in ") + dir.path();
        return false;
    }
    for (const QString& f : files) {
        if (!readTs(dir.filePath(f), out, error))
            return false;
    }
    return true;
}

// lupdate over the given folders into a fresh file; the texts it found.
bool scanTexts(const QStringList& folders, const QString& workDir, QMap<Key, Entry>& out, QString* error)
{
    const QString ts = workDir + QStringLiteral("/scan_cn.ts");
    QStringList args = folders;
    args << QStringLiteral("-extensions") << QStringLiteral("qml,js,cpp,h") << QStringLiteral("-locations")
         << QStringLiteral("absolute") << QStringLiteral("-no-obsolete") << QStringLiteral("-silent") << QStringLiteral("-ts")
         << ts;
    QProcess lupdate;
    lupdate.start(QStringLiteral(AMPLIQ_LUPDATE), args);
    if (!lupdate.waitForFinished(60000) || lupdate.exitStatus() != QProcess::NormalExit || lupdate.exitCode() != 0) {
        *error = QStringLiteral("lupdate failed: ") + lupdate.errorString() + QLatin1Char(' ')
                 + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return false;
    }
    return readTs(ts, out, error);
}

// What QTranslator would show for the key: an entry with the same
// disambiguation, else one without any.
const Entry* lookUp(const QMap<Key, Entry>& catalogue, const Key& key)
{
    auto it = catalogue.constFind(key);
    if (it == catalogue.constEnd() && !key.comment.isEmpty())
        it = catalogue.constFind(Key { key.context, key.source, QString() });
    return it == catalogue.constEnd() ? nullptr : &it.value();
}

// One line per text in use that Chinese would show untranslated (or, for a
// text kept in English, translated into something else).
QStringList problems(const QMap<Key, Entry>& used, const QMap<Key, Entry>& catalogue)
{
    QStringList lines;
    for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
        const Key& key = it.key();
        const Entry* found = lookUp(catalogue, key);
        const QString what = QStringLiteral("%1 [%2] \"%3\"%4")
                                 .arg(QDir(sourcePath(QString())).relativeFilePath(it.value().where), key.context, key.source,
                                      key.comment.isEmpty() ? QString() : QStringLiteral(" (") + key.comment + QLatin1Char(')'));
        if (keptInEnglish().contains({ key.context, key.source })) {
            if (found && found->finished && found->translation != key.source)
                lines << what + QStringLiteral(": must stay English, but is translated as \"") + found->translation
                             + QLatin1Char('"');
            continue;
        }
        if (!found)
            lines << what + QStringLiteral(": no entry in resources/localization/*_cn.ts");
        else if (!found->finished)
            lines << what + QStringLiteral(": entry not finished");
    }
    return lines;
}

QStringList programFolders()
{
    QStringList folders;
    for (const char* f : { "qml", "app", "device", "firmware", "update", "ui_support", "platform", "recording" }) {
        const QString path = sourcePath(QString::fromLatin1(f));
        if (QFileInfo(path).isDir())
            folders << path;
    }
    return folders;
}

} // namespace

class TestCatalogueComplete : public QObject
{
    Q_OBJECT

private slots:
    void everyTextInUseHasAFinishedChineseEntry()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QMap<Key, Entry> used;
        QMap<Key, Entry> catalogue;
        QString error;
        QVERIFY2(scanTexts(programFolders(), work.path(), used, &error), qPrintable(error));
        QVERIFY2(readChineseCatalogues(catalogue, &error), qPrintable(error));
        // The scan must have reached both trees, or an empty result passes.
        QSet<QString> contexts;
        for (auto it = used.constBegin(); it != used.constEnd(); ++it)
            contexts.insert(it.key().context);
        for (const char* c : { "SysSettings", "UserSettings", "main", "ToolsManager", "SystemManager", "QObject" })
            QVERIFY2(contexts.contains(QString::fromLatin1(c)), c);

        const QStringList lines = problems(used, catalogue);
        QVERIFY2(lines.isEmpty(), qPrintable(QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "))));
    }

    // The same check over a small tree with known faults, so that a scan
    // that silently finds nothing cannot pass.
    void theCheckReportsMissingUnfinishedAndTranslatedEnglishTexts()
    {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString tree = work.path() + QStringLiteral("/tree");
        QVERIFY(writeTestFile(tree + QStringLiteral("/qml/SysSettings.qml"),
                              "import QtQuick 2.15\nItem {\n"
                              "    property string a: qsTr(\"Apply\", \"\u5e94\u7528\")\n"
                              "    property string b: qsTr(\"A text nobody translated\", \"\u65e0\")\n"
                              "    property string c: qsTr(\"English Manual\")\n"
                              "}\n"));
        QVERIFY(writeTestFile(tree + QStringLiteral("/cpp/Probe.cpp"),
                              "#include <QCoreApplication>\n"
                              "const char* t = QT_TRANSLATE_NOOP(\"SystemManager\", \"A native text nobody translated\");\n"));
        QMap<Key, Entry> used;
        QString error;
        QVERIFY2(scanTexts({ tree }, work.path(), used, &error), qPrintable(error));
        QCOMPARE(used.size(), 4);

        QMap<Key, Entry> catalogue;
        catalogue.insert(Key { QStringLiteral("SysSettings"), QStringLiteral("Apply"), QStringLiteral("\u5e94\u7528") },
                         Entry { QStringLiteral("\u5e94\u7528"), true, QString() });
        catalogue.insert(Key { QStringLiteral("SystemManager"), QStringLiteral("A native text nobody translated"), QString() },
                         Entry { QString(), false, QString() });
        catalogue.insert(Key { QStringLiteral("SysSettings"), QStringLiteral("English Manual"), QString() },
                         Entry { QStringLiteral("\u82f1\u6587\u624b\u518c"), true, QString() });
        const QStringList lines = problems(used, catalogue);
        QCOMPARE(lines.size(), 3);
        const QString all = lines.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(QStringLiteral("qml/SysSettings.qml:4 [SysSettings] \"A text nobody translated\"")
                              + QStringLiteral(" (\u65e0): no entry")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("[SystemManager] \"A native text nobody translated\": entry not finished")),
                 qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("[SysSettings] \"English Manual\": must stay English")), qPrintable(all));
    }

    // An entry without disambiguation serves every disambiguation, as in
    // QTranslator; one with another disambiguation serves none.
    void lookUpFollowsTheTranslator()
    {
        QMap<Key, Entry> catalogue;
        catalogue.insert(Key { QStringLiteral("C"), QStringLiteral("Plain"), QString() },
                         Entry { QStringLiteral("x"), true, {} });
        catalogue.insert(Key { QStringLiteral("C"), QStringLiteral("Other"), QStringLiteral("one") },
                         Entry { QStringLiteral("y"), true, {} });
        QVERIFY(lookUp(catalogue, Key { QStringLiteral("C"), QStringLiteral("Plain"), QStringLiteral("any") }));
        QVERIFY(!lookUp(catalogue, Key { QStringLiteral("C"), QStringLiteral("Other"), QStringLiteral("two") }));
        QVERIFY(!lookUp(catalogue, Key { QStringLiteral("D"), QStringLiteral("Plain"), QString() }));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueComplete)
#include "tst_catalogue_complete.moc"

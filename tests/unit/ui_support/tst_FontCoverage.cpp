// The bundled CJK subset must hold every character the interface shows from
// the catalogues and the QML tree; a text added without re-running
// scripts/make-font-subset.sh fails here and names the missing characters.
#include "app/Resources.h"
#include "platform/Fonts.h"
#include "ui_support/FontSetup.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The path is opened once, in initTestCase(), after initAmpliqResources() has been called.
const QString kFontResource = QStringLiteral(":/fonts/HarmonyOS_Sans_SC_Medium.ttf");

// AMPLIQ_SOURCE_DIR is joined to the slash as a string literal when the test is compiled, so the
// source tree must still stand at that place when the test runs.
QString sourcePath(const QString& relative)
{
    return QStringLiteral(AMPLIQ_SOURCE_DIR "/") + relative;
}

// Characters a font need not draw: spacing and control characters.
bool needsGlyph(uint ucs4)
{
    // The format category covers invisible characters such as the zero-width joiner U+200D, which
    // would otherwise be reported although there is nothing to draw.
    return !QChar::isSpace(ucs4) && QChar::category(ucs4) != QChar::Other_Control && QChar::category(ucs4) != QChar::Other_Format;
}

// Lists "U+XXXX 'c' (where)" for every character of text the font lacks.
void collectMissing(const QRawFont& font, const QString& text, const QString& where, QStringList& missing)
{
    // toUcs4() joins surrogate pairs, so a character beyond U+FFFF is looked up once as a whole
    // and not as two halves. A character that occurs twice is listed twice.
    for (const uint c : text.toUcs4()) {
        // The code is padded to four lower-case hex digits, so 0x41 reads U+0041. The character
        // and the place go in through one arg() call because a source text in `where` may itself
        // hold %1, which a further arg() would replace.
        if (needsGlyph(c) && !font.supportsCharacter(c))
            missing << QStringLiteral("U+%1 '%2' in %3").arg(c, 4, 16, QLatin1Char('0')).arg(QString::fromUcs4(&c, 1), where);
    }
}

// Reads a Linguist catalogue (XML): the missing characters of its sources and
// translations, of every context or only of those in `only`; answers the
// number of translations read and adds the contexts read to `seen`.
int scanCatalogue(const QRawFont& font, QIODevice& file, const QSet<QString>& only, QStringList& missing, QSet<QString>& seen,
                  QString& error)
{
    // A single forward pass that relies on the order within a catalogue: a context's name comes
    // before its messages, and each source before its translation. `context` and `source` hold the
    // latest of each.
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    int translations = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // This has to stand before the filter on `only`; otherwise the context would stay empty,
        // nothing would match, and a filtered scan would skip the whole file.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            continue;
        }
        if (!only.isEmpty() && !only.contains(context))
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            collectMissing(font, source, context + QStringLiteral(" source"), missing);
        } else if (xml.name() == QLatin1String("translation")) {
            // Plural translations keep their texts in child elements, on which the default mode of
            // readElementText() raises an error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            collectMissing(font, text, context + QStringLiteral(" \"") + source + QLatin1Char('"'), missing);
            seen.insert(context);
            ++translations;
        }
    }
    // atEnd() also turns true on an error, so malformed or truncated XML leaves the loop with
    // partial results. Callers check `error` before they trust the list of missing characters.
    if (xml.hasError())
        error = xml.errorString();
    return translations;
}

} // namespace

// Qt Test runs initTestCase() first, then each slot, once per row where a slot of the same name
// ending in _data builds a table. The checks share m_font and gather all missing characters before
// failing, so one run names them all.
class TestFontCoverage : public QObject
{
    Q_OBJECT

private slots:
    // A failure here keeps the other slots from running, so none of them meets an invalid font.
    // The size of 16 pixels has no bearing on which characters are supported.
    void initTestCase()
    {
        initAmpliqResources();
        QFile file(kFontResource);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kFontResource));
        m_font.loadFromData(file.readAll(), 16, QFont::PreferDefaultHinting);
        QVERIFY(m_font.isValid());
    }

    void translationsAreCovered_data()
    {
        QTest::addColumn<QString>("path");
        QDirIterator it(sourcePath(QStringLiteral("resources/localization")), { QStringLiteral("*_cn.ts") });
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(it.fileName())) << path;
            ++files;
        }
        // Without this check an empty or moved directory would yield no rows, and no catalogue
        // would be tested.
        QVERIFY2(files > 0, "no Chinese catalogue found in the source tree");
    }

    void translationsAreCovered()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QStringList missing;
        QSet<QString> seen;
        QString error;
        const int translations = scanCatalogue(m_font, file, {}, missing, seen, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("run scripts/make-font-subset.sh; missing: ") + missing.join(QStringLiteral(", "))));
        // A file without any translation also has nothing missing, so an empty result must not
        // pass for coverage.
        QVERIFY(translations > 0);
    }

    // The Chinese texts of Qt's own dialogs that the interface shows (the
    // contexts listed beside the catalogues), read from Qt's installed
    // catalogues: on a machine without a CJK font they are drawn with the
    // bundled one too.
    void qtDialogTextsAreCovered_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("contexts");
        QFile list(sourcePath(QStringLiteral("resources/localization/qt-contexts.txt")));
        QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
        QMap<QString, QStringList> wanted;
        for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // A line holds a catalogue and a context, so "a X" and "a Y" give one row "a" with the
            // contexts X and Y. The test for # is needed because a comment such as "# note" has
            // two fields as well.
            if (fields.size() == 2 && !fields.first().startsWith(QLatin1Char('#')))
                wanted[fields.at(0)] << fields.at(1);
        }
        QVERIFY(!wanted.isEmpty());
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
    }

    void qtDialogTextsAreCovered()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, contexts);
        const QString lconvert = QStandardPaths::findExecutable(QStringLiteral("lconvert"));
        if (lconvert.isEmpty())
            QSKIP("lconvert is not installed (scripts/setup-deps.sh installs qttools5-dev-tools)");
        // Installed catalogues are compiled .qm files, so lconvert turns this one back into the
        // XML that scanCatalogue() reads.
        const QString qm
            = QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QLatin1Char('/') + catalogue + QStringLiteral("_zh_CN.qm");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ts = dir.filePath(catalogue + QStringLiteral(".ts"));
        QProcess convert;
        convert.start(lconvert, { QStringLiteral("-i"), qm, QStringLiteral("-o"), ts });
        // This is also false when the process could not start or runs longer than 60 seconds.
        QVERIFY(convert.waitForFinished(60000));
        QVERIFY2(convert.exitCode() == 0, convert.readAllStandardError().constData());
        QFile file(ts);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(ts));
        const QSet<QString> only(contexts.cbegin(), contexts.cend());
        QStringList missing;
        QSet<QString> seen;
        QString error;
        scanCatalogue(m_font, file, only, missing, seen, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A context that is misspelt in the list or absent from Qt's catalogue would otherwise be
        // skipped in silence and look covered.
        QCOMPARE(seen, only);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("run scripts/make-font-subset.sh; missing: ") + missing.join(QStringLiteral(", "))));
    }

    void qmlTextsAreCovered()
    {
        QDirIterator it(sourcePath(QStringLiteral("qml")), { QStringLiteral("*.qml") }, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList missing;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            // The whole file is scanned, comments and code included, so a character used only in a
            // QML comment must be in the font too.
            collectMissing(m_font, QString::fromUtf8(file.readAll()), it.fileName(), missing);
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("run scripts/make-font-subset.sh; missing: ") + missing.join(QStringLiteral(", "))));
    }

    void theCheckSeesAMissingCharacter()
    {
        // A character far outside the interface's texts (Hangul) must be
        // reported, or the checks above prove nothing.
        QStringList missing;
        // The A must be found and U+D55C must not, which gives exactly one entry.
        collectMissing(m_font, QStringLiteral("A\uD55C"), QStringLiteral("probe"), missing);
        QCOMPARE(missing.size(), 1);
        QVERIFY(missing.first().startsWith(QStringLiteral("U+d55c")));
    }

    void registeredUnderTheFamilyTheProgramAsksFor()
    {
        const int id = registerApplicationFonts();
        QVERIFY(id >= 0);
        // A repeated call must answer the same id and not register the font a second time.
        QCOMPARE(registerApplicationFonts(), id);
        QVERIFY2(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Noto Sans CJK SC")),
                 qPrintable(QFontDatabase::applicationFontFamilies(id).join(QStringLiteral(", "))));
        QCOMPARE(platformNormalFontFamily(), QStringLiteral("Noto Sans CJK SC"));
    }

private:
    QRawFont m_font;
};

// The font database needs a GUI application object, which the guiless variant of this macro does
// not create.
QTEST_MAIN(TestFontCoverage)
#include "tst_FontCoverage.moc"

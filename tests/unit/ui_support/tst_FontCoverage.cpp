// The bundled CJK subset must hold every character the interface shows from
// the catalogues and the QML tree; a text added without re-running
// scripts/make-font-subset.sh fails here and names the missing characters.
#include "app/Resources.h"
#include "platform/Fonts.h"
#include "ui_support/FontSetup.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// This path is opened through the Qt resource system, so it is read in initTestCase() only after
// initAmpliqResources() has run.
const QString kFontResource = QStringLiteral(":/fonts/HarmonyOS_Sans_SC_Medium.ttf");

// AMPLIQ_SOURCE_DIR must expand to a string literal, since it is joined with "/" at compile time.
// The catalogue and QML tests read the source tree itself, so the tree has to exist where the test
// runs.
QString sourcePath(const QString& relative)
{
    return QStringLiteral(AMPLIQ_SOURCE_DIR "/") + relative;
}

// Characters a font need not draw: spacing and control characters.
bool needsGlyph(uint ucs4)
{
    // Without this filter the line breaks and tabs of a whole QML file would be reported as
    // missing. Format characters such as a zero-width joiner are left out too.
    return !QChar::isSpace(ucs4) && QChar::category(ucs4) != QChar::Other_Control && QChar::category(ucs4) != QChar::Other_Format;
}

// Lists "U+XXXX 'c' (where)" for every character of text the font lacks.
void collectMissing(const QRawFont& font, const QString& text, const QString& where, QStringList& missing)
{
    // Going through UCS-4 joins surrogate pairs, so a character beyond U+FFFF is looked up once as
    // a whole and not as two halves.
    for (const uint c : text.toUcs4()) {
        if (needsGlyph(c) && !font.supportsCharacter(c))
            missing << QStringLiteral("U+%1 '%2' in %3").arg(c, 4, 16, QLatin1Char('0')).arg(QString::fromUcs4(&c, 1), where);
    }
}

} // namespace

// initTestCase() loads the font once and the coverage tests only query it. Each of them gathers
// all its gaps in one list before it fails, so a single run names everything the subset needs.
class TestFontCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initAmpliqResources();
        QFile file(kFontResource);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kFontResource));
        // A QRawFont stands for exactly one physical font, so no system font can step in for a
        // missing glyph. The pixel size of 16 has no influence on which characters are supported.
        m_font.loadFromData(file.readAll(), 16, QFont::PreferDefaultHinting);
        QVERIFY(m_font.isValid());
    }

    void translationsAreCovered_data()
    {
        QTest::addColumn<QString>("path");
        // Each matching file directly in the folder becomes its own data row, so a failure names
        // its catalogue.
        QDirIterator it(sourcePath(QStringLiteral("resources/localization")), { QStringLiteral("*_cn.ts") });
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(it.fileName())) << path;
            ++files;
        }
        QVERIFY2(files > 0, "no Chinese catalogue found in the source tree");
    }

    void translationsAreCovered()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QXmlStreamReader xml(&file);
        QString context;
        QString source;
        QStringList missing;
        int translations = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("source")) {
                // The source text is checked as well, because Qt shows it when a message has no
                // translation. It is also kept to label the translation that follows it.
                source = xml.readElementText();
                collectMissing(m_font, source, context + QStringLiteral(" source"), missing);
            } else if (xml.name() == QLatin1String("translation")) {
                // Plural messages hold their texts in child elements; without IncludeChildElements
                // the reader would raise an error on them.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                collectMissing(m_font, text, context + QStringLiteral(" \"") + source + QLatin1Char('"'), missing);
                ++translations;
            }
        }
        // atEnd() also turns true after a parse error, so a broken catalogue has to be told apart
        // from one read to its end.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("run scripts/make-font-subset.sh; missing: ") + missing.join(QStringLiteral(", "))));
        QVERIFY(translations > 0);
    }

    void qmlTextsAreCovered()
    {
        QDirIterator it(sourcePath(QStringLiteral("qml")), { QStringLiteral("*.qml") }, QDir::Files,
                        QDirIterator::Subdirectories);
        QStringList missing;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            // The whole file is checked, with its code and comments, so no QML parsing is needed
            // to find the texts.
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
        collectMissing(m_font, QStringLiteral("A\uD55C"), QStringLiteral("probe"), missing);
        // Exactly one entry also shows that the "A" was found in the font.
        QCOMPARE(missing.size(), 1);
        QVERIFY(missing.first().startsWith(QStringLiteral("U+d55c")));
    }

    void registeredUnderTheFamilyTheProgramAsksFor()
    {
        const int id = registerApplicationFonts();
        QVERIFY(id >= 0);
        // A second call must hand back the first id and not register the fonts again.
        QCOMPARE(registerApplicationFonts(), id);
        // Qt quietly substitutes another font for an unknown family, so the registered family and
        // the one platformNormalFontFamily() returns are both held to the same name.
        QVERIFY2(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Noto Sans CJK SC")),
                 qPrintable(QFontDatabase::applicationFontFamilies(id).join(QStringLiteral(", "))));
        QCOMPARE(platformNormalFontFamily(), QStringLiteral("Noto Sans CJK SC"));
    }

private:
    QRawFont m_font;
};

QTEST_MAIN(TestFontCoverage)
#include "tst_FontCoverage.moc"

#include "device/MultimeterRules.h"

#include <QRegularExpression>

#include <cmath>

namespace multimeter {

namespace {

bool isAsciiUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// upper without its leading and trailing runs of non A-Z characters.
QString lettersOf(const QString& upper)
{
    int begin = 0;
    int end = upper.size();
    while (begin < end && !isAsciiUpperLetter(upper.at(begin)))
        ++begin;
    while (end > begin && !isAsciiUpperLetter(upper.at(end - 1)))
        --end;
    return upper.mid(begin, end - begin);
}

bool isNoReadingWord(const QString& word)
{
    static const QStringList words = { QStringLiteral("OL"),   QStringLiteral("OPEN"), QStringLiteral("NULL"),
                                       QStringLiteral("NUL"),  QStringLiteral("OVER"), QStringLiteral("ERR"),
                                       QStringLiteral("ERROR"), QStringLiteral("FAIL") };
    return words.contains(word);
}

} // namespace

QString normaliseUnits(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("MOhm"), QStringLiteral("M\u03A9"));
    t.replace(QStringLiteral("kOhm"), QStringLiteral("k\u03A9"));
    t.replace(QStringLiteral("mOhm"), QStringLiteral("m\u03A9"));
    t.replace(QStringLiteral("Ohm"), QStringLiteral("\u03A9"));
    return t;
}

QPair<QString, QString> splitNumberUnit(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d+)?|\\.\\d+))\\s*(.*)\\s*$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return { t, QString() };
    return { m.captured(1).trimmed(), m.captured(2).trimmed() };
}

QString compactText(const QString& text)
{
    QString compact = text.simplified();
    compact.remove(QLatin1Char(' '));
    return compact;
}

bool isRecordable(int mode, const QString& text)
{
    static const QRegularExpression zeroOrUnit(QStringLiteral(
        "^[+-]?0+(?:[.,]0+)?[A-Za-z?\u03A9\u03C9\u2103\u2109%]*$|^[A-Za-z?\u03A9\u03C9\u2103\u2109%]+$"));
    const QString t = text.trimmed();
    if (mode < 1 || t.isEmpty())
        return false;
    const QString compact = compactText(t);
    if (zeroOrUnit.match(compact).hasMatch())
        return false;
    const QString upper = compact.toUpper();
    return !isNoReadingWord(upper) && !isNoReadingWord(lettersOf(upper));
}

QStringList similarityKeys(int mode, const QString& text)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(?:\\d+(?:[\\.,]\\d*)?|[\\.,]\\d+)"));
    const QString compact = compactText(text.trimmed());
    const QString upper = compact.toUpper();
    const QString modeText = QString::number(mode);
    QStringList keys { modeText + QLatin1Char('|') + upper };
    if (mode != 1 && mode != 4 && mode != 5)
        return keys;
    const QRegularExpressionMatch m = leadingNumber.match(compact);
    if (!m.hasMatch())
        return keys;
    QString number = m.captured(0);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return keys;
    // The matched prefix is digits, sign and separators only, so it has the
    // same length in the upper-case text.
    const QString rest = upper.mid(m.capturedLength(0));
    const double scale = rest.startsWith(QLatin1String("MV")) ? 1.0 : 0.001;
    // Halves go towards positive infinity: 4.9995 V is 5000 mV, -4.9995 V is -4999 mV.
    const double r = std::floor(value / scale + 0.5);
    for (double k : { r - 1, r, r + 1 })
        keys << modeText + QLatin1Char('|') + rest + QLatin1Char('|') + QString::number(k, 'f', 0);
    return keys;
}

} // namespace multimeter

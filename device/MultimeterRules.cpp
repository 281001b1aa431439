#include "device/MultimeterRules.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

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
    static const QStringList words
        = { QStringLiteral("OL"),   QStringLiteral("OPEN"), QStringLiteral("NULL"),  QStringLiteral("NUL"),
            QStringLiteral("OVER"), QStringLiteral("ERR"),  QStringLiteral("ERROR"), QStringLiteral("FAIL") };
    return words.contains(word);
}

// The decimal text [+-]digits[.,digits] times 10^shift, rounded to the
// nearest integer with halves towards positive infinity. Works on the digits
// themselves: in binary floating point 1.0025 is a little below the half and
// 5.0025 a little above, so dividing and flooring rounds some halves down.
// Empty when the text holds no digit or the value does not fit.
std::optional<qint64> roundedDecimal(const QString& text, int shift)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        negative = text.at(i++) == QLatin1Char('-');
    QString digits; // integer part followed by the fraction
    int integerDigits = -1;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && integerDigits < 0) {
            integerDigits = digits.size();
        } else {
            return std::nullopt;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    if (integerDigits < 0)
        integerDigits = digits.size();
    const int whole = integerDigits + shift; // digits before the point once shifted
    qint64 magnitude = 0;
    for (int d = 0; d < whole; ++d) {
        const int digit = d < digits.size() ? digits.at(d).digitValue() : 0;
        if (magnitude > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The fraction left over decides: for a positive value any fraction of at
    // least one half rounds up; for a negative one only a fraction above one
    // half moves away from zero (-1.5 -> -1, -1.51 -> -2).
    const QString fraction = digits.mid(whole);
    const int first = fraction.isEmpty() ? 0 : fraction.at(0).digitValue();
    bool moreAfterFirst = false;
    for (int d = 1; d < fraction.size(); ++d)
        moreAfterFirst = moreAfterFirst || fraction.at(d) != QLatin1Char('0');
    if (!negative)
        return magnitude + (first >= 5 ? 1 : 0);
    const bool aboveHalf = first > 5 || (first == 5 && moreAfterFirst);
    return -(magnitude + (aboveHalf ? 1 : 0));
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
    static const QRegularExpression zeroOrUnit(
        QStringLiteral("^[+-]?0+(?:[.,]0+)?[A-Za-z?\u03A9\u03C9\u2103\u2109%]*$|^[A-Za-z?\u03A9\u03C9\u2103\u2109%]+$"));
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
    // The matched prefix is digits, sign and separators only, so it has the
    // same length in the upper-case text.
    const QString rest = upper.mid(m.capturedLength(0));
    const int shift = rest.startsWith(QLatin1String("MV")) ? 0 : 3; // volts -> millivolts
    const std::optional<qint64> rounded = roundedDecimal(m.captured(0), shift);
    if (!rounded)
        return keys;
    const qint64 r = *rounded;
    for (qint64 k : { r - 1, r, r + 1 })
        keys << modeText + QLatin1Char('|') + rest + QLatin1Char('|') + QString::number(k);
    return keys;
}

} // namespace multimeter

#include "recording/ReportFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace reportfont {

namespace {

const char* const kSubset = ":/fonts/HarmonyOS_Sans_SC_Medium.ttf";
const char* const kProgramFamily = "Noto Sans CJK SC";

quint16 u16(const QByteArray& d, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(d.constData()) + at);
}

quint32 u32(const QByteArray& d, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(d.constData()) + at);
}

void put16(QByteArray& d, quint16 v)
{
    uchar b[2];
    qToBigEndian(v, b);
    d.append(reinterpret_cast<const char*>(b), 2);
}

void set32(QByteArray& d, int at, quint32 v)
{
    qToBigEndian(v, reinterpret_cast<uchar*>(d.data()) + at);
}

struct NameRecord
{
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    QByteArray text;
    bool operator<(const NameRecord& o) const
    {
        return std::tie(platform, encoding, language, nameId) < std::tie(o.platform, o.encoding, o.language, o.nameId);
    }
};

QByteArray utf16be(const QString& s)
{
    QByteArray out;
    for (const QChar c : s)
        put16(out, c.unicode());
    return out;
}

} // namespace

QString family()
{
    return QStringLiteral("Ampliq Report CJK");
}

QByteArray renamed(const QByteArray& data, const QString& newFamily)
{
    // The table directory: 12 bytes of header, 16 bytes a table.
    if (data.size() < 12)
        return QByteArray();
    const quint32 version = u32(data, 0);
    if (version != 0x00010000 && version != 0x4F54544F) // TrueType or 'OTTO'
        return QByteArray();
    const int tables = u16(data, 4);
    if (data.size() < 12 + 16 * tables)
        return QByteArray();
    int entry = -1;
    for (int t = 0; t < tables; ++t) {
        if (data.mid(12 + 16 * t, 4) == "name")
            entry = 12 + 16 * t;
    }
    if (entry < 0)
        return QByteArray();
    const quint32 offset = u32(data, entry + 8);
    const quint32 length = u32(data, entry + 12);
    if (offset + length > static_cast<quint32>(data.size()) || length < 6)
        return QByteArray();
    const QByteArray name = data.mid(static_cast<int>(offset), static_cast<int>(length));
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    if (6 + 12 * count > name.size())
        return QByteArray();

    // Keep what is not a name of the face (copyright, licence, designer...),
    // replace the family, style, full, unique and PostScript names.
    static const quint16 replaced[] = { 1, 2, 3, 4, 6, 16, 17, 18, 21, 22 };
    std::vector<NameRecord> records;
    for (int r = 0; r < count; ++r) {
        const int at = 6 + 12 * r;
        NameRecord rec { u16(name, at), u16(name, at + 2), u16(name, at + 4), u16(name, at + 6), QByteArray() };
        if (std::find(std::begin(replaced), std::end(replaced), rec.nameId) != std::end(replaced))
            continue;
        const int len = u16(name, at + 8);
        const int from = strings + u16(name, at + 10);
        if (from + len > name.size())
            return QByteArray();
        rec.text = name.mid(from, len);
        records.push_back(rec);
    }
    QString postScript = newFamily;
    postScript.remove(QLatin1Char(' '));
    const std::pair<quint16, QString> ours[] = {
        { 1, newFamily }, { 2, QStringLiteral("Regular") }, { 3, postScript }, { 4, newFamily }, { 6, postScript },
    };
    for (const auto& [id, text] : ours)
        records.push_back({ 3, 1, 0x0409, id, utf16be(text) });
    std::sort(records.begin(), records.end());

    QByteArray table;
    put16(table, 0);
    put16(table, static_cast<quint16>(records.size()));
    put16(table, static_cast<quint16>(6 + 12 * records.size()));
    QByteArray pool;
    for (const NameRecord& rec : records) {
        put16(table, rec.platform);
        put16(table, rec.encoding);
        put16(table, rec.language);
        put16(table, rec.nameId);
        put16(table, static_cast<quint16>(rec.text.size()));
        put16(table, static_cast<quint16>(pool.size()));
        pool += rec.text;
    }
    table += pool;

    // The new table goes at the end, on a 4-byte boundary, and the
    // directory points there; the old one stays as unused bytes. Its
    // checksum is left as it was: no reader of fonts here checks it.
    QByteArray out = data;
    while (out.size() % 4)
        out.append('\0');
    set32(out, entry + 8, static_cast<quint32>(out.size()));
    set32(out, entry + 12, static_cast<quint32>(table.size()));
    out += table;
    while (out.size() % 4)
        out.append('\0');
    return out;
}

QFont font(int pixelSize, bool bold)
{
    static const QString chosen = [] {
        QFile file(QString::fromLatin1(kSubset));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = renamed(file.readAll(), family());
            if (!data.isEmpty() && QFontDatabase::addApplicationFontFromData(data) >= 0)
                return family();
        }
        return QString::fromLatin1(kProgramFamily);
    }();
    QFont f(chosen);
    // Shaped text may use glyphs the font's character map does not name
    // (alternate digits): Qt's PDF writer then gives them no character, and
    // a reader copying the text out gets gaps. Neither Chinese nor Latin
    // needs shaping.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace reportfont

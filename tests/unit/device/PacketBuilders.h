/*
 * Builds raw instrument packets byte by byte. blank() makes a zeroed buffer with the type in byte
 * 1 and a length in byte 2, and the typed builders write their payload over it, from byte 3 on.
 * Text that is too long for its field is cut; shorter text leaves zeros behind it. bytes()
 * bypasses this layout for arbitrary content.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <initializer_list>

// Packets as the instrument sends them, for tests.
namespace testpackets {

inline QByteArray blank(unsigned char type, int size = 64, int length = 0x40)
{
    // Sizes below 3 give cut-off packets without the header bytes that no longer fit. The length
    // byte does not follow the size.
    QByteArray p(size, '\0');
    if (size > 1)
        p[1] = static_cast<char>(type);
    if (size > 2)
        p[2] = static_cast<char>(length);
    return p;
}

inline void putFloat(QByteArray& p, int offset, float v)
{
    quint32 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint32>(bits, p.data() + offset);
}

// Measurement whose i-th value is first + i.
inline QByteArray measurement(float first, int size = 64)
{
    QByteArray p = blank(0x01, size);
    // Only whole floats are written: 14 fit in 64 bytes, but 4 in 20, since the fifth would end at
    // byte 23.
    for (int i = 0; i < 14 && 3 + 4 * i + 4 <= size; ++i)
        putFloat(p, 3 + 4 * i, first + static_cast<float>(i));
    return p;
}

inline QByteArray text(unsigned char type, int offset, const QByteArray& bytes, int size = 64)
{
    QByteArray p = blank(type, size);
    std::memcpy(p.data() + offset, bytes.constData(), static_cast<size_t>(qMin(bytes.size(), size - offset)));
    return p;
}

inline QByteArray deviceInfo(const QByteArray& id, const QByteArray& version)
{
    QByteArray p = blank(0x02);
    std::memcpy(p.data() + 3, id.constData(), static_cast<size_t>(qMin(16, id.size())));
    std::memcpy(p.data() + 19, version.constData(), static_cast<size_t>(qMin(16, version.size())));
    return p;
}

inline QByteArray multimeter(int mode, const QByteArray& value)
{
    QByteArray p = blank(0x04);
    p[3] = static_cast<char>(mode);
    std::memcpy(p.data() + 4, value.constData(), static_cast<size_t>(qMin(20, value.size())));
    return p;
}

inline QByteArray uiControl(int direction, int l0, int l1 = 255, int l2 = 255, int l3 = 255)
{
    QByteArray p = blank(0x10);
    p[3] = static_cast<char>(direction);
    p[4] = static_cast<char>(l0);
    p[5] = static_cast<char>(l1);
    p[6] = static_cast<char>(l2);
    p[7] = static_cast<char>(l3);
    return p;
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray p;
    for (int v : values)
        p.append(static_cast<char>(v));
    return p;
}

} // namespace testpackets

#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

// The font of the report: the CJK subset the program brings, registered a
// second time under a family of its own so that it is the one used even
// where the system has the full Noto Sans CJK SC. It matters for the PDF:
// the full font draws a character and its Kangxi radical twin (长 U+957F and
// ⻓ U+2EC5, 行 and ⾏) with one glyph, and Qt's PDF writer maps each glyph
// back to the lowest character that uses it, so a reader copying "时长" out
// of the PDF would get "时⻓". The subset maps only the characters the
// program uses, so every glyph reads back as written.
namespace reportfont {

// "Ampliq Report CJK".
QString family();
// The font in that family at the pixel size (registered on first use; a
// QGuiApplication must exist). Falls back to the program's family if the
// subset cannot be read.
QFont font(int pixelSize, bool bold = false);

// The font file with its naming table replaced by one that names the given
// family (the copyright and licence records kept); empty when data is not
// an OpenType font.
QByteArray renamed(const QByteArray& data, const QString& family);

} // namespace reportfont

#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

// Text rules of multimeter readings: how the instrument's display text is
// shown, split and compared. Pure functions.
namespace multimeter {

// "MOhm" -> "MΩ", "kOhm" -> "kΩ", "mOhm" -> "mΩ", "Ohm" -> "Ω", in this
// order and case-sensitively (so "mOhm" never turns into "MΩ").
QString normaliseUnits(const QString& text);

// Leading number and the rest, both trimmed; text without a leading number
// is all number and no unit.
QPair<QString, QString> splitNumberUnit(const QString& text);

// Zero readings, a unit alone, and the overload/open texts never count.
bool isRecordable(int mode, const QString& text);

// Keys under which a recorded reading is remembered for 16 s. Voltage,
// diode and buzzer readings also get keys of their rounded millivolt value
// and its neighbours, so readings within 2 mV of a recent one collide.
QStringList similarityKeys(int mode, const QString& text);

// The text with white space removed, as the rules compare it.
QString compactText(const QString& text);

} // namespace multimeter

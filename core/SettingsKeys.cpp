/*
 * Builds the QML table by expanding the header's key list again, so a key added there appears here
 * too.
 */
#include "core/SettingsKeys.h"

namespace SettingsKeys {

namespace {
// Without this overload a const char* would convert to bool, and the text defaults would reach QML
// as true.
QVariant toVariant(Text text)
{
    return QString::fromLatin1(text);
}
QVariant toVariant(bool value)
{
    return value;
}
QVariant toVariant(int value)
{
    return value;
}
QVariant toVariant(double value)
{
    return value;
}

template <typename T>
QVariantMap entry(const Key<T>& key)
{
    QVariantMap map;
    map.insert(QStringLiteral("group"), key.groupName());
    map.insert(QStringLiteral("key"), key.keyName());
    // GenSettings::readKey() converts by this value's type: 0.92 must stay a double, 8000 an int.
    map.insert(QStringLiteral("defaultValue"), toVariant(key.defaultValue));
    return map;
}
} // namespace

QVariantMap qmlTable()
{
    QVariantMap table;
#define AMPLIQ_QML_SETTINGS_KEY(constant, type, group, key, defaultValue) \
    table.insert(QStringLiteral(#constant), entry(constant));
    AMPLIQ_SETTINGS_KEYS(AMPLIQ_QML_SETTINGS_KEY)
#undef AMPLIQ_QML_SETTINGS_KEY
    return table;
}

} // namespace SettingsKeys

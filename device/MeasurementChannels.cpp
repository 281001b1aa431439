/*
 * Derives file column names and a QML lookup map from the channel table, and stops the build when
 * a channel's index differs from its place in that table.
 */
#include "device/MeasurementChannels.h"

#include <QString>

namespace measurement {

QString columnName(const Channel& channel)
{
    return QLatin1String(channel.column) + QLatin1Char('_') + QLatin1String(channel.unit);
}

const char* quantityName(Quantity quantity)
{
    switch (quantity) {
    case Quantity::Voltage:
        return "voltage";
    case Quantity::Current:
        return "current";
    case Quantity::Power:
        return "power";
    case Quantity::Charge:
        return "charge";
    case Quantity::Time:
        return "time";
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can
    // still warn when a new quantity has no case.
    return "";
}

QVariantMap qmlTable()
{
    QVariantMap table;
    for (const Channel& c : kChannels) {
        table.insert(QLatin1String(c.property),
                     QVariantMap { { QStringLiteral("index"), c.index },
                                   { QStringLiteral("unit"), QLatin1String(c.unit) },
                                   { QStringLiteral("decimals"), c.decimals },
                                   { QStringLiteral("column"), columnName(c) },
                                   { QStringLiteral("quantity"), QLatin1String(quantityName(c.quantity)) } });
    }
    return table;
}

} // namespace measurement

namespace {
constexpr bool indicesFollowPacketOrder()
{
    // Code that indexes the table by channel number relies on this: if rows 3 and 4 were swapped,
    // kChannels[3].index would be 4 and compilation would fail.
    for (std::size_t i = 0; i < measurement::kChannels.size(); ++i)
        if (measurement::kChannels[i].index != static_cast<int>(i))
            return false;
    return true;
}
static_assert(indicesFollowPacketOrder(), "the channel table is in packet order");
} // namespace

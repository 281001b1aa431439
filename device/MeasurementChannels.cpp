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
    return "";
}

} // namespace measurement

namespace {
constexpr bool indicesFollowPacketOrder()
{
    for (std::size_t i = 0; i < measurement::kChannels.size(); ++i)
        if (measurement::kChannels[i].index != static_cast<int>(i))
            return false;
    return true;
}
static_assert(indicesFollowPacketOrder(), "the channel table is in packet order");
} // namespace

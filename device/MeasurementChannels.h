#pragma once

#include "device/MeasurementChannelList.h"
#include "device/PacketCodec.h"

#include <QLatin1String>
#include <QVariantMap>
#include <array>

// The channel table in C++ terms, made from the one list of the 14 values
// (device/MeasurementChannelList.h).
namespace measurement {

// Index of each value in the packet and in packet::MeasurementValues.
#define AMPLIQ_CHANNEL_INDEX(index, indexName, ...) indexName = index,
enum Index
{
    AMPLIQ_MEASUREMENT_CHANNELS(AMPLIQ_CHANNEL_INDEX)
};
#undef AMPLIQ_CHANNEL_INDEX

enum class Quantity
{
    Voltage,
    Current,
    Power,
    Charge,
    Time
};

struct Channel
{
    int index;            // position in the packet and in packet::MeasurementValues
    const char* property; // HidLink property
    const char* column;   // file column stem
    const char* unit;     // SI symbol as files write it
    int decimals;         // digits a reading shows
    Quantity quantity;
};

#define AMPLIQ_CHANNEL_ENTRY(index, indexName, property, column, unit, decimals, quantity) \
    { index, #property, column, unit, decimals, Quantity::quantity },
inline constexpr std::array<Channel, packet::kMeasurementValueCount> kChannels { { AMPLIQ_MEASUREMENT_CHANNELS(
    AMPLIQ_CHANNEL_ENTRY) } };
#undef AMPLIQ_CHANNEL_ENTRY

// "main_voltage_V": the column stem, an underscore and the unit.
QString columnName(const Channel& channel);
const char* quantityName(Quantity quantity);

// For QML: property name -> { "index", "unit", "decimals", "column",
// "quantity" }.
QVariantMap qmlTable();

} // namespace measurement

#pragma once

#include "device/PacketCodec.h"

#include <QLatin1String>
#include <array>

// The 14 values of a measurement packet, in packet order: one table that
// pages, the session recorder and the exports read instead of retyping
// names and units. `property` is the HidLink property, `column` the name
// files use (with the unit appended: "main_voltage_V"), `decimals` what a
// reading shows.
namespace measurement {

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

inline constexpr std::array<Channel, packet::kMeasurementValueCount> kChannels { {
    { 0, "mainInputVoltage", "main_voltage", "V", 3, Quantity::Voltage },
    { 1, "mainOutputCurrent", "main_current", "A", 3, Quantity::Current },
    { 2, "mainPower", "main_power", "W", 3, Quantity::Power },
    { 3, "mainMah", "main_capacity", "mAh", 3, Quantity::Charge },
    { 4, "mainTimeSec", "main_time", "s", 0, Quantity::Time },
    { 5, "typeCInputVoltage", "typec_voltage", "V", 3, Quantity::Voltage },
    { 6, "typeCInputCurrent", "typec_current", "A", 3, Quantity::Current },
    { 7, "typeCInputPower", "typec_power", "W", 3, Quantity::Power },
    { 8, "typeCDPlusVoltage", "typec_dplus", "V", 2, Quantity::Voltage },
    { 9, "typeCDMinusVoltage", "typec_dminus", "V", 2, Quantity::Voltage },
    { 10, "typeCCC1Voltage", "typec_cc1", "V", 2, Quantity::Voltage },
    { 11, "typeCCC2Voltage", "typec_cc2", "V", 2, Quantity::Voltage },
    { 12, "typeCMah", "typec_capacity", "mAh", 3, Quantity::Charge },
    { 13, "typeCTimeSec", "typec_time", "s", 0, Quantity::Time },
} };

// "main_voltage_V": the column stem, an underscore and the unit.
QString columnName(const Channel& channel);
const char* quantityName(Quantity quantity);

} // namespace measurement

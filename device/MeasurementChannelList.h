#pragma once

// The 14 values of a measurement packet, in packet order, each named once:
// its index constant, the HidLink property, the name files use (with the unit
// appended: "main_voltage_V"), the unit, the digits a reading shows and the
// kind of quantity. The link's properties and getters, the table below, the
// recorder's columns, the sigrok channel names and the pages' units and
// decimals (HidLink.channels) are all made from this one list.
//
//   X(index, IndexName, property, column, unit, decimals, Quantity)
//
// moc expands the list too, so HidLink's Q_PROPERTY lines come from it.
#define AMPLIQ_MEASUREMENT_CHANNELS(X)                                            \
    X(0, MainInputVoltage, mainInputVoltage, "main_voltage", "V", 3, Voltage)     \
    X(1, MainOutputCurrent, mainOutputCurrent, "main_current", "A", 3, Current)   \
    X(2, MainPower, mainPower, "main_power", "W", 3, Power)                       \
    X(3, MainMah, mainMah, "main_capacity", "mAh", 3, Charge)                     \
    X(4, MainTimeSec, mainTimeSec, "main_time", "s", 0, Time)                     \
    X(5, TypeCInputVoltage, typeCInputVoltage, "typec_voltage", "V", 3, Voltage)  \
    X(6, TypeCInputCurrent, typeCInputCurrent, "typec_current", "A", 3, Current)  \
    X(7, TypeCInputPower, typeCInputPower, "typec_power", "W", 3, Power)          \
    X(8, TypeCDPlusVoltage, typeCDPlusVoltage, "typec_dplus", "V", 2, Voltage)    \
    X(9, TypeCDMinusVoltage, typeCDMinusVoltage, "typec_dminus", "V", 2, Voltage) \
    X(10, TypeCCC1Voltage, typeCCC1Voltage, "typec_cc1", "V", 2, Voltage)         \
    X(11, TypeCCC2Voltage, typeCCC2Voltage, "typec_cc2", "V", 2, Voltage)         \
    X(12, TypeCMah, typeCMah, "typec_capacity", "mAh", 3, Charge)                 \
    X(13, TypeCTimeSec, typeCTimeSec, "typec_time", "s", 0, Time)

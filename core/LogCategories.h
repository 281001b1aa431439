#pragma once

#include <QLoggingCategory>

// Console output, one category per area, so that an area can be turned off
// with QT_LOGGING_RULES (e.g. "ampliq.device.debug=false"). The diagnostic
// log files are separate and follow the settings, not these rules.
Q_DECLARE_LOGGING_CATEGORY(lcApp)      // "ampliq.app": start-up, settings, presentation support
Q_DECLARE_LOGGING_CATEGORY(lcDevice)   // "ampliq.device": the HID link
Q_DECLARE_LOGGING_CATEGORY(lcFirmware) // "ampliq.firmware": the system manager
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)   // "ampliq.update": the application update

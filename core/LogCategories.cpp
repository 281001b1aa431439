/*
 * Defines the logging categories; given no level, they start with debug messages enabled.
 */
#include "core/LogCategories.h"

Q_LOGGING_CATEGORY(lcApp, "ampliq.app")
Q_LOGGING_CATEGORY(lcDevice, "ampliq.device")
Q_LOGGING_CATEGORY(lcFirmware, "ampliq.firmware")
Q_LOGGING_CATEGORY(lcUpdate, "ampliq.update")

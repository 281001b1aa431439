#include "platform/HidrawDescriptor.h"

// Windows builds use hidapi 0.14 or later, which reads the descriptor
// itself; there is no hidraw node to fall back to.
int readHidrawReportDescriptor(const QByteArray&, unsigned char*, int, const QString&)
{
    return -1;
}

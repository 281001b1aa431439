#include "platform/SingleInstance.h"

QString singleInstanceServerName()
{
    return QStringLiteral("org.Ampliq.SingleInstance");
}

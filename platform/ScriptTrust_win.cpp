/*
 * Accepts every script: the path comes back unresolved and reason stays empty.
 */
#include "platform/ScriptTrust.h"

ScriptTrust checkScriptTrust(const QString& scriptPath, const ScriptTrustRule&)
{
    ScriptTrust trust;
    trust.path = scriptPath;
    return trust;
}

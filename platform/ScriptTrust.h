#pragma once

#include <QString>

// Whether a script may be run with administrator rights: nobody but the
// administrator may be able to change what it holds before the permission
// prompt is answered.
struct ScriptTrustRule
{
    // Owner that the file and each folder above it must have (root).
    unsigned ownerUid = 0;
    // The walk up the folders ends with this folder. Tests stop below their
    // temporary folder, whose parents (/tmp) are writable by everyone.
    QString top = QStringLiteral("/");
};

struct ScriptTrust
{
    QString path;   // the script with every link resolved: the file that was checked, and is to run
    QString reason; // empty when the script may run; otherwise why not, naming the file or folder
};

// Linux: the file and every folder above it must be owned by rule.ownerUid
// and writable by neither group nor others. Windows keeps the scripts in the
// installation folder, which only administrators can write; nothing is
// refused there.
ScriptTrust checkScriptTrust(const QString& scriptPath, const ScriptTrustRule& rule = ScriptTrustRule());

#pragma once

#include <QString>

// Full name of the single-instance guard. On Windows the plain name
// "org.Ampliq.SingleInstance" (a per-session named pipe); on Linux the same
// name inside the per-user runtime folder, so two users never see or remove
// each other's guard.
QString singleInstanceServerName();

// Lock file held around the probe, the removal of a stale entry and the
// listen, so that two copies started at the same moment cannot both decide
// they are the first. Beside the guard, in a folder only this user can write.
QString singleInstanceLockPath();

#pragma once

#include <QString>

// Full name of the single-instance guard. On Windows the plain name
// "org.Ampliq.SingleInstance" (a per-session named pipe); on Linux the same
// name inside the per-user runtime folder, so two users never see or remove
// each other's guard.
QString singleInstanceServerName();

#pragma once

#include <optional>

// The program's own options, read before any application object, window,
// settings store or single-instance guard exists: "--help" and "--version"
// print and end with 0, anything unknown prints a short message and ends with
// 1. Qt's own start-up options (-platform, -style, ...) pass through to the
// application object. Returns the exit code when the program must end now,
// nothing when it starts normally.
std::optional<int> handleCommandLine(int argc, char** argv);

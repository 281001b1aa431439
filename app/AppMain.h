#pragma once

// The program from its command line to its exit code: the options, the
// single-instance guard, the application object and its event loop. The
// executables' main() functions call it (the demo's after taking its own
// options for the simulated instrument).
int ampliqMain(int argc, char* argv[]);

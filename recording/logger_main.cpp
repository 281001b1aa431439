// Entry of ampliq-logger (real instrument over hidraw) and ampliq-logger-demo
// (the simulated instrument): the same code, linked against different hid_*
// functions.
#include "recording/LoggerRun.h"

int main(int argc, char** argv)
{
    return runLoggerMain(argc, argv);
}

// Entry of ampliq-logger-demo: the logger against the simulated instrument,
// which also takes "--sim-devices N" (N simulated testers).
#include "recording/LoggerRun.h"
#include "sim/SimScenario.h"

int main(int argc, char** argv)
{
    return ampliqsim::runWithSimOptions(argc, argv, &runLoggerMain);
}

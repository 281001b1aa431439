// Entry of ampliq-demo: the same program against the simulated instrument,
// which also takes "--sim-devices N" (N simulated testers).
#include "app/AppMain.h"
#include "sim/SimScenario.h"

int main(int argc, char* argv[])
{
    return ampliqsim::runWithSimOptions(argc, argv, &ampliqMain);
}

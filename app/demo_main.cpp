// Entry of ampliq-demo: the same program against the simulated instrument,
// which also takes the simulated instrument's options (--sim-devices,
// --unplug-after, --replug-after, --scenario; see SimScenario.h).
#include "app/AppMain.h"
#include "sim/SimScenario.h"

int main(int argc, char* argv[])
{
    return ampliqsim::runWithSimOptions(argc, argv, &ampliqMain);
}

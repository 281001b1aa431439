// Entry of ampliq (the real instrument over hidraw).
#include "app/AppMain.h"

int main(int argc, char* argv[])
{
    return ampliqMain(argc, argv);
}

#include "SessionBus.h"

// Windows has no session bus to launch.
void doWithoutAbsentSessionBus()
{}

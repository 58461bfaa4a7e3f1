#include "os/SessionBus.h"

namespace platform {

// Windows has no session bus to launch.
void doWithoutAbsentSessionBus()
{}

} // namespace platform

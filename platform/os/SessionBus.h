#pragma once

namespace platform {

// Where the desktop has no session bus, makes the program do without one:
// left to itself, the first connection to the bus (Qt's accessibility bridge
// makes one at start) would launch a bus for the X display, which outlives the
// program. A bus the desktop runs is used as ever. Call before the
// application object exists.
void doWithoutAbsentSessionBus();

} // namespace platform

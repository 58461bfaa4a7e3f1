#include "os/HeldKeys.h"

namespace platform {

// The X server and Wayland compositors tell Qt the keyboard's state as the
// focus moves, so no release goes missing.
void releaseAltHeldByClosedWindows()
{}

} // namespace platform

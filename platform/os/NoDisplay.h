#pragma once

namespace platform {

// While the window system is being opened, Qt answers a display that cannot
// be reached with advice to reinstall the program and an abort, which a user
// or a script takes for a crash. Between these two calls such a failure ends
// the program instead with one line naming the display, and exit status 1.
void reportMissingDisplayWhileOpening();
// The window system is open: Qt's messages go where they went before.
void displayOpened();

} // namespace platform

#pragma once

namespace platform {

// A window that closes while Alt is held down, as Alt+F4 closes it, may never
// get the key's release: under Wine the X server sends it to no window once
// the one that had the focus is unmapped. Qt then takes the next press of
// Alt for the held key repeating and drops it, and that Alt does not enter
// the menu bar. From the call on, whenever a window of the application is
// hidden while Alt is down, the release is handed to Qt at once, on a window
// that stays; the real one, where it still comes, then releases a key that
// Qt no longer holds, which nothing acts on.
void releaseAltHeldByClosedWindows();

} // namespace platform

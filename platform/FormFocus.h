#pragma once

// A main window holds the focus itself when none of its controls does, as
// after its focused control was disabled. Screen readers hear of it: Qt tells
// them only that the control lost the focus, so they would go on believing
// the control has it and say nothing when it really gets it back.
// Installed once for the application.
void reportFocusOnMainWindows();

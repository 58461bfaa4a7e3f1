#pragma once

class QWidget;

// A main window holds the focus itself when none of its controls does, as
// after its focused control was disabled. Screen readers hear of it: Qt tells
// them only that the control lost the focus, so they would go on believing
// the control has it and say nothing when it really gets it back.
// Installed once for the application.
void reportFocusOnMainWindows();

// A main window that becomes active while none of its controls has the focus
// gives it to its first enabled tab stop, or else keeps it itself: so after a
// dialog closes, or the window is restored, the draw button has the focus
// again once it is enabled. Installed once for the application.
void focusFirstTabStopOnActivation();

// The same rule, applied now, for a window whose reactivation is decided at
// once (as a message box closes): a control that is enabled afterwards must
// not take the focus when the window system gets round to the reactivation.
void focusAsReactivated(QWidget *window);

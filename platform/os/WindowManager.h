#pragma once

#include <QMargins>

class QWidget;

// What the program's top-level windows ask of the window manager.

namespace platform {

// A single fixed border: the user cannot resize the window by dragging it,
// but can maximise it and restore it. Maximised, the window shows more of its
// face and nothing else: its controls keep their places and sizes. The
// window's present size is its design size; restored, it has it again.
void setSingleFixedBorder(QWidget *window);

// A bare popup of a fixed size, which the user can neither move nor resize:
// where the window manager moves it all the same, it goes back to where it
// was first shown.
void setImmovable(QWidget *window);

// For a window that is being shown for the first time (called from its Show
// event, before it is mapped): the frame that the window is going to get, for
// the caller to allow for as it centres the window. Null where the window
// manager has been asked to centre the frame on the client itself, and for a
// window without a frame.
QMargins frameForCentering(QWidget *window);

// While the modal dialog is shown, minimising it or any other window of the
// program minimises the whole program, and restoring any of them brings
// every one back, the dialog on top, so that the program never waits for a
// dialog that nothing on the screen shows.
void setMinimizedWithProgram(QWidget *dialog);

} // namespace platform

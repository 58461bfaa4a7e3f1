#pragma once

class QWidget;

// What the program's top-level windows ask of the window manager.

namespace platform {

// A single fixed border: the user cannot resize the window by dragging it,
// but can maximise it and restore it. Maximised, the window shows more of its
// face and nothing else: its controls keep their places and sizes. The
// window's present size is its design size; restored, it has it again.
void setSingleFixedBorder(QWidget *window);

// A bare popup of a fixed size, which the user can neither move nor resize.
void setImmovable(QWidget *window);

} // namespace platform

#pragma once

class QScreen;
class QWidget;

namespace platform {

// The screen that the program's windows open on: the one that holds the main
// window once it is shown, so that on a laptop with a projector the dialogs
// and boxes come up where the board is; before that, the window's own.
QScreen *homeScreen(const QWidget *window);

// Centres a top-level widget on its home screen's work area, frame and all.
// A window not shown yet is placed as it is shown, with the frame that the
// window manager tells beforehand, so that it appears once, in its place;
// where no frame can be known before, the frame is centred once it is.
void centerOnScreen(QWidget *window);

// Centres a window that is being shown for the first time, frame and all:
// called from its Show event or its showEvent(), before it is mapped, with
// its size final. With the frame that the platform tells then, or by the
// window manager, which is asked to centre the frame on the client, the
// window appears once, in its place.
void centerAsShown(QWidget *window);

} // namespace platform

#pragma once

class QScreen;
class QWidget;

namespace platform {

// The program's main window while it is shown, or none.
QWidget *shownMainWindow();

// The screen that the program's windows open on: the one that holds the main
// window once it is shown, so that on a laptop with a projector the dialogs
// and boxes come up where the board is; before that, the window's own.
QScreen *homeScreen(const QWidget *window);

// Centres a top-level widget on its home screen, frame and all. Before the
// window manager has framed it only the client can be centred; once the frame
// is known the whole window is moved to the centre, once.
void centerOnScreen(QWidget *window);

} // namespace platform

#pragma once

class QWidget;

// Centres a top-level widget on its screen, frame and all. Before the window
// manager has framed it only the client can be centred; once the frame is
// known the whole window is moved to the centre, once.
void centerOnScreen(QWidget *window);

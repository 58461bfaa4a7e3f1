#include "os/WindowManager.h"

#include <QWidget>
#include <QWindow>

namespace platform {

// Windows keeps a fixed-size window's border from being dragged and still
// maximises it when it has the maximise box, which a fixed size alone would
// leave out: the boxes are asked for by name.
void setSingleFixedBorder(QWidget *window)
{
    window->setWindowFlags(window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);
    window->setFixedSize(window->size());
}

// A window without a caption bar gives the user nothing to move it by.
void setImmovable(QWidget *window)
{
    window->setFixedSize(window->size());
}

// Windows tells a window's frame from its style as soon as the native window
// exists.
QMargins frameForCentering(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// On Windows every dialog is owned by the main window, which Windows
// minimises and restores together with the windows it owns.
void setMinimizedWithProgram(QWidget *)
{}

} // namespace platform

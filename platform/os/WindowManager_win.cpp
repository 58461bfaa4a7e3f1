#include "os/WindowManager.h"

#include <QWidget>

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

} // namespace platform

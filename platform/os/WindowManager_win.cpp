#include "os/WindowManager.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <windows.h>

namespace platform {

namespace {

// Windows gives a window that has no sizing border a single fixed one, and
// maximises it to the work area when it has the maximise box. Qt makes a
// sizing border for every framed window unless asked for a fixed dialog
// frame, and then leaves the maximise box out: it is added to the native
// window, whose frame it does not change, once the window exists.
class MaximiseBox final : public QObject
{
public:
    explicit MaximiseBox(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The native window exists and is not on the screen yet.
        if (event->type() == QEvent::Show)
            addMaximiseBox();
        return false;
    }

private:
    void addMaximiseBox() const
    {
        const auto hwnd = reinterpret_cast<HWND>(m_window->internalWinId());
        if (!hwnd)
            return;
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        if (style & WS_MAXIMIZEBOX)
            return;
        SetWindowLongPtrW(hwnd, GWL_STYLE, style | WS_MAXIMIZEBOX);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    QWidget *m_window;
};

} // namespace

// The design size is the least the window can have; maximised, it may have
// the whole work area, since Windows limits a maximised window to its
// largest size.
void setSingleFixedBorder(QWidget *window)
{
    window->setWindowFlags(window->windowFlags() | Qt::MSWindowsFixedSizeDialogHint |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint);
    window->setMinimumSize(window->size());
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    new MaximiseBox(window);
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

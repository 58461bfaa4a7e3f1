#include "os/HeldKeys.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <windows.h>

namespace platform {

namespace {

// The window that takes the focus from window: its owner, or else another
// window of the application that is shown.
QWidget *remainingWindow(const QWidget *window)
{
    if (QWidget *owner = window->parentWidget())
        return owner->window();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows) {
        if (other != window && other->isVisible() && other->internalWinId())
            return other;
    }
    return nullptr;
}

class AltReleaseOnClose final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !(GetAsyncKeyState(VK_MENU) & 0x8000))
            return false;
        if (const QWidget *remaining = remainingWindow(window)) {
            // Alt's release as Windows reports it: scan code 0x38, the key
            // down before, going up.
            constexpr LPARAM altUp = LPARAM(0xC0380001);
            PostMessageW(reinterpret_cast<HWND>(remaining->internalWinId()), WM_SYSKEYUP, VK_MENU,
                         altUp);
        }
        return false;
    }
};

} // namespace

void releaseAltHeldByClosedWindows()
{
    static AltReleaseOnClose *filter = nullptr;
    if (filter)
        return;
    filter = new AltReleaseOnClose(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform

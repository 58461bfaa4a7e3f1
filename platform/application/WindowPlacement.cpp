#include "application/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

QRect centeredIn(QWidget *window, const QSize &size)
{
    QScreen *screen = homeScreen(window);
    if (!screen)
        return QRect(window->pos(), size);
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry());
}

// The frame as the window manager reports it; none before it has told.
QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool frameKnown(const QWidget *window)
{
    return !frameOf(window).isNull();
}

// Moves the window so that its frame is centred; move() places the frame.
void centerFrame(QWidget *window)
{
    window->move(centeredIn(window, window->size().grownBy(frameOf(window))).topLeft());
}

// Waits for the first geometry in which the window has a frame, centres the
// frame and goes away. A platform without frames never gets one: then the
// client stays centred.
class FrameCentering : public QObject
{
public:
    explicit FrameCentering(QWidget *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Expose:
        case QEvent::WindowActivate: {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isVisible() && frameKnown(window)) {
                window->removeEventFilter(this);
                // After the event that told the frame: moving inside a show is undone.
                QMetaObject::invokeMethod(
                    window, [window] { centerFrame(window); }, Qt::QueuedConnection);
                deleteLater();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
};

} // namespace

QWidget *shownMainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && qobject_cast<QMainWindow *>(window))
            return window;
    }
    return nullptr;
}

QScreen *homeScreen(const QWidget *window)
{
    const QWidget *main = shownMainWindow();
    if (main && main != window)
        return main->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void centerOnScreen(QWidget *window)
{
    if (window->isVisible() && frameKnown(window)) {
        centerFrame(window);
        return;
    }
    window->setGeometry(centeredIn(window, window->size()));
    // A frameless window is all client: there is no frame to wait for.
    if (!(window->windowFlags() & Qt::FramelessWindowHint))
        new FrameCentering(window);
}

} // namespace platform

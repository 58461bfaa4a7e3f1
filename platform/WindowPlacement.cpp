/*
 * Centres a window in up to two steps. centerOnScreen() moves a visible, framed window at once;
 * otherwise it centres the client area and leaves an event filter, owned by the window, to make
 * the final move when a frame appears.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QRect centredIn(QWidget *window, const QSize &size)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(window->pos(), size);
    // With 1920x1040 available from 0,0, a size of 800x600 lands at 560,220.
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, screen->availableGeometry());
}

bool frameKnown(const QWidget *window)
{
    // The two differ by the frame's margins, so equal rectangles mean no frame yet.
    return window->frameGeometry() != window->geometry();
}

// Waits for the first geometry in which the window has a frame, centres the
// frame and goes away. A platform without frames never gets one: then the
// client stays centred.
class FrameCentring : public QObject
{
public:
    explicit FrameCentring(QWidget *window) : QObject(window) { window->installEventFilter(this); }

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
                // Removed before the move, whose own Move event would otherwise re-enter this
                // filter. The object is still running its handler, hence deleteLater() below.
                window->removeEventFilter(this);
                window->move(centredIn(window, window->frameGeometry().size()).topLeft());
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

void centerOnScreen(QWidget *window)
{
    if (window->isVisible() && frameKnown(window)) {
        window->move(centredIn(window, window->frameGeometry().size()).topLeft());
        return;
    }
    window->setGeometry(centredIn(window, window->size()));
    new FrameCentring(window);
}

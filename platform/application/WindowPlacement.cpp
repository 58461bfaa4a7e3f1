#include "application/WindowPlacement.h"

#include "application/MainWindow.h"
#include "os/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The client's geometry that puts the window, frame and all, in the middle
// of its home screen's work area: a panel of the desktop covers none of it.
QRect centeredClient(const QWidget *window, const QMargins &frame)
{
    QScreen *screen = homeScreen(window);
    if (!screen)
        return QRect(window->pos(), window->size());
    const QRect outer =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size().grownBy(frame),
                            screen->availableGeometry());
    return outer.marginsRemoved(frame);
}

// The frame as the window manager reports it once the window is shown; none
// before it has told.
QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Places the client, so that no idea of the frame's size that Qt may still
// hold from before the window manager told it comes into the position.
void centerFrame(QWidget *window, const QMargins &frame)
{
    window->setGeometry(centeredClient(window, frame));
}

// Centres the window as it is first shown.
class CenteredShowing : public QObject
{
public:
    explicit CenteredShowing(QWidget *window) : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *window = static_cast<QWidget *>(watched);
            window->removeEventFilter(this);
            centerAsShown(window);
            deleteLater();
        }
        return false;
    }
};

} // namespace

QScreen *homeScreen(const QWidget *window)
{
    const QWidget *main = shownMainWindow();
    if (main && main != window)
        return main->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void centerAsShown(QWidget *window)
{
    centerFrame(window, frameForCentering(window));
}

void centerOnScreen(QWidget *window)
{
    if (window->isVisible()) {
        centerFrame(window, frameOf(window));
        return;
    }
    // Until it is shown, where the client alone is centred.
    window->setGeometry(centeredClient(window, QMargins()));
    new CenteredShowing(window);
}

} // namespace platform

#include "widgets/MainMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QWindow>

namespace platform {

namespace {

// Qt's bridge to the accessibility bus holds each key from the window system
// back until the screen reader has seen it, then posts it again to its window,
// no longer spontaneous. The menu bar has by then taken a lone Alt on its way
// in and toggled its keyboard mode; played again, the key would toggle it
// back whenever Alt came up before the screen reader answered, as it does
// under a quick tap: the menu bar opened and closed at once. Alt played again
// is dropped, on the way to the menu bar's own window only and while the
// menu bar lives; every other key arrives as played. Seen beside a screen
// reader on Qt 6.4.2; Qt 6.8.2's bridge still holds and plays keys so.
// tst_mainwindow loneAltBesideAScreenReader plays the bridge's part, and
// fails without the filter on both.
//
// The keys are played to the window system's window, which the widget gets
// as it is first shown (and again should Qt make it anew): the filter follows.
class ReplayedAltFilter final : public QObject
{
public:
    ReplayedAltFilter(QMenuBar *menu, QWidget *window) : QObject(menu), m_window(window)
    {
        window->installEventFilter(this);
        followHandle();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                followHandle();
            return false;
        }
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            event->spontaneous() || watched != m_window->windowHandle())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Alt || key == Qt::Key_Meta;
    }

private:
    void followHandle()
    {
        // Installing again on the same window changes nothing.
        if (QWindow *handle = m_window->windowHandle())
            handle->installEventFilter(this);
    }

    QWidget *m_window;
};

} // namespace

MainMenu::MainMenu(QWidget *window) : QMenuBar(window)
{
    new ReplayedAltFilter(this, window);
    // Qt 6.4.2's and 6.8.2's menu bar goes into keyboard mode on a lone Alt,
    // never on F10; without the shortcut, e2e_keyboard's F10 rows and
    // tst_mainwindow focusOnReactivation fail.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MainMenu::toggleKeyboardMode);
    // Connected before any item's own handler, so it runs first. Qt
    // gives the focus back only to a control that had it (6.4.2, 6.8.2);
    // without this, e2e_keyboard drawsAfterAMenuCommandByKeys fails.
    connect(this, &QMenuBar::triggered, this, &MainMenu::leaveKeyboardMode);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now == this && old != this) {
            m_focusBefore = old && old->window() == this->window() ? old : nullptr;
            m_hadFocus = true;
        }
    });
}

void MainMenu::toggleKeyboardMode()
{
    // The menu bar's keyboard mode is what a lone Alt toggles: press and
    // release it on the window's behalf.
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window())
        target = window();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                            &release);
}

void MainMenu::leaveKeyboardMode()
{
    if (!hasFocus())
        return;
    QWidget *before = m_focusBefore;
    if (before && before->isEnabled() && before->isVisible() && before->window() == window())
        before->setFocus(Qt::MenuBarFocusReason);
    else
        window()->setFocus(Qt::MenuBarFocusReason);
}

bool MainMenu::event(QEvent *event)
{
    const bool handled = QMenuBar::event(event);
    // Keyboard mode ended (Escape, a second Alt or F10) with the focus still
    // here: the menu bar gives the focus up only to a control that had it,
    // never to the window itself, and then would keep Enter from it (Qt
    // 6.4.2, 6.8.2; e2e_keyboard menuLeftWithoutACommand and tst_mainwindow
    // focusOnReactivation fail otherwise). Out of keyboard mode no item is
    // selected.
    if (m_hadFocus && hasFocus() && !activeAction()) {
        m_hadFocus = false;
        leaveKeyboardMode();
    }
    return handled;
}

void MainMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenuBar::initStyleOption(option, action);
    // Styles draw an item as chosen only while its menu is down; in keyboard
    // mode the selected one must show too. So Fusion on Qt 6.4.2 and 6.8.2;
    // e2e_keyboard f10ShowsTheSelectedItem fails otherwise.
    if (hasFocus() && (option->state & QStyle::State_Selected))
        option->state |= QStyle::State_Sunken;
}

} // namespace platform

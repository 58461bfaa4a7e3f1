#include "application/MainWindow.h"

#include "core/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace platform {

namespace {

bool holdsFocusItself(const QWidget *window)
{
    return window->isActiveWindow() && !QApplication::focusWidget();
}

// Focusable, and focused while it holds the focus itself.
class MainWindowAccessible final : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        if (holdsFocusItself(widget()))
            state.focused = true;
        return state;
    }
};

QAccessibleInterface *mainWindowAccessible(const QString &, QObject *object)
{
    auto *window = qobject_cast<MainWindow *>(object);
    return window && window->isWindow() ? new MainWindowAccessible(window) : nullptr;
}

void applyActivationRule(QWidget *window)
{
    QWidget *focus = window->focusWidget();
    if (focus && focus != window)
        return;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    window->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

// Watches the application's windows for the activations of its main window,
// and for those of any other window, which cancel a decided reactivation.
class MainWindow::ActivationRule final : public QObject
{
public:
    explicit ActivationRule(MainWindow *window) : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }

    // Applied already: the coming activation is to leave the focus alone;
    // none is to come when Qt has the window active again, as some platforms
    // make it at once. Qt's active window, not the window system's: Windows
    // has activated the window as the box closed, and Qt hears of it only
    // afterwards, once the handler may have enabled the draw button.
    void decided() { m_decided = QApplication::activeWindow() != m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange) {
            // The reactivation that was decided is no longer to come once
            // the window is minimised first.
            if (m_window->isMinimized())
                m_decided = false;
            // Restored from the task bar: window managers need not take the
            // focus away from a window they minimise, so no activation may
            // follow, but to the user the window has just become active. So
            // on Qt 6.4.2's and 6.8.2's offscreen platform: without this,
            // tst_mainwindow focusOnReactivation (its restored rows) fails.
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            if ((change->oldState() & Qt::WindowMinimized) && !m_window->isMinimized() &&
                m_window->isActiveWindow())
                applyActivationRule(m_window);
            return false;
        }
        if (event->type() != QEvent::WindowActivate)
            return false;
        if (watched != m_window) {
            // Another window came first: the reactivation is no longer to come.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                m_decided = false;
            return false;
        }
        if (!std::exchange(m_decided, false))
            applyActivationRule(m_window);
        return false;
    }

private:
    MainWindow *m_window;
    bool m_decided = false;
};

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_activationRule(new ActivationRule(this))
{
    installAccessibleFactory(mainWindowAccessible);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (now || !old || old->window() != this)
            return;
        // Qt reports the lost focus after this signal, as a focus event of
        // the control that lost it; ours must come after that one to count.
        // Seen on Qt 6.4.2 and still so on 6.8.2; reported at once, the
        // report is lost (tst_accessibility
        // focusOnTheWindowReachesScreenReaders).
        QTimer::singleShot(0, this, [this] {
            if (!holdsFocusItself(this))
                return;
            QAccessibleEvent event(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        });
    });
}

void MainWindow::focusAsReactivated(QWidget *window)
{
    if (!window || (window->focusWidget() && window->focusWidget() != window))
        return;
    applyActivationRule(window);
    // Already active again, as some platforms do at once: nothing is to come.
    if (auto *main = qobject_cast<MainWindow *>(window))
        main->m_activationRule->decided();
}

MainWindow *shownMainWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *main = qobject_cast<MainWindow *>(window); main && main->isVisible())
            return main;
    }
    return nullptr;
}

} // namespace platform

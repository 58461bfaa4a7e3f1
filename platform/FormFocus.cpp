/*
 * Keeps the keyboard focus of main windows, and what screen readers are told of it, in step
 * through two hooks on the application. One watches focus changes and announces the window itself
 * once no control has the focus; the other filters window activation and looks for a control to
 * focus. focusAsReactivated applies that second rule early and leaves a note in decidedActivation,
 * which the filter uses up at the next activation of that window.
 */
#include "FormFocus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

bool holdsFocusItself(const QWidget *window)
{
    return window->isActiveWindow() && !QApplication::focusWidget();
}

class MainWindowAccessible final : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(QWidget *window) : QAccessibleWidget(window, QAccessible::Window)
    {}

    // Must agree with the focus event sent below, as a reader may query the state on hearing it.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        if (holdsFocusItself(widget()))
            state.focused = true;
        return state;
    }
};

// nullptr leaves the object to the other factories.
QAccessibleInterface *mainWindowFactory(const QString &, QObject *object)
{
    auto *window = qobject_cast<QMainWindow *>(object);
    if (window && window->isWindow())
        return new MainWindowAccessible(window);
    return nullptr;
}

void focusChanged(QWidget *old, QWidget *now)
{
    // Only a control losing the focus to nothing matters here.
    if (now || !old)
        return;
    // Qt reports the lost focus after this signal, as a focus event of the
    // control that lost it; ours must come after that one to count.
    QTimer::singleShot(0, old->window(), [window = QPointer<QWidget>(old->window())] {
        // Checked again, because by now the window may be gone or another control may have the
        // focus.
        if (!window || !holdsFocusItself(window) || !qobject_cast<QMainWindow *>(window))
            return;
        QAccessibleEvent event(window.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}

bool isMainWindow(const QObject *object)
{
    const auto *window = qobject_cast<const QMainWindow *>(object);
    return window && window->isWindow();
}

// The window whose coming reactivation has already been decided.
QPointer<QWidget> decidedActivation;

void applyActivationRule(QWidget *window)
{
    // Also set while the window is inactive: the control that gets the focus back on activation
    // keeps its claim.
    QWidget *focus = window->focusWidget();
    if (focus && focus != window)
        return;
    // The focus chain is a ring, so coming back to the window means that no control qualified.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // isVisibleTo ignores whether the window itself is shown, so a hidden window still finds
        // its tab stop.
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(window)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    window->setFocus(Qt::ActiveWindowFocusReason);
}

class ActivationRule final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only looks on: it returns false on every path, so the activation is still delivered.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowActivate || !isMainWindow(watched))
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (decidedActivation == window) {
            decidedActivation = nullptr;
            return false;
        }
        applyActivationRule(window);
        return false;
    }
};

} // namespace

void focusFirstTabStopOnActivation()
{
    static bool installed = false;
    if (installed)
        return;
    // A second filter would find decidedActivation already cleared and apply the rule after all.
    installed = true;
    qApp->installEventFilter(new ActivationRule(qApp));
}

void focusAsReactivated(QWidget *window)
{
    // With a control already holding the claim there is nothing to decide, and decidedActivation
    // stays untouched.
    if (!window || (window->focusWidget() && window->focusWidget() != window))
        return;
    applyActivationRule(window);
    // Already active again, as some platforms do at once: nothing is to come.
    decidedActivation = window->isActiveWindow() ? nullptr : window;
}

void reportFocusOnMainWindows()
{
    static bool installed = false;
    if (installed)
        return;
    // Connecting twice would announce each loss of focus twice.
    installed = true;
    QAccessible::installFactory(mainWindowFactory);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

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

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        if (holdsFocusItself(widget()))
            state.focused = true;
        return state;
    }
};

QAccessibleInterface *mainWindowFactory(const QString &, QObject *object)
{
    auto *window = qobject_cast<QMainWindow *>(object);
    if (window && window->isWindow())
        return new MainWindowAccessible(window);
    return nullptr;
}

void focusChanged(QWidget *old, QWidget *now)
{
    if (now || !old)
        return;
    // Qt reports the lost focus after this signal, as a focus event of the
    // control that lost it; ours must come after that one to count.
    QTimer::singleShot(0, old->window(), [window = QPointer<QWidget>(old->window())] {
        if (!window || !holdsFocusItself(window) || !qobject_cast<QMainWindow *>(window))
            return;
        QAccessibleEvent event(window.data(), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    });
}

} // namespace

void reportFocusOnMainWindows()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(mainWindowFactory);
    QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

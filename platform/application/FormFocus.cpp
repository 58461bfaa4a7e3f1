#include "application/FormFocus.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace platform {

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

// A question box whose title is the word that screen readers say for its
// role anyway ("uyarı", an alert, in Turkish): the name would be said twice.
class QuestionAccessible final : public QAccessibleWidget
{
public:
    explicit QuestionAccessible(QMessageBox *box)
        : QAccessibleWidget(box, QAccessible::AlertMessage)
    {}

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QMessageBox *>(widget());
        switch (t) {
        case QAccessible::Value:
            return box->text();
        case QAccessible::Help:
            return box->informativeText();
        case QAccessible::Name:
            return QString();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *mainWindowFactory(const QString &, QObject *object)
{
    auto *box = qobject_cast<QMessageBox *>(object);
    if (box && box->property(titleIsItsRole).toBool())
        return new QuestionAccessible(box);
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
    // control that lost it; ours must come after that one to count. Seen on
    // Qt 6.4.2 and still so on 6.8.2; reported at once, the report is lost
    // (tst_accessibility focusOnTheWindowReachesScreenReaders).
    QTimer::singleShot(0, old->window(), [window = QPointer<QWidget>(old->window())] {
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

class ActivationRule final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The reactivation that was decided is no longer to come once
        // another window is activated or this one is minimised first.
        if (event->type() == QEvent::WindowStateChange && isMainWindow(watched)) {
            auto *window = static_cast<QWidget *>(watched);
            if (window == decidedActivation && window->isMinimized())
                decidedActivation = nullptr;
            // Restored from the task bar: window managers need not take the
            // focus away from a window they minimise, so no activation may
            // follow, but to the user the window has just become active.
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized() &&
                window->isActiveWindow())
                applyActivationRule(window);
            return false;
        }
        if (event->type() != QEvent::WindowActivate)
            return false;
        if (!isMainWindow(watched)) {
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                decidedActivation = nullptr;
            return false;
        }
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

void focusAsReactivated(QWidget *window)
{
    if (!window || (window->focusWidget() && window->focusWidget() != window))
        return;
    applyActivationRule(window);
    // Already active again, as some platforms do at once: nothing is to come.
    decidedActivation = window->isActiveWindow() ? nullptr : window;
}

namespace {
// Two would filter each activation twice, and the first to go would take the
// other's accessibility factory with it.
int focusRulesAlive = 0;
} // namespace

FocusRules::FocusRules() : m_activationRule(std::make_unique<ActivationRule>())
{
    Q_ASSERT_X(focusRulesAlive == 0, "FocusRules", "one at a time");
    ++focusRulesAlive;
    qApp->installEventFilter(m_activationRule.get());
    QAccessible::installFactory(mainWindowFactory);
    m_focusReports = QObject::connect(qApp, &QApplication::focusChanged, qApp, &focusChanged);
}

FocusRules::~FocusRules()
{
    QObject::disconnect(m_focusReports);
    QAccessible::removeFactory(mainWindowFactory);
    decidedActivation = nullptr;
    --focusRulesAlive;
}

} // namespace platform

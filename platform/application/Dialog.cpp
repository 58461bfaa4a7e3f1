/*
 * Builds a centred window of a given client size and gives it an accessible form that also lists
 * open popups. The factory wraps top-level Dialog objects in a DialogAccessible, whose
 * childCount(), child() and indexOfChild() share one numbering: the widget's own children first,
 * then what shownPopups() finds. That list is computed afresh at each call, so an index holds only
 * until a popup opens or closes.
 */
#include "application/Dialog.h"

#include "application/WindowPlacement.h"
#include "core/AccessibleFactory.h"
#include "core/PixelFont.h"
#include "os/WindowManager.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QShortcut>

namespace platform {

namespace {

// The popups shown below window's controls that screen readers are told
// hang below window (a numeric field's calculator): no popup window is a
// child of its window for them otherwise.
QList<QWidget *> shownPopups(const QWidget *window)
{
    QList<QWidget *> shown;
    for (QWidget *popup : window->findChildren<QWidget *>()) {
        if (!popup->isVisible() || popup->windowType() != Qt::Popup)
            continue;
        // A popup counts only if its own accessible form names this window as parent; one that
        // reports another parent, or has no accessible form, is left out.
        const QAccessibleInterface *own = QAccessible::queryAccessibleInterface(popup);
        const QAccessibleInterface *parent = own ? own->parent() : nullptr;
        if (parent && parent->object() == window)
            shown << popup;
    }
    return shown;
}

// A dialog, with those popups after its own children.
class DialogAccessible final : public QAccessibleWidget
{
public:
    explicit DialogAccessible(QDialog *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(shownPopups(widget()).size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QWidget *> popups = shownPopups(widget());
        // An index taken before a popup closed can lie past the end, which gives null.
        return index - own < popups.size()
                   ? QAccessible::queryAccessibleInterface(popups.at(index - own))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleWidget::indexOfChild(child);
        // A child the base class does not know may still be a popup; the cast below needs the
        // object to be a widget.
        if (own >= 0 || !child || !child->object() || !child->object()->isWidgetType())
            return own;
        const qsizetype at = shownPopups(widget()).indexOf(static_cast<QWidget *>(child->object()));
        // With 5 own children the second popup is at 5 + 1 = 6, and child(6) leads back to it.
        return at < 0 ? -1 : QAccessibleWidget::childCount() + int(at);
    }
};

QAccessibleInterface *dialogAccessible(const QString &, QObject *object)
{
    auto *dialog = qobject_cast<Dialog *>(object);
    return dialog && dialog->isWindow() ? new DialogAccessible(dialog) : nullptr;
}

} // namespace

Dialog::Dialog(QWidget *parent, Qt::WindowFlags flags, const QString &name, const QString &title,
               const QSize &clientSize)
    : QDialog(parent, flags)
{
    installAccessibleFactory(dialogAccessible);
    setObjectName(name);
    setWindowTitle(title);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    resize(clientSize);
    if (flags & Qt::FramelessWindowHint)
        setImmovable(this);
    else
        setSingleFixedBorder(this);
    setMinimizedWithProgram(this);
    // Comes after resize(), because the position is worked out from the window's size.
    centerOnScreen(this);

    auto *closeKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject, and so close, the dialog on this key.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform

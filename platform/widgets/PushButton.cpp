#include "widgets/PushButton.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    // A button looks the same on any face: the colour a panel carries in its
    // palette for its labels is not the button's.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Window));
    setPalette(pal);
}

void PushButton::setFontColor(TColor color)
{
    QPalette pal = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::ButtonText, toQColor(color));
    setPalette(pal);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries the keypad modifier; it is still Enter alone.
    const bool plainEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainEnter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace platform

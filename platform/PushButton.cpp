/*
 * Makes a push button react to plain Enter by handling the key before QPushButton sees it; other
 * keys go on to the base class.
 */
#include "PushButton.h"

#include <QKeyEvent>

PushButton::PushButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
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
        // Returning here keeps Enter from the base class, which could let it reach the dialog's
        // default button.
        return;
    }
    QPushButton::keyPressEvent(event);
}

#include "widgets/PushButton.h"

#include "core/DeviceText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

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

// As the style draws a button, with its caption drawn apart, in the device's
// pixels where the caption's font needs them.
void PushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton bare = option;
    bare.text.clear();
    painter.drawControl(QStyle::CE_PushButton, bare);
    QStyleOptionButton label = option;
    const DeviceText text(painter,
                          style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
    label.rect = text.rect().toRect();
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
}

} // namespace platform

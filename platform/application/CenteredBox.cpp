/*
 * Marks the box as already moved, so that QDialog does not position it itself, and centres it once
 * the base class has handled the show.
 */
#include "application/CenteredBox.h"

#include "application/WindowPlacement.h"

#include <QShowEvent>

namespace platform {

CenteredBox::CenteredBox(QWidget *parent) : QMessageBox(parent)
{
    setAttribute(Qt::WA_Moved);
}

CenteredBox::CenteredBox(Icon icon, const QString &title, const QString &text,
                         StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    setAttribute(Qt::WA_Moved);
}

void CenteredBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // A spontaneous show comes from the window system and must not move the box again.
    if (!event->spontaneous())
        centerAsShown(this);
}

} // namespace platform

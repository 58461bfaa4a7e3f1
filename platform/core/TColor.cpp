/*
 * Turns a stored colour into a QColor, either by unpacking its bytes or by asking the application
 * palette afresh on each call, so later calls follow a changed palette.
 */
#include "core/TColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

QColor toQColor(TColor color)
{
    // clMaroon, 0x000080, gives red 128, green 0, blue 0.
    if (!isRoleColor(color))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    const QPalette palette = QGuiApplication::palette();
    switch (color) {
    case clWindow:
        return palette.color(QPalette::Active, QPalette::Base);
    case clBtnFace:
        return palette.color(QPalette::Active, QPalette::Window);
    case clGrayText:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case clWindowText:
    default:
        return palette.color(QPalette::Active, QPalette::WindowText);
    }
}

} // namespace platform

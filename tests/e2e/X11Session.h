#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// Drives programs on the X server in DISPLAY as a user would: xdotool for
// input and window lookup, the screen itself for what they show.
class X11Session
{
public:
    // Runs xdotool; returns its standard output, or a null string when it failed.
    static QString xdotool(const QStringList &arguments, int timeoutMs = 10000);
    // The id of a visible window whose title contains name, or 0 if none.
    static quint64 findWindow(const QString &name);
    // The window's client area in screen coordinates, without the frame.
    static QRect clientGeometry(quint64 window);
    // Presses and releases keys, like "Return" or "alt+F4", on the focused window.
    static bool key(const QString &keys);
    static bool type(const QString &text);
    // A real left click at a point of the screen.
    static bool click(const QPoint &at);
    static QImage grabScreen();
};

// Cells of the board, read off a screenshot of the main window's client area.
namespace Board {
enum class Cell { Teal, Yellow, Aqua, White, Other };
// The colour of cell n (1 to 90) at a point inside its bevel.
Cell cellAt(const QImage &screen, const QPoint &client, int n);
int count(const QImage &screen, const QPoint &client, Cell colour);
} // namespace Board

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
    // Starts program with extra environment and arguments and waits up to
    // timeoutMs for its visible window titled title; returns the window's id, or 0.
    static quint64 startAndFind(QProcess &program, const QString &path, const QString &title,
                                const QProcessEnvironment &extra = {},
                                const QStringList &arguments = {}, int timeoutMs = 20000);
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
    // The visible titled windows, one "id geometry title" a line, for a failure's log.
    static QString windowList();
    // Where item index of the main window's menu bar lies on the screen, the
    // client area being at client: a menu bar with the same items in this
    // process, same style and fonts, tells.
    static QPoint menuItem(const QPoint &client, int index, int scale = 1);
};

// Cells of the board, read off a screenshot of the main window's client area.
namespace Board {
enum class Cell { Teal, Yellow, Aqua, White, Other };
// The colour of cell n (1 to 90) at a point inside its bevel, on a screen
// where one layout pixel is scale device pixels.
Cell cellAt(const QImage &screen, const QPoint &client, int n, int scale = 1);
int count(const QImage &screen, const QPoint &client, Cell colour, int scale = 1);
// Where cell n lies in layout pixels, relative to the client area.
QRect cellRect(int n);
} // namespace Board

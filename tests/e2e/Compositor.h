#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// The Wayland compositor that tests/e2e/wayland-session started, seen as a
// user sees it: its whole output on screen, keys pressed through it.
// weston, KWin: its output shows on the outer X server, whose input it
// takes, and its XWayland is DISPLAY; sway: headless, grim reads its output
// and wtype types into it.
namespace Compositor {

inline constexpr int patience = 60000; // ms

bool isSway();
// The whole output as it is shown now; a null image if it cannot be read.
QImage screen();
// Presses and releases keys one after the other, in xdotool's words:
// "Return", "alt+F4", "F10".
bool press(const QStringList &keys);
// Runs a program to its end within patience; its standard output, or a null
// string when it failed.
QString run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Where the board's client area (below the menu bar) lies on screen: the
// teal that surrounds and fills its cells, 880x619. Null when no such area
// is on screen.
QRect board(const QImage &screen);
// Waits until the board shows with count cells of color; its area, or null.
QRect waitForBoard(int undrawn);

// Starts the program in the compositor's session with the environment that
// a desktop gives it, less the variables named in unset and plus extra.
void start(QProcess &program, const QString &path, const QProcessEnvironment &extra,
           const QStringList &unset);
void stop(QProcess &program);

// For a failed test function: saves the screen into the working folder.
void explainFailure();

} // namespace Compositor

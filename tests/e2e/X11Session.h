#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// Drives programs on the X server in DISPLAY as a user would: xdotool for
// input and window lookup, the screen itself for what they show.
//
// Every wait ends on a condition, within patience: on a machine busy with
// other work a window can take many seconds to come up or gain the focus.
class X11Session
{
public:
    static constexpr int patience = 60000; // ms

    // Starts program with extra environment and arguments, and without the
    // variables named in unset, and waits for its visible window titled
    // title; returns the window's id, or 0.
    static quint64 startAndFind(QProcess &program, const QString &path, const QString &title,
                                const QProcessEnvironment &extra = {},
                                const QStringList &arguments = {}, const QStringList &unset = {});
    // Waits until the window's place on the screen has held still for half a
    // second (it moves once its frame is known); false if it never did.
    static bool waitUntilSettled(quint64 window);
    // Ends program if it still runs.
    static void stop(QProcess &program);
    // Runs program to its end; returns its standard output, or a null string
    // when it failed or did not end within timeoutMs (it is killed then).
    // ForwardedChannels passes its output on instead, for a test's log.
    static QString run(const QString &program, const QStringList &arguments, int timeoutMs = 30000,
                       QProcess::ProcessChannelMode channels = QProcess::SeparateChannels);
    // Runs xdotool, as run() does.
    static QString xdotool(const QStringList &arguments, int timeoutMs = 30000)
    {
        return run(QStringLiteral("xdotool"), arguments, timeoutMs);
    }
    // The id of a visible window whose title matches the pattern name, or 0 if none.
    static quint64 findWindow(const QString &name);
    // Waits for a visible window matching name; returns its id, or 0.
    static quint64 waitForWindow(const QString &name);
    // Waits until no visible window matches name.
    static bool waitForNoWindow(const QString &name);
    // Waits until window has the keyboard focus, asking the window manager
    // for it if it does not come by itself.
    static bool focus(quint64 window);
    // The window's client area in screen coordinates, without the frame.
    static QRect clientGeometry(quint64 window);
    // The window with the frame the window manager put round it, from
    // _NET_FRAME_EXTENTS; the client alone if it has told none.
    static QRect frameGeometry(quint64 window);
    static quint64 rootWindow();
    // Gives window the focus, then presses and releases keys, like "Return" or "alt+F4".
    static bool key(quint64 window, const QString &keys);
    static bool type(quint64 window, const QString &text);
    // A real left click at a point of the screen.
    static bool click(const QPoint &at);
    static bool doubleClick(const QPoint &at);
    // Presses button at from, moves the pointer to to and releases it there,
    // with the modifier keys (like "alt") held down throughout.
    static bool drag(const QPoint &from, const QPoint &to, int button = 1,
                     const QString &modifiers = {});
    // Asks the window manager to change the window's state, as a taskbar
    // does: "add,maximized_vert,maximized_horz", say.
    static bool changeState(quint64 window, const QString &change);
    // The value of a property of the window as xprop prints it, after its
    // "= "; a null string if the window has no such property.
    static QString property(quint64 window, const QString &name);
    static QImage grabScreen();
    // The area of the screen once it has held still for half a second; a
    // null image if it never did.
    static QImage stillImage(const QRect &area);

    // The visible windows, one a line: id, title, geometry; the focused one marked.
    static QString windowList();
    // For a failed test function: prints the window list and saves a screenshot
    // into the working folder, named after the program and the function.
    static void explainFailure();
};

#pragma once

#include "Layout.h"
#include "X11Session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

// The program that an end-to-end test function drives, seen from outside:
// started afresh, its main window found, its board waited for; after a
// failure the screen is kept and the windows listed; then it is stopped.
// Each test function starts its own, so that none depends on what an earlier
// one did to the game, the window or the focus.
class ProgramUnderTest
{
public:
    struct Launch {
        // The program itself, or what starts it: env, wine.
        QString path = {};
        QStringList arguments = {};
        // Added to this process's environment, and left out of it.
        QProcessEnvironment extra = {};
        QStringList unset = {};
        // Device pixels to one layout pixel.
        int scale = 1;
    };

    ProgramUnderTest() = default;
    ProgramUnderTest(const ProgramUnderTest &) = delete;
    ProgramUnderTest &operator=(const ProgramUnderTest &) = delete;
    ~ProgramUnderTest() { X11Session::stop(m_process); }

    // Ends the program started before, if any, waits until no main window is
    // on the screen, and starts it as launch says; then waits until its main
    // window is in place, shows the whole board undrawn and has the focus.
    // Empty when it did; otherwise what went wrong, in words for QVERIFY2.
    [[nodiscard]] QString start(const Launch &launch);
    // For a test's cleanup(): after a failed function, the window list and a
    // screenshot; then the program is stopped. False if its window stayed on
    // the screen, where the next start would find it.
    [[nodiscard]] bool finish();
    // Ends it at once, if it runs.
    void stop() { X11Session::stop(m_process); }
    // Reads the window's place again, once something moved it.
    void locate();

    QProcess &process() { return m_process; }
    quint64 window() const { return m_window; }
    // The main window's client area on the screen, the menu bar included.
    QRect geometry() const { return m_geometry; }
    // Where the client area below the menu bar begins on the screen.
    QPoint client() const { return m_client; }
    int scale() const { return m_scale; }
    // How many cells show colour on the screen now.
    int count(Board::Cell color) const;
    // Presses Enter on the main window and waits until one more cell is drawn.
    [[nodiscard]] bool drawWithEnter();

private:
    QProcess m_process;
    quint64 m_window = 0;
    QRect m_geometry;
    QPoint m_client;
    int m_scale = 1;
};

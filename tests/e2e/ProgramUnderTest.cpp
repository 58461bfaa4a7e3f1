#include "ProgramUnderTest.h"

#include <QTest>

using namespace Qt::StringLiterals;

QString ProgramUnderTest::start(const Launch &launch)
{
    X11Session::stop(m_process);
    // The window found must be this start's.
    if (!X11Session::waitForNoWindow(Title::main))
        return u"a main window was on the screen before the program started"_s;
    m_scale = launch.scale;
    m_window = X11Session::startAndFind(m_process, launch.path, Title::main, launch.extra,
                                        launch.arguments, launch.unset);
    if (m_window == 0) {
        if (m_process.state() == QProcess::Running)
            return u"the program showed no window"_s;
        return u"the program ended without a window, exit code %1"_s.arg(m_process.exitCode());
    }
    locate();
    const int width = Board::client.width() * m_scale;
    if (m_geometry.width() != width)
        return u"the window is %1 pixels wide, not %2"_s.arg(m_geometry.width()).arg(width);
    // Painted, and so ready for input. The place is read again each time: a
    // window manager slowed down with the program (a sanitised build under
    // a compositor) can still move the window after it seemed to settle.
    int undrawn = 0;
    if (!QTest::qWaitFor(
            [&] {
                locate();
                return (undrawn = count(Board::Cell::Teal)) == 90;
            },
            X11Session::patience))
        return u"the board at %1,%2 showed %3 undrawn cells, not 90"_s.arg(m_geometry.x())
            .arg(m_geometry.y())
            .arg(undrawn);
    if (!X11Session::focus(m_window))
        return u"the window never got the focus"_s;
    return QString();
}

bool ProgramUnderTest::finish()
{
    if (QTest::currentTestFailed())
        X11Session::explainFailure();
    X11Session::stop(m_process);
    return X11Session::waitForNoWindow(Title::main);
}

void ProgramUnderTest::locate()
{
    m_geometry = X11Session::clientGeometry(m_window);
    m_client = Board::clientOrigin(m_geometry, m_scale);
}

int ProgramUnderTest::count(Board::Cell color) const
{
    return Board::count(X11Session::grabScreen(), m_client, color, m_scale);
}

bool ProgramUnderTest::drawWithEnter()
{
    const int undrawn = count(Board::Cell::Teal);
    return X11Session::key(m_window, u"Return"_s) &&
           QTest::qWaitFor([&] { return count(Board::Cell::Teal) == undrawn - 1; },
                           X11Session::patience);
}

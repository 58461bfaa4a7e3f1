/*
 * Asks preferredWindowSystems() for its answer under one set of environment values after another
 * and compares it with the expected one. The data function fills a table of four inputs and an
 * answer; the test function puts a row's inputs into the process environment and only then makes
 * the call. An empty input stands for a variable that is not set.
 */
#include "os/Desktop.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

// Which window system the program asks Qt for, from the desktop's
// environment: X11 wherever an X display is there, unless the user chose.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferred_data();
    void preferred();
};

void TestWindowSystem::preferred_data()
{
    // Each row streams its values in the order of these columns, whose names and types must match
    // what preferred() fetches.
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("asked");

    QTest::newRow("Wayland with XWayland: X first, Wayland should X not answer")
        << ":0"_ba
        << "wayland-0"_ba
        << "wayland"_ba
        << ""_ba
        << "xcb;wayland"_ba;
    // The same answer as the row above: the session type does not outweigh a Wayland display that
    // is named.
    QTest::newRow("Wayland's display named but the session said to be X11") << ":0"_ba
                                                                            << "wayland-0"_ba
                                                                            << "x11"_ba
                                                                            << ""_ba
                                                                            << "xcb;wayland"_ba;
    // Here the session type alone tells of Wayland; with x11 in its place, as in the X11-alone
    // row, the answer is empty.
    QTest::newRow("a Wayland session whose display is not named") << ":0"_ba
                                                                  << ""_ba
                                                                  << "wayland"_ba
                                                                  << ""_ba
                                                                  << "xcb;wayland"_ba;
    // Differs from the first row only in the choice, which turns the answer from xcb;wayland to
    // empty.
    QTest::newRow("the user chose Wayland") << ":0"_ba
                                            << "wayland-0"_ba
                                            << "wayland"_ba
                                            << "wayland"_ba
                                            << ""_ba;
    QTest::newRow("the user chose X11") << ":0"_ba
                                        << "wayland-0"_ba
                                        << ""_ba
                                        << "xcb"_ba
                                        << ""_ba;
    QTest::newRow("Wayland alone: Qt's own choice") << ""_ba
                                                    << "wayland-0"_ba
                                                    << "wayland"_ba
                                                    << ""_ba
                                                    << ""_ba;
    QTest::newRow("X11 alone: Qt's own choice is X11") << ":0"_ba
                                                       << ""_ba
                                                       << "x11"_ba
                                                       << ""_ba
                                                       << ""_ba;
    QTest::newRow("no display at all") << ""_ba
                                       << ""_ba
                                       << ""_ba
                                       << ""_ba
                                       << ""_ba;
}

void TestWindowSystem::preferred()
{
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, asked);

    // The environment belongs to the whole process, so a value left by the row before, or by the
    // shell that started the test, would stay in force if an empty one were not unset.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("DISPLAY", display);
    set("WAYLAND_DISPLAY", waylandDisplay);
    set("XDG_SESSION_TYPE", sessionType);
    set("QT_QPA_PLATFORM", chosen);
    QCOMPARE(QByteArray(preferredWindowSystems()), asked);
}

// Without a GUI application no platform plugin is loaded, so the test runs with no display and may
// change DISPLAY freely.
QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"

#include "Compositor.h"
#include "Layout.h"
#include "X11Session.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTest>

using namespace Qt::StringLiterals;

// The program on a Wayland desktop that runs X programs too (weston or KWin
// with XWayland), started as such a desktop starts it: WAYLAND_DISPLAY and
// DISPLAY both set, no platform chosen, Qt's Wayland platform installed. It
// is an X11 client there, and what holds on X11 holds: keys go through the
// compositor, as a user's do.
class TestXWaylandEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void isAnX11Client();
    void drawsOnEnter();
    void dialogsOpenAndCloseByKeys_data();
    void dialogsOpenAndCloseByKeys();
    void cleanup();

private:
    QProcess m_program;
    QRect m_board;
};

void TestXWaylandEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("OUTER_DISPLAY") && qEnvironmentVariableIsSet("DISPLAY") &&
                 qEnvironmentVariableIsSet("WAYLAND_DISPLAY"),
             "needs a compositor with XWayland (tests/e2e/wayland-session weston|kwin)");
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    if (platforms.entryList({u"libqwayland*"_s}, QDir::Files).isEmpty())
        QSKIP("Qt's Wayland platform (qt6-wayland) is not installed: Qt could not pick Wayland "
              "here, so this shows nothing");
}

void TestXWaylandEndToEnd::init()
{
    Compositor::start(m_program, QStringLiteral(TOMBALA_BINARY), {}, {u"QT_QPA_PLATFORM"_s});
    m_board = Compositor::waitForBoard(90);
    QVERIFY2(m_board.isValid(), "the board never showed whole with 90 undrawn cells");
}

void TestXWaylandEndToEnd::cleanup()
{
    if (QTest::currentTestFailed())
        Compositor::explainFailure();
    Compositor::stop(m_program);
    QVERIFY(QTest::qWaitFor([] { return !Compositor::board(Compositor::screen()).isValid(); },
                            Compositor::patience));
}

void TestXWaylandEndToEnd::isAnX11Client()
{
    const quint64 window = X11Session::findWindow(Title::main);
    QVERIFY2(window != 0, "the board is on screen, but not as a window of XWayland's");
    // The very window on screen.
    QCOMPARE(Board::clientOrigin(X11Session::clientGeometry(window)), m_board.topLeft());
}

void TestXWaylandEndToEnd::drawsOnEnter()
{
    QVERIFY(Compositor::press({u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QImage shot = Compositor::screen();
            return Board::count(shot, m_board.topLeft(), Board::Cell::Teal) == 89 &&
                   Board::count(shot, m_board.topLeft(), Board::Cell::Yellow) == 1;
        },
        Compositor::patience));
}

void TestXWaylandEndToEnd::dialogsOpenAndCloseByKeys_data()
{
    QTest::addColumn<QStringList>("opening");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("closing");
    QTest::newRow("the speed dialog, closed by Alt+F4")
        << QStringList{u"F10"_s, u"Right"_s, u"Return"_s} << Title::speed << u"alt+F4"_s;
    QTest::newRow("About, closed by Alt+F4")
        << QStringList{u"F10"_s, u"Right"_s, u"Right"_s, u"Return"_s} << Title::about
        << u"alt+F4"_s;
    QTest::newRow("the close question from Alt+F4, answered No")
        << QStringList{u"alt+F4"_s} << Title::question << u"Return"_s;
}

// Opened and closed by keys that go through the compositor.
void TestXWaylandEndToEnd::dialogsOpenAndCloseByKeys()
{
    QFETCH(QStringList, opening);
    QFETCH(QString, title);
    QFETCH(QString, closing);

    QVERIFY(Compositor::press(opening));
    const quint64 dialog = X11Session::waitForWindow(title);
    QVERIFY2(dialog != 0, "the window never opened");
    // The keys go where the compositor's focus is.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return X11Session::xdotool({u"getactivewindow"_s}).trimmed().toULongLong() ==
                            dialog;
                 },
                 Compositor::patience),
             "it never had the focus");
    QVERIFY(Compositor::press({closing}));
    QVERIFY2(X11Session::waitForNoWindow(title), "it did not close");
    QCOMPARE(m_program.state(), QProcess::Running);

    // The board has the keys again. weston gives it the focus back only when
    // XWayland lets the closed window's surface go, a second later: a key
    // pressed before that is lost, whatever the program does.
    const quint64 board = X11Session::findWindow(Title::main);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return X11Session::xdotool({u"getactivewindow"_s}).trimmed().toULongLong() ==
                            board;
                 },
                 Compositor::patience),
             "the board never had the focus back");
    drawsOnEnter();
}

QTEST_MAIN(TestXWaylandEndToEnd)
#include "tst_xwayland_e2e.moc"

/*
 * Checks window placement on a two-monitor X display. The run first finds the monitor that is not
 * primary; then, before each data row, init() starts the program, moves its window to that monitor
 * and waits until the board is drawn there. The row then opens one window by menu, key or window
 * manager request, compares its frame with the monitor's rectangle, and closes it with the program
 * still running. All of them share the program and the projector's rectangle.
 */
#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Writes a rectangle in X geometry style for failure messages: QRect(1280, 0, 1024, 768) gives
// "1024x768+1280+0".
QString describe(const QRect &r)
{
    return u"%1x%2+%3+%4"_s.arg(r.width()).arg(r.height()).arg(r.left()).arg(r.top());
}

} // namespace

// Two monitors side by side, as a caller with a laptop and a projector has
// them, the laptop's primary: once the board is on the projector, every
// window of the program opens there too.
class TestScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void opensOnTheBoardsScreen_data();
    void opensOnTheBoardsScreen();
    void cleanup();

private:
    ProgramUnderTest m_program;
    QRect m_projector;
};

void TestScreens::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A failure here ends the run before any test function, so the others can rely on m_projector
    // being set.
    QVERIFY2(screens.size() == 2, "needs two monitors (XVFB_MONITORS)");
    QScreen *primary = QGuiApplication::primaryScreen();
    m_projector = (screens.at(0) == primary ? screens.at(1) : screens.at(0))->availableGeometry();
}

void TestScreens::init()
{
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY)});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const quint64 window = m_program.window();
    // The board must start off the projector, or the move below would prove nothing.
    QVERIFY(!m_projector.intersects(X11Session::frameGeometry(window)));
    // The caller drags the board over to the projector.
    const QPoint on = m_projector.topLeft() + QPoint(100, 100);
    // Null alone counts as failure: windowmove prints nothing when it succeeds.
    QVERIFY(!X11Session::xdotool({u"windowmove"_s, QString::number(window), QString::number(on.x()),
                                  QString::number(on.y())})
                 .isNull());
    QTRY_VERIFY_WITH_TIMEOUT(m_projector.contains(X11Session::frameGeometry(window)),
                             X11Session::patience);
    QVERIFY(X11Session::waitUntilSettled(window));
    // The window has moved since start(), so its place is taken anew, once it has settled, before
    // cells are counted and menus clicked relative to it.
    m_program.locate();
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Teal), 90, X11Session::patience);
}

void TestScreens::cleanup()
{
    QVERIFY(m_program.finish());
}

void TestScreens::opensOnTheBoardsScreen_data()
{
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("centered");
    QTest::addColumn<QString>("closeKey");
    QTest::newRow("the speed dialog") << u"menu 1"_s << Title::speed << true << u"alt+F4"_s;
    QTest::newRow("the About dialog") << u"menu 2"_s << Title::about << true << u"t"_s;
    // Over the board, which lies on the projector; No is the default.
    QTest::newRow("the close question") << u"alt+F4"_s << Title::question << false << u"Return"_s;
    // With another program in front and the pointer on the laptop.
    QTest::newRow("the close question from the taskbar")
        << u"taskbar"_s << Title::question << false << u"Return"_s;
}

void TestScreens::opensOnTheBoardsScreen()
{
    QFETCH(QString, opening);
    QFETCH(QString, title);
    QFETCH(bool, centered);
    QFETCH(QString, closeKey);
    // Started only by the taskbar row, and declared out here so that it outlives the branch and
    // stays open while the question is checked.
    QProcess other;
    if (opening == u"menu 1"_s) {
        QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 1)));
    } else if (opening == u"menu 2"_s) {
        QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 2)));
    } else if (opening == u"alt+F4"_s) {
        QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    } else {
        other.start(u"xmessage"_s, {u"-geometry"_s, u"+100+100"_s, u"Başka bir program"_s});
        const quint64 front = X11Session::waitForWindow(u"^xmessage$"_s);
        QVERIFY(front != 0);
        QVERIFY(X11Session::focus(front));
        QVERIFY(!X11Session::xdotool({u"mousemove"_s, u"300"_s, u"300"_s}).isNull());
        // With -i the argument is a window id, not a title; -c asks the window manager to close
        // it, so the board needs no focus.
        QVERIFY(
            !X11Session::run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, QString::number(m_program.window())})
                 .isNull());
    }
    const quint64 window = X11Session::waitForWindow(title);
    QVERIFY(window != 0);
    QVERIFY(X11Session::waitUntilSettled(window));
    const QRect frame = X11Session::frameGeometry(window);
    QVERIFY2(m_projector.contains(frame),
             qPrintable(describe(frame) + u" not on "_s + describe(m_projector)));
    if (centered) {
        const QPoint off = frame.center() - m_projector.center();
        // QRect::center() rounds to whole pixels, so a centred window of odd width on a monitor of
        // even width may be one off.
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                 qPrintable(describe(frame) + u" off the centre of "_s + describe(m_projector)));
    }
    QVERIFY(X11Session::key(window, closeKey));
    QVERIFY(X11Session::waitForNoWindow(title));
    QCOMPARE(m_program.process().state(), QProcess::Running);
    X11Session::stop(other);
}

QTEST_MAIN(TestScreens)
#include "tst_screens_e2e.moc"

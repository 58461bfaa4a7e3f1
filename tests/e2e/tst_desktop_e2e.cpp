#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString maximized = u"maximized_vert,maximized_horz"_s;

bool isMaximized(quint64 window)
{
    const QString state = X11Session::property(window, u"_NET_WM_STATE"_s);
    return state.contains(u"_NET_WM_STATE_MAXIMIZED_VERT"_s) &&
           state.contains(u"_NET_WM_STATE_MAXIMIZED_HORZ"_s);
}

// Whether every pixel of area on the screen, sampled every few pixels, has colour.
bool allOf(const QImage &screen, const QRect &area, QRgb color)
{
    for (int y = area.top(); y <= area.bottom(); y += 7) {
        for (int x = area.left(); x <= area.right(); x += 7) {
            if ((screen.pixel(x, y) & 0xFFFFFF) != (color & 0xFFFFFF))
                return false;
        }
    }
    return true;
}

// The processes whose environment holds the marker, and so descend from a
// program started with it, together with their command lines.
QStringList processesMarked(const QString &marker)
{
    const QByteArray wanted = "TOMBALA_TEST_RUN=" + marker.toLatin1();
    QStringList found;
    const QStringList pids = QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile environ(u"/proc/%1/environ"_s.arg(pid));
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(wanted))
            continue;
        QFile command(u"/proc/%1/cmdline"_s.arg(pid));
        (void)command.open(QIODevice::ReadOnly);
        found << pid + u' ' + QString::fromLocal8Bit(command.readAll().replace('\0', ' '));
    }
    return found;
}

} // namespace

// The program as the window manager and the desktop see it: the boxes of its
// title bar, its borders, the hints it gives, and what it leaves behind.
// Every test function starts the program afresh.
class TestDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void maximizingShowsMoreBoard_data();
    void maximizingShowsMoreBoard();
    void borderCannotBeDragged_data();
    void borderCannotBeDragged();
    void speedDialogMaximizes();
    void aboutCannotBeMovedNorResized_data();
    void aboutCannotBeMovedNorResized();
    void taskbarButtonCarriesTheTitle();
    void leavesNoSessionBusBehind();
    void cleanup();

private:
    QImage screen() const { return X11Session::grabScreen(); }

    ProgramUnderTest m_program;
};

void TestDesktop::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestDesktop::init()
{
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY)});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestDesktop::cleanup()
{
    QVERIFY(m_program.finish());
}

void TestDesktop::maximizingShowsMoreBoard_data()
{
    QTest::addColumn<bool>("byTitleBar");
    // As a taskbar or a key of the window manager asks for it.
    QTest::newRow("asked of the window manager") << false;
    QTest::newRow("double click on the title bar") << true;
}

// Maximised, the window shows the same board at the same place, and teal
// beyond it; restored, it has its design size again.
void TestDesktop::maximizingShowsMoreBoard()
{
    QFETCH(bool, byTitleBar);
    const int menuBar = m_program.geometry().height() - Board::client.height();
    const QImage board = screen().copy(QRect(m_program.client(), Board::client));
    const auto toggle = [&](bool on) {
        if (!byTitleBar)
            return X11Session::changeState(m_program.window(),
                                           (on ? u"add,"_s : u"remove,"_s) + maximized);
        // The middle of the title bar, wherever the window is now.
        const QRect frame = X11Session::frameGeometry(m_program.window());
        const QRect client = X11Session::clientGeometry(m_program.window());
        return X11Session::doubleClick(
            QPoint(frame.center().x(), (frame.top() + client.top()) / 2));
    };

    QVERIFY(toggle(true));
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(m_program.window()), X11Session::patience);
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::clientGeometry(m_program.window()).width() >
                                 m_program.geometry().width(),
                             X11Session::patience);
    QVERIFY(X11Session::waitUntilSettled(m_program.window()));
    const QRect enlarged = X11Session::clientGeometry(m_program.window());
    QVERIFY(enlarged.height() > m_program.geometry().height());
    const QPoint client = enlarged.topLeft() + QPoint(0, menuBar);
    QTRY_COMPARE_WITH_TIMEOUT(screen().copy(QRect(client, Board::client)), board,
                              X11Session::patience);
    const QImage shot = screen();
    const QRgb teal = qRgb(0, 128, 128);
    QVERIFY(allOf(shot, QRect(client + QPoint(Board::client.width(), 0), enlarged.bottomRight()),
                  teal));
    QVERIFY(allOf(shot, QRect(client + QPoint(0, Board::client.height()), enlarged.bottomRight()),
                  teal));

    QVERIFY(toggle(false));
    QTRY_VERIFY_WITH_TIMEOUT(!isMaximized(m_program.window()), X11Session::patience);
    QTRY_COMPARE_WITH_TIMEOUT(X11Session::clientGeometry(m_program.window()).size(),
                              m_program.geometry().size(), X11Session::patience);
    QVERIFY(X11Session::waitUntilSettled(m_program.window()));
    const QRect restored = X11Session::clientGeometry(m_program.window());
    QCOMPARE(restored.size(), m_program.geometry().size());
    QTRY_COMPARE_WITH_TIMEOUT(screen().copy(QRect(Board::clientOrigin(restored), Board::client)),
                              board, X11Session::patience);
}

void TestDesktop::borderCannotBeDragged_data()
{
    QTest::addColumn<QString>("grip");
    QTest::newRow("the frame's bottom right corner") << u"corner"_s;
    QTest::newRow("anywhere with Alt and the right button") << u"alt"_s;
}

// The window manager resizes the window as the pointer moves; the window
// takes its design size back each time, and has it once the drag is over.
void TestDesktop::borderCannotBeDragged()
{
    QFETCH(QString, grip);
    const QRect frame = X11Session::frameGeometry(m_program.window());
    const QPoint corner = frame.bottomRight() - QPoint(1, 1);
    if (grip == u"corner"_s)
        QVERIFY(X11Session::drag(corner, corner + QPoint(120, 90)));
    else {
        // Near the corner: the window manager resizes from the corner nearest the pointer.
        const QPoint inside = m_program.geometry().bottomRight() - QPoint(60, 60);
        QVERIFY(X11Session::drag(inside, inside + QPoint(120, 90), 3, u"alt"_s));
    }
    QVERIFY(X11Session::waitUntilSettled(m_program.window()));
    QTRY_COMPARE_WITH_TIMEOUT(X11Session::clientGeometry(m_program.window()).size(),
                              m_program.geometry().size(), X11Session::patience);
    QVERIFY(!isMaximized(m_program.window()));
    QCOMPARE(m_program.process().state(), QProcess::Running);
}

// The speed dialog has the same boxes: maximized, its face grows around the
// field and the button, which stay where they were.
void TestDesktop::speedDialogMaximizes()
{
    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 1)));
    const quint64 dialog = X11Session::waitForWindow(Title::speed);
    QVERIFY(dialog != 0);
    QVERIFY(X11Session::waitUntilSettled(dialog));
    const QRect normal = X11Session::clientGeometry(dialog);
    QCOMPARE(normal.size(), SpeedDialog::client);
    // The focus on the button: no caret blinks in the field.
    QVERIFY(X11Session::key(dialog, u"Tab"_s));
    const QImage before = X11Session::stillImage(normal);
    QVERIFY(!before.isNull());
    const QRgb face = before.pixel(4, 4);

    QVERIFY(X11Session::changeState(dialog, u"add,"_s + maximized));
    QTRY_VERIFY_WITH_TIMEOUT(isMaximized(dialog), X11Session::patience);
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::clientGeometry(dialog).width() > normal.width(),
                             X11Session::patience);
    QVERIFY(X11Session::waitUntilSettled(dialog));
    const QRect enlarged = X11Session::clientGeometry(dialog);
    QVERIFY(enlarged.height() > normal.height());
    QTRY_COMPARE_WITH_TIMEOUT(screen().copy(QRect(enlarged.topLeft(), normal.size())), before,
                              X11Session::patience);
    const QImage shot = screen();
    QVERIFY(allOf(
        shot, QRect(enlarged.topLeft() + QPoint(normal.width(), 0), enlarged.bottomRight()), face));
    QVERIFY(allOf(shot,
                  QRect(enlarged.topLeft() + QPoint(0, normal.height()), enlarged.bottomRight()),
                  face));

    QVERIFY(X11Session::changeState(dialog, u"remove,"_s + maximized));
    QTRY_COMPARE_WITH_TIMEOUT(X11Session::clientGeometry(dialog).size(), SpeedDialog::client,
                              X11Session::patience);
    QVERIFY(X11Session::key(dialog, u"alt+F4"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
}

void TestDesktop::aboutCannotBeMovedNorResized_data()
{
    QTest::addColumn<int>("button");
    // The window manager's grips for windows without a frame.
    QTest::newRow("moved with Alt and the left button") << 1;
    QTest::newRow("resized with Alt and the right button") << 3;
}

void TestDesktop::aboutCannotBeMovedNorResized()
{
    QFETCH(int, button);
    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 2)));
    const quint64 about = X11Session::waitForWindow(Title::about);
    QVERIFY(about != 0);
    QVERIFY(X11Session::waitUntilSettled(about));
    const QRect placed = X11Session::clientGeometry(about);
    // On the white panel, near the bottom right corner, away from the link.
    const QPoint grip = placed.topLeft() + QPoint(AboutDialog::client.width() - 80, 240);
    QVERIFY(X11Session::drag(grip, grip + QPoint(150, 100), button, u"alt"_s));
    QVERIFY(X11Session::waitUntilSettled(about));
    QCOMPARE(X11Session::clientGeometry(about), placed);
    QVERIFY(X11Session::key(about, u"t"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
}

// The window's icon name, which a taskbar shows for it, is the
// application's title, the program file's name as the error box has it; its
// caption is the board's.
void TestDesktop::taskbarButtonCarriesTheTitle()
{
    QCOMPARE(X11Session::property(m_program.window(), u"_NET_WM_ICON_NAME"_s), u"\"tombala\""_s);
    QCOMPARE(X11Session::property(m_program.window(), u"_NET_WM_NAME"_s),
             u"\" ZELVAN  TOMBALA\""_s);
}

// Started where the desktop runs no session bus, the program starts none:
// once it has ended, nothing that it started runs on.
void TestDesktop::leavesNoSessionBusBehind()
{
    const QTemporaryDir runtime; // the user's runtime folder, without a bus in it
    QVERIFY(runtime.isValid());
    const QString marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcessEnvironment environment;
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    environment.insert(u"TOMBALA_TEST_RUN"_s, marker);
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY),
                                            .extra = environment,
                                            .unset = {u"DBUS_SESSION_BUS_ADDRESS"_s}});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"y"_s));
    QVERIFY(m_program.process().waitForFinished(X11Session::patience));

    const QStringList left = processesMarked(marker);
    for (const QString &process : left)
        (void)X11Session::run(u"kill"_s, {process.section(u' ', 0, 0)});
    QVERIFY2(left.isEmpty(), qPrintable(u"still running: "_s + left.join(u"; "_s)));
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop_e2e.moc"

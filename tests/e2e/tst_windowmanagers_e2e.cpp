#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString describe(const QRect &r)
{
    return u"%1x%2+%3+%4"_s.arg(r.width()).arg(r.height()).arg(r.left()).arg(r.top());
}

// The windows that a property of the root window names, as xprop prints
// them: "NAME(WINDOW): window id # 0x..., 0x...".
QList<quint64> rootWindows(const QString &name)
{
    const QString out = X11Session::run(u"xprop"_s, {u"-root"_s, name}, 5000);
    QList<quint64> ids;
    const QStringList listed = out.section(u'#', 1).split(u',', Qt::SkipEmptyParts);
    for (const QString &id : listed) {
        if (const quint64 window = id.trimmed().toULongLong(nullptr, 16))
            ids << window;
    }
    return ids;
}

// A window manager of the row's, started on the session's X server, which
// has none of its own, with a home and a session bus of its own; ended with
// everything it started.
class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    ~WindowManager() { stop(); }

    // Empty when it has announced itself (_NET_SUPPORTING_WM_CHECK).
    QString start(const QStringList &command)
    {
        if (!m_home.isValid())
            return u"no home folder"_s;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, m_home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, m_home.filePath(u".config"_s));
        m_process.setProcessEnvironment(environment);
        // fluxbox sets a wallpaper unless told not to, and says so in a
        // window of its own where that fails.
        QDir(m_home.path()).mkpath(u".fluxbox"_s);
        QFile overlay(m_home.filePath(u".fluxbox/overlay"_s));
        if (!overlay.open(QIODevice::WriteOnly) || overlay.write("background: none\n") < 0)
            return u"no fluxbox overlay"_s;
        overlay.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        // A group of its own, so that what it starts ends with it.
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start(u"dbus-run-session"_s, QStringList{u"--"_s} + command);
        if (!m_process.waitForStarted(X11Session::patience))
            return u"%1 did not start"_s.arg(command.first());
        m_group = pid_t(m_process.processId());
        const bool up =
            QTest::qWaitFor([&] { return announced() || m_process.state() != QProcess::Running; },
                            X11Session::patience);
        if (up && !announced()) {
            // KWin that crashes while it starts (now and then, on a busy
            // machine) is started again by its crash handler, in the group
            // but after the session has ended: the window manager the row
            // asked for, all the same.
            if (QTest::qWaitFor(&announced, 10000)) {
                qInfo("%s ended and another one announced itself", qPrintable(command.first()));
                return QString();
            }
        }
        if (!up || !announced())
            return u"%1 did not announce itself"_s.arg(command.first());
        return QString();
    }

    void stop()
    {
        // The group, even when the session has ended: a KWin that its crash
        // handler started again is still in it.
        if (m_group > 0) {
            ::kill(-m_group, SIGTERM);
            if (!m_process.waitForFinished(5000))
                ::kill(-m_group, SIGKILL);
            m_process.waitForFinished(X11Session::patience);
            m_group = 0;
        }
        // The next one finds the screen without a window manager; one that
        // outlives its group has its X connection closed, which ends it.
        if (QTest::qWaitFor([] { return !announced(); }, 5000))
            return;
        const QList<quint64> check = rootWindows(u"_NET_SUPPORTING_WM_CHECK"_s);
        if (!check.isEmpty())
            (void)X11Session::run(u"xkill"_s, {u"-id"_s, QString::number(check.first())}, 5000);
        (void)QTest::qWaitFor([] { return !announced(); }, X11Session::patience);
    }

    static bool announced()
    {
        const QList<quint64> check = rootWindows(u"_NET_SUPPORTING_WM_CHECK"_s);
        // The check window must exist: one left by a window manager that ended does not.
        return !check.isEmpty() &&
               !X11Session::run(u"xwininfo"_s, {u"-id"_s, QString::number(check.first())}, 5000)
                    .isNull();
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    pid_t m_group = 0;
};

// The part of the screen that the desktop's panels leave, as the window
// manager tells it; the screen where it tells none.
QRect workArea()
{
    const QString area = X11Session::property(X11Session::rootWindow(), u"_NET_WORKAREA"_s);
    const QStringList values = area.split(u',', Qt::SkipEmptyParts);
    if (values.size() >= 4)
        return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(),
                     values[2].trimmed().toInt(), values[3].trimmed().toInt());
    return QGuiApplication::primaryScreen()->geometry();
}

bool viewable(quint64 window)
{
    const QString info = X11Session::run(u"xwininfo"_s, {u"-id"_s, QString::number(window)});
    return info.contains(u"IsViewable"_s);
}

// The window's place in the window manager's stacking, bottom first; -1 if
// it is not there.
int stackingIndex(quint64 window)
{
    return int(rootWindows(u"_NET_CLIENT_LIST_STACKING"_s).indexOf(window));
}

} // namespace

// The same checks on each window manager a caller may have: every window
// of the program appears once, centred on the work area frame and all, and
// stays there; the About dialog goes back if something moves it; minimising
// the speed dialog minimises the program and restoring brings both back;
// after a dialog the draw button has the focus again, and draws.
class TestWindowManagers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void desktop_data();
    void desktop();
    void cleanup();

private:
    // Empty when the window titled title appeared, held its first place and
    // has its frame in the middle of the work area; otherwise what went wrong.
    QString placedOnce(const QString &title, quint64 *found = nullptr);
    QString placement();
    QString oneThinBorder();
    QString minimizingTheDialog();
    QString aboutGoesBack(const QString &moveModifier);
    QString focusAfterADialog();

    WindowManager m_windowManager;
    ProgramUnderTest m_program;
};

void TestWindowManagers::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    QVERIFY2(!WindowManager::announced(), "needs an X server without a window manager");
}

void TestWindowManagers::cleanup()
{
    QVERIFY(m_program.finish());
    m_windowManager.stop();
}

void TestWindowManagers::desktop_data()
{
    QTest::addColumn<QStringList>("command");
    // What the window manager moves a window by, with the left button.
    QTest::addColumn<QString>("moveModifier");
    // Whether it minimises a modal dialog at all: xfwm4 and mutter keep one
    // on the screen, whatever is asked.
    QTest::addColumn<bool>("minimizesDialogs");
    QTest::newRow("openbox") << QStringList{u"openbox"_s, u"--sm-disable"_s} << u"alt"_s << true;
    QTest::newRow("xfwm4") << QStringList{u"xfwm4"_s, u"--compositor=off"_s} << u"alt"_s << false;
    QTest::newRow("metacity") << QStringList{u"metacity"_s} << u"alt"_s << true;
    QTest::newRow("mutter") << QStringList{u"mutter"_s, u"--x11"_s} << u"alt"_s << false;
    QTest::newRow("kwin_x11") << QStringList{u"kwin_x11"_s} << u"super"_s << true;
    QTest::newRow("icewm") << QStringList{u"icewm"_s} << u"alt"_s << true;
    QTest::newRow("fluxbox") << QStringList{u"fluxbox"_s} << u"alt"_s << true;
}

void TestWindowManagers::desktop()
{
    QFETCH(QStringList, command);
    QFETCH(QString, moveModifier);
    QFETCH(bool, minimizesDialogs);
#ifdef TOMBALA_SANITIZED
    // mutter 43 at times misses the first frame of a new window that paints
    // late: the board stays black until the window paints again, as when
    // the mouse passes over it. The sanitised program nearly always paints
    // that late (the release build sharing its core with two busy processes
    // did so in two starts of three). The release build's row holds, and
    // mutter 48's; the sanitised program runs on every other row.
    if (QLatin1String(QTest::currentDataTag()) == QLatin1String("mutter"))
        QSKIP("mutter 43 misses the first frame of a window this slow to paint");
#endif
    QElapsedTimer took;
    took.start();
    const QString notUp = m_windowManager.start(command);
    QVERIFY2(notUp.isEmpty(), qPrintable(notUp));
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY)});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QStringList wrong;
    for (const QString &check :
         {placement(), oneThinBorder(), minimizesDialogs ? minimizingTheDialog() : QString(),
          aboutGoesBack(moveModifier), focusAfterADialog()}) {
        if (!check.isEmpty())
            wrong << check;
    }
    qInfo("%s: %lld ms", QTest::currentDataTag(), took.elapsed());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
}

QString TestWindowManagers::placedOnce(const QString &title, quint64 *found)
{
    const quint64 window = X11Session::waitForWindow(title);
    if (found)
        *found = window;
    if (window == 0)
        return title + u" did not appear"_s;
    const QRect first = X11Session::clientGeometry(window);
    if (!X11Session::waitUntilSettled(window))
        return title + u" never held still"_s;
    const QRect settled = X11Session::clientGeometry(window);
    if (settled != first)
        return u"%1 appeared at %2, then moved to %3"_s.arg(title, describe(first),
                                                            describe(settled));
    const QRect frame = X11Session::frameGeometry(window);
    const QRect area = workArea();
    const int across = (frame.left() - area.left()) - (area.right() - frame.right());
    const int down = (frame.top() - area.top()) - (area.bottom() - frame.bottom());
    if (qAbs(across) > 2 || qAbs(down) > 2)
        return u"%1's frame %2 is not centred on %3"_s.arg(title, describe(frame), describe(area));
    return QString();
}

// The board's frame has no resize handles: a thin border, as wide below as on
// the sides (icewm draws a wider border round a window that asks for
// handles, fluxbox a handle below it). openbox (its handle below) and xfwm4
// (5 px round) draw theirs round every window that they may resize, whatever
// it asks for.
QString TestWindowManagers::oneThinBorder()
{
    const QLatin1String manager(QTest::currentDataTag());
    if (manager == QLatin1String("openbox") || manager == QLatin1String("xfwm4"))
        return QString();
    const QRect frame = X11Session::frameGeometry(m_program.window());
    const QRect client = X11Session::clientGeometry(m_program.window());
    const int left = client.left() - frame.left();
    const int right = frame.right() - client.right();
    const int bottom = frame.bottom() - client.bottom();
    constexpr int thin = 2;
    if (left <= thin && right == left && bottom == left)
        return QString();
    return u"the board's frame is %1 px left, %2 px right and %3 px below"_s.arg(left)
        .arg(right)
        .arg(bottom);
}

// The main window, the speed dialog, the About dialog and the close question.
QString TestWindowManagers::placement()
{
    QStringList wrong;
    const QString main = placedOnce(Title::main);
    if (!main.isEmpty())
        wrong << main;
    // The menu item that opens it, or none for the close question.
    const struct {
        int menuItem;
        QString title;
        QString close;
    } windows[] = {{1, Title::speed, u"alt+F4"_s},
                   {2, Title::about, u"t"_s},
                   {-1, Title::question, u"Return"_s}};
    for (const auto &window : windows) {
        if (window.menuItem < 0)
            X11Session::key(m_program.window(), u"alt+F4"_s);
        else
            X11Session::click(Board::menuItem(m_program.client(), window.menuItem));
        quint64 id = 0;
        const QString placed = placedOnce(window.title, &id);
        if (!placed.isEmpty())
            wrong << placed;
        if (id != 0) {
            X11Session::key(id, window.close);
            if (!X11Session::waitForNoWindow(window.title))
                wrong << window.title + u" did not close"_s;
        }
    }
    return wrong.join(u"; "_s);
}

// Minimised, the speed dialog takes the board with it; the board brought
// back, as a taskbar does, brings the dialog back over it, active.
QString TestWindowManagers::minimizingTheDialog()
{
    X11Session::click(Board::menuItem(m_program.client(), 1));
    const quint64 dialog = X11Session::waitForWindow(Title::speed);
    if (dialog == 0 || !X11Session::waitUntilSettled(dialog))
        return u"the speed dialog did not appear"_s;
    const quint64 main = m_program.window();
    QString wrong;
    X11Session::xdotool({u"windowminimize"_s, QString::number(dialog)});
    if (!QTest::qWaitFor([&] { return !viewable(dialog) && !viewable(main); },
                         X11Session::patience))
        wrong = u"minimising the dialog left the board on the screen"_s;
    else {
        X11Session::xdotool({u"windowactivate"_s, QString::number(main)});
        if (!QTest::qWaitFor(
                [&] {
                    return viewable(dialog) && viewable(main) &&
                           X11Session::xdotool({u"getactivewindow"_s}).trimmed().toULongLong() ==
                               dialog &&
                           stackingIndex(dialog) > stackingIndex(main);
                },
                X11Session::patience))
            wrong = u"restoring the board did not bring the dialog back on top, active"_s;
    }
    X11Session::key(dialog, u"alt+F4"_s);
    if (!X11Session::waitForNoWindow(Title::speed))
        wrong += u" (the dialog did not close)"_s;
    return wrong;
}

// Dragged away with the window manager's modifier for moving, About goes
// back where it was shown.
QString TestWindowManagers::aboutGoesBack(const QString &moveModifier)
{
    X11Session::click(Board::menuItem(m_program.client(), 2));
    const quint64 about = X11Session::waitForWindow(Title::about);
    if (about == 0 || !X11Session::waitUntilSettled(about))
        return u"About did not appear"_s;
    const QRect placed = X11Session::clientGeometry(about);
    // On the white panel, near the bottom right corner, away from the link.
    const QPoint grip = placed.topLeft() + QPoint(AboutDialog::client.width() - 80, 240);
    X11Session::drag(grip, grip + QPoint(150, 100), 1, moveModifier);
    QString wrong;
    if (!X11Session::waitUntilSettled(about) || X11Session::clientGeometry(about) != placed)
        wrong = u"About dragged with %1 stayed at %2, shown at %3"_s.arg(
            moveModifier, describe(X11Session::clientGeometry(about)), describe(placed));
    X11Session::key(about, u"t"_s);
    if (!X11Session::waitForNoWindow(Title::about))
        wrong += u" (About did not close)"_s;
    return wrong;
}

// Once the speed dialog has closed, Space, which only the draw button
// takes, draws.
QString TestWindowManagers::focusAfterADialog()
{
    X11Session::click(Board::menuItem(m_program.client(), 1));
    const quint64 dialog = X11Session::waitForWindow(Title::speed);
    if (dialog == 0)
        return u"the speed dialog did not appear"_s;
    X11Session::key(dialog, u"alt+F4"_s);
    if (!X11Session::waitForNoWindow(Title::speed))
        return u"the speed dialog did not close"_s;
    if (!X11Session::key(m_program.window(), u"space"_s) ||
        !QTest::qWaitFor([&] { return m_program.count(Board::Cell::Yellow) == 1; },
                         X11Session::patience))
        return u"Space after the dialog drew nothing"_s;
    if (m_program.count(Board::Cell::Teal) != 89)
        return u"the draw left %1 cells undrawn, not 89"_s.arg(m_program.count(Board::Cell::Teal));
    return QString();
}

QTEST_MAIN(TestWindowManagers)
#include "tst_windowmanagers_e2e.moc"

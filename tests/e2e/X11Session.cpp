/*
 * Starts programs, finds their windows and sends them input by running xdotool, xprop, xwininfo
 * and wmctrl and parsing the text they print; pictures of the screen come from Qt instead. No
 * state is kept between calls: a window is passed round as its numeric id, with 0 for none. Waits
 * poll a condition through QTest::qWaitFor, which keeps the event loop running. key and type go
 * through focus first, while the mouse methods act on whatever lies at the given screen point.
 */
#include "X11Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

quint64 X11Session::startAndFind(QProcess &program, const QString &path, const QString &title,
                                 const QProcessEnvironment &extra, const QStringList &arguments,
                                 const QStringList &unset)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values in extra replace inherited ones, and the removal comes last, so a name in both extra
    // and unset ends up absent.
    environment.insert(extra);
    for (const QString &name : unset)
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.setProgram(path);
    program.setArguments(arguments);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    if (!program.waitForStarted(patience))
        return 0;
    quint64 window = 0;
    // A window, or a program that ended without one: either ends the wait.
    (void)QTest::qWaitFor(
        [&] { return (window = findWindow(title)) != 0 || program.state() != QProcess::Running; },
        patience);
    // The result of the settling wait is not passed on: a window that keeps moving is still
    // returned, after up to another patience.
    if (window)
        waitUntilSettled(window);
    return window;
}

bool X11Session::waitUntilSettled(quint64 window)
{
    // A window is centred again, frame and all, once the window manager has
    // told its frame: it has settled when its place holds for a while.
    QRect last = clientGeometry(window);
    // Measures how long the place has held; each change restarts it. A window that moves 300 ms
    // into the wait is settled at about 800 ms, not at 500.
    QElapsedTimer unchanged;
    unchanged.start();
    return QTest::qWaitFor(
        [&] {
            const QRect now = clientGeometry(window);
            if (now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= 500;
        },
        patience);
}

void X11Session::stop(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.kill();
    // kill() only asks for the end; waiting for it lets the same QProcess be started again.
    program.waitForFinished(patience);
}

QString X11Session::run(const QString &program, const QStringList &arguments, int timeoutMs,
                        QProcess::ProcessChannelMode channels)
{
    QProcess process;
    process.setProcessChannelMode(channels);
    process.start(program, arguments);
    // Not ending in time, crashing and a non-zero exit code all count as failure. For a process
    // that has already ended, the kill below does nothing.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Null is kept for failure, so success without output has to become an empty string that is
    // not null: key, click and others judge success by isNull() alone.
    return out.isNull() ? u""_s : out;
}

quint64 X11Session::findWindow(const QString &name)
{
    // The ids come one a line. A failed search gives a null string, which splits into no lines,
    // and so the result is 0.
    const QString out = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, name});
    // mutter 48's frames are the windows of a program of its own, which
    // names each frame as the window in it, and maps it before the window.
    for (const QString &window : out.split(u'\n', Qt::SkipEmptyParts)) {
        // xprop prints a window-valued property with "window id #", so a # marks a frame to skip.
        // If xprop fails, the null string holds no # and the window is taken.
        if (!run(u"xprop"_s, {u"-id"_s, window, u"_MUTTER_FRAME_FOR"_s}).contains(u'#'))
            return window.toULongLong();
    }
    return 0;
}

quint64 X11Session::waitForWindow(const QString &name)
{
    quint64 window = 0;
    (void)QTest::qWaitFor([&] { return (window = findWindow(name)) != 0; }, patience);
    return window;
}

bool X11Session::waitForNoWindow(const QString &name)
{
    // Each poll searches anew, so a matching window that appears during the wait prolongs it.
    return QTest::qWaitFor([&] { return findWindow(name) == 0; }, patience);
}

bool X11Session::focus(quint64 window)
{
    // xdotool prints the active window's id in decimal, so the ids can be compared as text.
    const QString id = QString::number(window);
    QElapsedTimer asked;
    // The timer means nothing before its first start(), so this flag lets the first request
    // through; later ones follow at least 5 seconds apart, not at every poll.
    bool hasAsked = false;
    return QTest::qWaitFor(
        [&] {
            if (xdotool({u"getactivewindow"_s}).trimmed() == id)
                return true;
            // The window manager usually hands the focus over by itself, a
            // moment after a window maps or another one closes.
            if (!hasAsked || asked.hasExpired(5000)) {
                xdotool({u"windowactivate"_s, id});
                asked.start();
                hasAsked = true;
            }
            return false;
        },
        patience);
}

QRect X11Session::clientGeometry(quint64 window)
{
    QProcess process;
    process.start(u"xwininfo"_s, {u"-id"_s, QString::number(window)});
    if (!process.waitForFinished(patience))
        return {};
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Finds the number after a label in xwininfo's output; the sign is allowed because a window
    // can lie left of or above the screen's origin. A label that is not found reads as 0, so a
    // window that is gone gives an empty rectangle.
    auto field = [&out](const QString &label) {
        const QRegularExpression re(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s);
        return re.match(out).captured(1).toInt();
    };
    return QRect(field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s),
                 field(u"Width"_s), field(u"Height"_s));
}

QRect X11Session::frameGeometry(quint64 window)
{
    const QRect client = clientGeometry(window);
    QProcess process;
    process.start(u"xprop"_s, {u"-id"_s, QString::number(window), u"_NET_FRAME_EXTENTS"_s});
    if (!process.waitForFinished(patience))
        return client;
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpression extents(u"=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"_s);
    const QRegularExpressionMatch m =
        extents.match(QString::fromLocal8Bit(process.readAllStandardOutput()));
    if (!m.hasMatch())
        return client;
    // adjusted() takes left, top, right, bottom, but the property lists right before top, hence
    // captures 1, 3, 2, 4. Extents 2, 2, 30, 2 round a client of 880x640 at 100,100 give 884x672
    // at 98,70.
    return client.adjusted(-m.captured(1).toInt(), -m.captured(3).toInt(), m.captured(2).toInt(),
                           m.captured(4).toInt());
}

quint64 X11Session::rootWindow()
{
    QProcess process;
    process.start(u"xwininfo"_s, {u"-root"_s});
    if (!process.waitForFinished(patience))
        return 0;
    const QRegularExpression id(u"Window id: (0x[0-9a-f]+)"_s);
    // Base 16 accepts the 0x prefix; without a match the empty capture converts to 0.
    return id.match(QString::fromLocal8Bit(process.readAllStandardOutput()))
        .captured(1)
        .toULongLong(nullptr, 16);
}

bool X11Session::key(quint64 window, const QString &keys)
{
    if (!focus(window)) {
        qWarning("window %llu never got the focus for %s", window, qPrintable(keys));
        return false;
    }
    // No window is named to xdotool, so the keys go to whichever has the focus. Modifiers held at
    // that moment are lifted for the key press.
    return !xdotool({u"key"_s, u"--clearmodifiers"_s, keys}).isNull();
}

bool X11Session::type(quint64 window, const QString &text)
{
    if (!focus(window))
        return false;
    // The 50 ms delay between keys counts towards the time limit of run(), which kills xdotool
    // when a long text exceeds it.
    return !xdotool({u"type"_s, u"--delay"_s, u"50"_s, text}).isNull();
}

bool X11Session::click(const QPoint &at)
{
    // No --sync: it would wait for ever when the pointer is already there.
    return !xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s,
                     u"1"_s})
                .isNull();
}

bool X11Session::doubleClick(const QPoint &at)
{
    // Both clicks come from one xdotool call, so starting a second process cannot stretch the 80
    // ms between them.
    return !xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s,
                     u"--repeat"_s, u"2"_s, u"--delay"_s, u"80"_s, u"1"_s})
                .isNull();
}

bool X11Session::drag(const QPoint &from, const QPoint &to, int button, const QString &modifiers)
{
    // The whole drag is one xdotool command chain. The modifier goes down before the button and up
    // after it, so the press and the release both carry it.
    QStringList steps{u"mousemove"_s, QString::number(from.x()), QString::number(from.y())};
    if (!modifiers.isEmpty())
        steps << u"keydown"_s << modifiers;
    steps << u"mousedown"_s << QString::number(button);
    // In steps, as a hand moves: a window manager starts a drag only once the
    // pointer has moved a little with the button down.
    for (int step = 1; step <= 4; ++step) {
        // Multiplying before dividing makes the last step land exactly on to: from x 100 to x 200
        // the stops are 125, 150, 175 and 200.
        const QPoint at = from + (to - from) * step / 4;
        steps << u"mousemove"_s << QString::number(at.x()) << QString::number(at.y()) << u"sleep"_s
              << u"0.05"_s;
    }
    steps << u"mouseup"_s << QString::number(button);
    if (!modifiers.isEmpty())
        steps << u"keyup"_s << modifiers;
    return !xdotool(steps).isNull();
}

bool X11Session::changeState(quint64 window, const QString &change)
{
    // -i makes wmctrl read the window as a numeric id, not a title. Success means the request was
    // sent; the window manager may act on it later.
    return !run(u"wmctrl"_s, {u"-i"_s, u"-r"_s, QString::number(window), u"-b"_s, change}).isNull();
}

QString X11Session::property(quint64 window, const QString &name)
{
    QProcess process;
    process.start(u"xprop"_s, {u"-id"_s, QString::number(window), name});
    if (!process.waitForFinished(patience) || process.exitCode() != 0)
        return QString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // xprop prints "NAME(TYPE) = value" for a property that is set; the three characters of " = "
    // are skipped. Output without them gives a null string.
    const qsizetype equals = out.indexOf(u" = "_s);
    if (equals < 0)
        return QString();
    return out.mid(equals + 3);
}

QImage X11Session::grabScreen()
{
    // Every monitor in its place on the one X screen.
    QScreen *primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary->virtualGeometry();
    QImage whole(desktop.size(), QImage::Format_RGB32);
    // Monitors of different sizes can leave gaps in the bounding rectangle, and a new QImage is
    // uninitialised, so those pixels need a defined colour.
    whole.fill(Qt::black);
    QPainter painter(&whole);
    for (QScreen *screen : primary->virtualSiblings())
        painter.drawImage(screen->geometry().topLeft() - desktop.topLeft(),
                          screen->grabWindow(0).toImage());
    return whole;
}

QImage X11Session::stillImage(const QRect &area)
{
    QImage last = grabScreen().copy(area);
    QElapsedTimer unchanged;
    unchanged.start();
    // Compares pixels, so anything that changes more often than every half second, such as an
    // animation in the area, ends in a null image once patience runs out.
    const bool still = QTest::qWaitFor(
        [&] {
            const QImage now = grabScreen().copy(area);
            if (now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= 500;
        },
        patience);
    return still ? last : QImage();
}

QString X11Session::windowList()
{
    // Empty when no window is active; then no line gets the star and the closing note is added.
    const QString active = xdotool({u"getactivewindow"_s}).trimmed();
    QString list;
    const QString ids = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u""_s});
    for (const QString &id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = xdotool({u"getwindowname"_s, id}).trimmed();
        // The window manager's frames and menus have no title.
        if (name.isEmpty())
            continue;
        const QRect geometry = clientGeometry(id.toULongLong());
        list += u"%1 %2 \"%3\" %4x%5+%6+%7\n"_s.arg(id == active ? u"*"_s : u" "_s, id, name)
                    .arg(geometry.width())
                    .arg(geometry.height())
                    .arg(geometry.x())
                    .arg(geometry.y());
    }
    if (active.isEmpty())
        list += u"  (no window has the focus)\n"_s;
    return list;
}

void X11Session::explainFailure()
{
    // A later failure of the same function, in another data row or another run, writes to the same
    // name and replaces the picture.
    const QString name = u"%1-%2-failed.png"_s.arg(
        QCoreApplication::applicationName(), QString::fromLatin1(QTest::currentTestFunction()));
    const QString path = QDir::current().absoluteFilePath(name);
    // The screen is grabbed before windowList() runs its many xdotool and xwininfo processes, so
    // the picture stays close to the moment of failure.
    const bool saved = grabScreen().save(path);
    qWarning("visible windows (* has the focus):\n%s%s %s", qPrintable(windowList()),
             saved ? "screenshot saved to" : "could not save the screenshot to", qPrintable(path));
}

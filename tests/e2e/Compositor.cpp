/*
 * Works the compositor from outside through command line tools, choosing them by whether SWAYSOCK
 * is set. Screenshots come in as PNG bytes, become 32-bit images and are searched for the board's
 * teal rectangle, which is how a test learns that the program has drawn. Key presses go out
 * through the same process helper, whose null result means failure. Nothing is kept between calls;
 * the program under test lives in the caller's QProcess.
 */
#include "Compositor.h"

#include "Layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace Compositor {

bool isSway()
{
    return qEnvironmentVariableIsSet("SWAYSOCK");
}

QString run(const QString &program, const QStringList &arguments,
            const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A false wait covers both a timeout and a program that never started. The exit status is
    // checked first because the exit code means nothing after a crash.
    if (!process.waitForFinished(patience) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    // Success without output must stay apart from failure: press() tests only isNull(), and a key
    // tool that prints nothing would otherwise count as failed.
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return out.isNull() ? u""_s : out;
}

namespace {

QProcessEnvironment outer()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, qEnvironmentVariable("OUTER_DISPLAY"));
    return environment;
}

// Keeps the output as raw bytes, since decoding a PNG as text would corrupt it.
QByteArray runForBytes(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(patience) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// wtype's words for xdotool's, each a key with the modifiers held around it.
QStringList wtypeArguments(const QStringList &keys)
{
    // One virtual keyboard for them all, which the client must have bound
    // before the first key comes, or the key is lost. A keyboard that goes
    // away takes the focus with it: the menu bar would leave its keyboard
    // mode between two keys.
    QStringList arguments{u"-s"_s, u"300"_s};
    // "alt+F4" becomes -M alt -k F4 -m alt -s 100: hold, strike, release, pause.
    for (const QString &combination : keys) {
        QStringList parts = combination.split(u'+');
        const QString key = parts.takeLast();
        for (const QString &modifier : parts)
            arguments << u"-M"_s << modifier.toLower();
        arguments << u"-k"_s << key;
        for (const QString &modifier : parts)
            arguments << u"-m"_s << modifier.toLower();
        arguments << u"-s"_s << u"100"_s;
    }
    return arguments;
}

} // namespace

QImage screen()
{
    const QByteArray png =
        isSway() ? runForBytes(u"grim"_s, {u"-"_s}, QProcessEnvironment::systemEnvironment())
                 : runForBytes(u"import"_s, {u"-window"_s, u"root"_s, u"png:-"_s}, outer());
    // Format_RGB32 gives the 32-bit pixels that board() reads through its cast. Empty output stays
    // a null image.
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

bool press(const QStringList &keys)
{
    if (isSway())
        return !run(u"wtype"_s, wtypeArguments(keys)).isNull();
    return !run(u"xdotool"_s,
                QStringList{u"key"_s, u"--clearmodifiers"_s, u"--delay"_s, u"100"_s} + keys,
                outer())
                .isNull();
}

QRect board(const QImage &screen)
{
    constexpr QRgb teal = 0x008080;
    // The bounds start inside out, so the first teal pixel sets all four; right stays -1 if there
    // is none.
    int left = screen.width(), top = screen.height(), right = -1, bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != teal)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // Both corners are inclusive: left 100 and right 979 make a width of 880. The size must fit
    // exactly, so a teal pixel outside the board also gives a null result.
    const QRect found(QPoint(left, top), QPoint(right, bottom));
    return right >= 0 && found.size() == Board::client ? found : QRect();
}

QRect waitForBoard(int undrawn)
{
    QRect area;
    (void)QTest::qWaitFor(
        [&] {
            // Position and count come from the same shot, so they describe one moment.
            const QImage shot = screen();
            area = board(shot);
            return area.isValid() &&
                   Board::count(shot, area.topLeft(), Board::Cell::Teal) == undrawn;
        },
        patience);
    return area;
}

void start(QProcess &program, const QString &path, const QProcessEnvironment &extra,
           const QStringList &unset)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    // Removal comes after the insert, so a name in both extra and unset ends up absent.
    for (const QString &name : unset)
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(path, {});
    program.waitForStarted(patience);
}

void stop(QProcess &program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    // Kills rather than asks, so the program gets no chance to object or clean up.
    program.kill();
    program.waitForFinished(patience);
}

void explainFailure()
{
    const QString name = u"%1-%2-failed.png"_s.arg(
        QCoreApplication::applicationName(), QString::fromLatin1(QTest::currentTestFunction()));
    const QString path = QDir::current().absoluteFilePath(name);
    // Saving a null image fails, so an unreadable screen is reported as not saved.
    qWarning("%s %s", screen().save(path) ? "screenshot saved to" : "could not save",
             qPrintable(path));
}

} // namespace Compositor

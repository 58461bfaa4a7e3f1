#include "X11Session.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

quint64 X11Session::startAndFind(QProcess &program, const QString &path, const QString &title,
                                 const QProcessEnvironment &extra, const QStringList &arguments,
                                 int timeoutMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    program.setProcessEnvironment(environment);
    program.setProgram(path);
    program.setArguments(arguments);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    if (!program.waitForStarted())
        return 0;
    quint64 window = 0;
    // A window, or a program that ended without one: either ends the wait.
    (void)QTest::qWaitFor(
        [&] { return (window = findWindow(title)) != 0 || program.state() != QProcess::Running; },
        timeoutMs);
    return window;
}

QString X11Session::xdotool(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    return out.isNull() ? u""_s : out;
}

quint64 X11Session::findWindow(const QString &name)
{
    const QString out = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, name});
    if (out.isEmpty())
        return 0;
    return out.split(u'\n', Qt::SkipEmptyParts).first().toULongLong();
}

QRect X11Session::clientGeometry(quint64 window)
{
    QProcess process;
    process.start(u"xwininfo"_s, {u"-id"_s, QString::number(window)});
    if (!process.waitForFinished(10000))
        return {};
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    auto field = [&out](const QString &label) {
        const QRegularExpression re(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_s);
        return re.match(out).captured(1).toInt();
    };
    return QRect(field(u"Absolute upper-left X"_s), field(u"Absolute upper-left Y"_s),
                 field(u"Width"_s), field(u"Height"_s));
}

bool X11Session::key(const QString &keys)
{
    return !xdotool({u"key"_s, u"--clearmodifiers"_s, keys}).isNull();
}

bool X11Session::type(const QString &text)
{
    return !xdotool({u"type"_s, u"--delay"_s, u"50"_s, text}).isNull();
}

bool X11Session::click(const QPoint &at)
{
    // No --sync: it would wait for ever when the pointer is already there.
    return !xdotool({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s,
                     u"1"_s})
                .isNull();
}

QPoint X11Session::menuItem(const QPoint &client, int index, int scale)
{
    QMenuBar bar;
    const QList<QAction *> items = {bar.addAction(u"Oyunu Yeniden Başlat"_s),
                                    bar.addAction(u"Çekiş Hızı"_s),
                                    bar.addAction(u"Zelvan Tombala Hakkında"_s)};
    bar.resize(880, bar.sizeHint().height());
    const QPoint inBar = bar.actionGeometry(items.at(index)).center() - QPoint(0, bar.height());
    return client + inBar * scale;
}

QImage X11Session::grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QString X11Session::windowList()
{
    const QString ids = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u""_s});
    QString list;
    for (const QString &id : ids.split(u'\n', Qt::SkipEmptyParts)) {
        const QString name = xdotool({u"getwindowname"_s, id}).trimmed();
        if (name.isEmpty())
            continue; // the window manager's frame parts
        const QRect geometry = clientGeometry(id.toULongLong());
        list += u"%1 %2x%3+%4+%5 \"%6\"\n"_s.arg(id)
                    .arg(geometry.width())
                    .arg(geometry.height())
                    .arg(geometry.left())
                    .arg(geometry.top())
                    .arg(name);
    }
    return list;
}

QRect Board::cellRect(int n)
{
    const int row = (n - 1) / 10;
    const int column = (n - 1) % 10;
    return QRect(10 + 87 * column, 108 + (113 * row) / 2, 80, 50);
}

Board::Cell Board::cellAt(const QImage &screen, const QPoint &client, int n, int scale)
{
    const QPoint inside = client + (cellRect(n).topLeft() + QPoint(3, 3)) * scale;
    const QRgb pixel = screen.pixel(inside) & 0xFFFFFF;
    switch (pixel) {
    case 0x008080:
        return Cell::Teal;
    case 0xFFFF00:
        return Cell::Yellow;
    case 0x00FFFF:
        return Cell::Aqua;
    case 0xFFFFFF:
        return Cell::White;
    default:
        return Cell::Other;
    }
}

int Board::count(const QImage &screen, const QPoint &client, Cell colour, int scale)
{
    int found = 0;
    for (int n = 1; n <= 90; ++n)
        found += cellAt(screen, client, n, scale) == colour;
    return found;
}

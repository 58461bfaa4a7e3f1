#include "os/NoDisplay.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

QtMessageHandler previousHandler = nullptr;
// The platform plugin Qt failed to load last, as its message names it.
QByteArray failedPlatform;

// Which display was asked for, in the terms of the platform that failed.
QByteArray missingDisplay()
{
    if (failedPlatform.startsWith("wayland")) {
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        return wayland.isEmpty() ? QByteArrayLiteral("WAYLAND_DISPLAY is not set")
                                 : "\"" + wayland + "\" (WAYLAND_DISPLAY)";
    }
    if (!failedPlatform.isEmpty() && !failedPlatform.startsWith("xcb"))
        return "the \"" + failedPlatform + "\" platform's";
    const QByteArray x11 = qgetenv("DISPLAY");
    return x11.isEmpty() ? QByteArrayLiteral("DISPLAY is not set") : "\"" + x11 + "\" (DISPLAY)";
}

void whileOpening(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray();
    // The platform plugin's own account of the failure: told below, in one line.
    if (category == "qt.qpa.plugin" &&
        message.startsWith(u"Could not load the Qt platform plugin")) {
        const qsizetype open = message.indexOf(u'"');
        const qsizetype close = open < 0 ? -1 : message.indexOf(u'"', open + 1);
        if (close > open)
            failedPlatform = message.mid(open + 1, close - open - 1).toUtf8();
        return;
    }
    // From Qt 6.5 on (seen on 6.8.2), a failed xcb plugin also brings advice
    // on xcb-cursor0, whatever the failure was; the package's libraries bring
    // it along (tst_nodisplay_e2e tellsWhichDisplayAndFails).
    if ((category == "qt.qpa.xcb" && message.startsWith(u"could not connect to display")) ||
        (category == "qt.qpa.plugin" && message.startsWith(u"From 6.5.0, xcb-cursor0")) ||
        message.startsWith(u"Failed to create wl_display"))
        return;
    if (type == QtFatalMsg && message.contains(u"no Qt platform plugin could be initialized")) {
        std::fprintf(stderr, "tombala: no display could be opened: %s\n",
                     missingDisplay().constData());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    previousHandler(type, context, message);
}

} // namespace

void reportMissingDisplayWhileOpening()
{
    // Qt hands back its default handler when none was installed.
    previousHandler = qInstallMessageHandler(whileOpening);
}

void displayOpened()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace platform

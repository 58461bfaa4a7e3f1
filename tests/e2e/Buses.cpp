/*
 * Questions the buses by running outside programs and reading what they print. One function sends
 * a single method call and picks one value out of the printed reply; the other runs a short Python
 * script with AT_SPI_BUS_ADDRESS set to the given address.
 */
#include "Buses.h"

#include "X11Session.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Buses {

QString ask(const QString &bus, const QString &destination, const QString &path,
            const QString &method, const QStringList &arguments)
{
    const QString printed = X11Session::run(
        u"dbus-send"_s,
        QStringList{bus, u"--print-reply"_s, u"--dest="_s + destination, path, method} + arguments);
    // Only one alternative can match, so the other capture is empty and joining them gives the
    // value: uint32 7 yields "7".
    const QRegularExpressionMatch answer =
        QRegularExpression(u"(?:string \"([^\"]*)\"|uint32 (\\d+))"_s).match(printed);
    return answer.hasMatch() ? answer.captured(1) + answer.captured(2) : QString();
}

QString registryList(const QString &address)
{
    return X11Session::run(u"env"_s,
                           {u"AT_SPI_BUS_ADDRESS="_s + address, u"/usr/bin/python3"_s, u"-c"_s,
                            u"import pyatspi\n"
                            "for app in pyatspi.Registry.getDesktop(0):\n"
                            "    print(app.name, [window.name for window in app])\n"_s});
}

} // namespace Buses

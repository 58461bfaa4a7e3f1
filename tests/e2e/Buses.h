#pragma once

#include <QString>
#include <QStringList>

// What the end-to-end tests ask of the D-Bus buses round the program, the way
// a desktop's own tools would: through dbus-send and pyatspi, never through
// the program's own bus code.
namespace Buses {

// The first string or number a method answers, as dbus-send prints it;
// empty when it does not answer. bus is --session or --bus=ADDRESS.
QString ask(const QString &bus, const QString &destination, const QString &path,
            const QString &method, const QStringList &arguments = {});

// What the accessibility registry of the bus at address lists, as a screen
// reader sees it: each program's name and its windows' names, a line each.
QString registryList(const QString &address);

} // namespace Buses

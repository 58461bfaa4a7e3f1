#include "os/SessionBus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace platform {

void doWithoutAbsentSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus of the user's session, where the desktop runs one; libdbus
    // finds it there by itself.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return;
    // An address of no transport that libdbus knows: connecting fails at once,
    // and libdbus launches no bus, which it does only for an address that is
    // unset or asks for it ("autolaunch:").
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

} // namespace platform

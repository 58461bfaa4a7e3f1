#pragma once

#include <QAccessible>

namespace platform {

// Installs factory, the first time it is asked to, for the rest of the
// application's life. A class calls it as its objects are made, before
// anything about them reaches screen readers: Qt makes an object's
// accessible form once, at the first question about it.
void installAccessibleFactory(QAccessible::InterfaceFactory factory);

} // namespace platform

/*
 * Remembers installed factories in a function-local list, so a repeated call with the same pointer
 * does nothing.
 */
#include "core/AccessibleFactory.h"

#include <QList>

namespace platform {

void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

} // namespace platform

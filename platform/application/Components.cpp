/*
 * Searches an object tree recursively: a child is tested before its own descendants, and those
 * before its next sibling; owner itself is not tested.
 */
#include "application/Components.h"

#include <QObject>

namespace platform {

QObject *findComponent(const QObject *owner, QStringView name)
{
    for (QObject *child : owner->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
        if (QObject *found = findComponent(child, name))
            return found;
    }
    return nullptr;
}

} // namespace platform

#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace platform {

// The accessible form of a numeric field (a CalcEdit), which gives screen
// readers its text whole: a factory for QAccessible::installFactory().
QAccessibleInterface *calcEditAccessible(const QString &key, QObject *object);

} // namespace platform

#pragma once

#include <QString>

class QWidget;

namespace platform {

// Asks the desktop to open an absolute http or https address in the user's
// web browser, without a shell. Returns whether the desktop took the request.
// Whatever the desktop itself shows about it (a message of the Windows shell)
// belongs to owner's window; elsewhere owner plays no part.
bool openWebAddress(const QString &address, const QWidget *owner = nullptr);

} // namespace platform

#pragma once

#include <QString>

// Asks the desktop to open an absolute http or https address in the user's
// web browser, without a shell. Returns whether the desktop took the request.
bool openWebAddress(const QString &address);

#pragma once

class QUrl;
class QWidget;

namespace platform {

// The system's own way to open an address already checked: the shell's
// "open" verb on Windows, the desktop's URL handler elsewhere. No command
// line is built, so nothing in the address is run.
bool openWithDesktop(const QUrl &url, const QWidget *owner);

} // namespace platform

#include "os/WebAddress_p.h"

#include <QUrl>
#include <QWidget>

#include <qt_windows.h>
#include <shellapi.h>

namespace platform {

// In a maximised window; a message of the shell about it belongs to owner's window.
bool openWithDesktop(const QUrl &url, const QWidget *owner)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window, L"open", reinterpret_cast<const wchar_t *>(address.utf16()), nullptr,
                      nullptr, SW_SHOWMAXIMIZED));
    // Values above 32 mean success.
    return result > 32;
}

} // namespace platform

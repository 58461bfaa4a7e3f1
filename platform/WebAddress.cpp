#include "WebAddress.h"

#include <QUrl>

#ifdef Q_OS_WIN
#include <QWidget>

#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#endif

namespace {

// The shell's "open" verb on the address itself, in a maximised window: no
// command line is built, so nothing in the address is run.
bool openWithDesktop(const QUrl &url, const QWidget *owner)
{
#ifdef Q_OS_WIN
    const QString address = url.toString(QUrl::FullyEncoded);
    const HWND window = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(window, L"open", reinterpret_cast<const wchar_t *>(address.utf16()), nullptr,
                      nullptr, SW_SHOWMAXIMIZED));
    // Values above 32 mean success.
    return result > 32;
#else
    Q_UNUSED(owner);
    return QDesktopServices::openUrl(url);
#endif
}

} // namespace

bool openWebAddress(const QString &address, const QWidget *owner)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return false;
    return openWithDesktop(url, owner);
}

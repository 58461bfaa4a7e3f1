#include "os/Announcer.h"

#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// UI Automation's NotificationKind and NotificationProcessing, with the values
// Windows gives them; the MinGW headers have neither.
namespace uia {
enum NotificationKind { NotificationKind_ActionCompleted = 2 };
enum NotificationProcessing { NotificationProcessing_ImportantAll = 0 };
} // namespace uia

// UI Automation's notification, which screen readers speak in their own
// voice. Looked up at run time: older Windows have no such entry point.
class DesktopAnnouncer final : public Announcer
{
public:
    // The screen reader queues what it is told: nothing waits on our side.
    void say(const QString &text, const QString &) override
    {
        if (!screenReaderRunning())
            return;
        QWindow *window = windowToTell();
        if (!window || !resolve())
            return;
        IUnknown *provider = nullptr;
        if (FAILED(m_hostProvider(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider)
            return;
        BSTR spoken = SysAllocString(reinterpret_cast<const wchar_t *>(text.utf16()));
        BSTR activity = SysAllocString(L"tombala");
        // Every draw is told, none dropped for a later one.
        m_raise(provider, uia::NotificationKind_ActionCompleted,
                uia::NotificationProcessing_ImportantAll, spoken, activity);
        SysFreeString(activity);
        SysFreeString(spoken);
        provider->Release();
    }

private:
    using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IUnknown **);
    using RaiseNotification = HRESULT(WINAPI *)(IUnknown *, uia::NotificationKind,
                                                uia::NotificationProcessing, BSTR, BSTR);

    // The window with the focus; just after a box has closed, before Windows
    // has given the focus back, there is none: then the program's own shown
    // window, so that what the box's answer started is told too.
    static QWindow *windowToTell()
    {
        if (QWindow *focus = QGuiApplication::focusWindow())
            return focus;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            if (window->isVisible() && window->type() == Qt::Window)
                return window;
        }
        return nullptr;
    }

    static bool screenReaderRunning()
    {
        BOOL running = FALSE;
        return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
    }

    bool resolve()
    {
        if (m_looked)
            return m_hostProvider && m_raise;
        m_looked = true;
        // From the system folder only: the program's own folder can be anywhere
        // a user unpacked it, and a library of that name there is not Windows'.
        HMODULE library =
            LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library)
            return false;
        m_hostProvider = reinterpret_cast<HostProviderFromHwnd>(
            reinterpret_cast<void *>(GetProcAddress(library, "UiaHostProviderFromHwnd")));
        m_raise = reinterpret_cast<RaiseNotification>(
            reinterpret_cast<void *>(GetProcAddress(library, "UiaRaiseNotificationEvent")));
        return m_hostProvider && m_raise;
    }

    bool m_looked = false;
    HostProviderFromHwnd m_hostProvider = nullptr;
    RaiseNotification m_raise = nullptr;
};

} // namespace

Announcer &Announcer::desktop()
{
    static DesktopAnnouncer desktop;
    return desktop;
}

} // namespace platform

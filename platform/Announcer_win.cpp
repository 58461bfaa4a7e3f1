/*
 * Speaks a text by raising a UI Automation notification on the window that has the focus. Each
 * call first asks Windows whether a screen reader runs, then needs a focus window and the two
 * entry points, and drops the text quietly if one of these is lacking.
 */
#include "Announcer.h"

#include <QGuiApplication>
#include <QWindow>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

// UI Automation's notification, which screen readers speak in their own
// voice. Looked up at run time: older Windows have no such entry point.
class DesktopAnnouncer final : public Announcer
{
public:
    void say(const QString &text) override
    {
        if (!screenReaderRunning())
            return;
        QWindow *window = QGuiApplication::focusWindow();
        if (!window || !resolve())
            return;
        // Comes back holding a reference, which the Release below gives up once the notification
        // is raised.
        IUnknown *provider = nullptr;
        if (FAILED(m_hostProvider(reinterpret_cast<HWND>(window->winId()), &provider)) || !provider)
            return;
        BSTR spoken = SysAllocString(reinterpret_cast<const wchar_t *>(text.utf16()));
        BSTR activity = SysAllocString(L"tombala");
        // Kind "action completed", processed "important, all": every draw is told.
        m_raise(provider, 2, 0, spoken, activity);
        SysFreeString(activity);
        SysFreeString(spoken);
        provider->Release();
    }

private:
    using HostProviderFromHwnd = HRESULT(WINAPI *)(HWND, IUnknown **);
    using RaiseNotification = HRESULT(WINAPI *)(IUnknown *, int, int, BSTR, BSTR);

    // A failed query counts as no screen reader.
    static bool screenReaderRunning()
    {
        BOOL running = FALSE;
        return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) && running;
    }

    // Looks the entry points up on the first call only. m_looked is set before the attempt, so a
    // missing library or function is remembered too and later calls return false without another
    // load.
    bool resolve()
    {
        if (m_looked)
            return m_hostProvider && m_raise;
        m_looked = true;
        // Stays loaded, since both pointers lead into it.
        HMODULE uia = LoadLibraryW(L"uiautomationcore.dll");
        if (!uia)
            return false;
        m_hostProvider = reinterpret_cast<HostProviderFromHwnd>(
            reinterpret_cast<void *>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
        m_raise = reinterpret_cast<RaiseNotification>(
            reinterpret_cast<void *>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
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

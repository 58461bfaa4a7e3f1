#include "Announcer.h"

#ifdef Q_OS_WIN
#include <QGuiApplication>
#include <QWindow>

#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <libspeechd.h>

#include <cstdlib>
#endif

using namespace Qt::StringLiterals;

namespace {

#ifdef Q_OS_WIN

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

#else

// The accessibility bus's launcher knows whether the desktop runs a screen
// reader; speech goes to speech-dispatcher, which the screen reader speaks
// through too, so the two queue behind each other.
class DesktopAnnouncer final : public Announcer
{
public:
    ~DesktopAnnouncer() override
    {
        if (m_speech)
            spd_close(m_speech);
    }

    void say(const QString &text) override
    {
        if (!screenReaderRunning() || !connect())
            return;
        // The priority the screen reader itself speaks at: queued behind what
        // it is saying, and not cut off by what it says next.
        if (spd_say(m_speech, SPD_MESSAGE, text.toUtf8().constData()) < 0) {
            // The service went away; the next sentence tries a new connection.
            spd_close(m_speech);
            m_speech = nullptr;
        }
    }

private:
    static bool screenReaderRunning()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return false;
        // Asking the launcher by name would start it: ask only one that runs.
        const QString launcher = u"org.a11y.Bus"_s;
        if (!bus.interface()->isServiceRegistered(launcher))
            return false;
        QDBusMessage get = QDBusMessage::createMethodCall(
            launcher, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.a11y.Status"_s << u"ScreenReaderEnabled"_s;
        const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
    }

    bool connect()
    {
        if (m_speech)
            return true;
        char *error = nullptr;
        m_speech = spd_open2("tombala", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        std::free(error);
        if (m_speech)
            spd_set_language(m_speech, "tr");
        return m_speech != nullptr;
    }

    SPDConnection *m_speech = nullptr;
};

#endif

Announcer *replacement = nullptr;

} // namespace

Announcer &Announcer::current()
{
    if (replacement)
        return *replacement;
    static DesktopAnnouncer desktop;
    return desktop;
}

void Announcer::replace(Announcer *announcer)
{
    replacement = announcer;
}

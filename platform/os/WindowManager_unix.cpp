#include "os/WindowManager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// The connection to the X server, or none where the program does not run on
// X11 (Wayland, Qt's offscreen platform): there the window manager's
// defaults hold.
xcb_connection_t *x11Connection()
{
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// _MOTIF_WM_HINTS: which functions the window manager offers for a window and
// which decorations it draws, in the form every X11 window manager reads.
struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::int32_t inputMode = 0;
    std::uint32_t status = 0;
};

enum : std::uint32_t { HasFunctions = 1, HasDecorations = 2 };
enum : std::uint32_t {
    Resize = 1 << 1,
    Move = 1 << 2,
    Minimize = 1 << 3,
    Maximize = 1 << 4,
    Close = 1 << 5,
};
enum : std::uint32_t {
    Border = 1 << 1,
    ResizeHandles = 1 << 2,
    Title = 1 << 3,
    SystemMenu = 1 << 4,
    MinimizeBox = 1 << 5,
    MaximizeBox = 1 << 6,
};

// Replaces the hints that Qt derived from the window flags. Qt writes them
// when it creates the native window and when the flags change, neither of
// which happens again once a window is shown.
void setMotifHints(const QWidget *window, const MotifHints &hints)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId())
        return;
    const xcb_atom_t property = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->internalWinId()),
                        property, property, 32, 5, &hints);
    xcb_flush(connection);
}

// Whether the window manager has the window maximised, in either direction,
// or full screen. Asked of the X server itself: the window manager resizes a
// window before it tells its new state, so Qt may not know the state yet when
// the new size arrives.
bool enlargedByWindowManager(const QWidget *window)
{
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId())
        return false;
    const std::array enlarging{atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                               atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                               atom(connection, "_NET_WM_STATE_FULLSCREEN")};
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, xcb_window_t(window->internalWinId()),
                             atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *states = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        for (const xcb_atom_t state : enlarging) {
            if (states[i] == state && state != XCB_ATOM_NONE)
                return true;
        }
    }
    return false;
}

// The size of the window as the X server has it, which Qt's own idea of it
// runs ahead of: Qt takes a size that it asks for as granted.
QSize actualSize(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId())
        return window->size();
    const XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection,
                               xcb_get_geometry(connection, xcb_window_t(window->internalWinId())),
                               nullptr),
        &std::free);
    return reply ? QSize(reply->width, reply->height) : window->size();
}

// Asks the window manager for the size, whatever Qt thinks the size is now.
void requestSize(QWidget *window, const QSize &size)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId()) {
        window->resize(size);
        return;
    }
    const std::array<std::uint32_t, 2> values{std::uint32_t(size.width()),
                                              std::uint32_t(size.height())};
    xcb_configure_window(connection, xcb_window_t(window->internalWinId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values.data());
    xcb_flush(connection);
}

// Window managers offer maximising only to a window that they may resize
// (openbox, KWin and Mutter alike), so the window stays resizable for them and
// asks for no resize handles, which some of them draw nonetheless; a size that
// a drag gives it is taken back as soon as it arrives, unless the window
// manager has enlarged the window. In the middle of a drag the window manager
// may ignore the request: it is made again until the size is right.
class SingleFixedBorder : public QObject
{
public:
    explicit SingleFixedBorder(QWidget *window)
        : QObject(window), m_window(window), m_designSize(window->size())
    {
        window->setMinimumSize(m_designSize);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->installEventFilter(this);
        m_again.setInterval(200);
        m_again.setSingleShot(true);
        connect(&m_again, &QTimer::timeout, this, &SingleFixedBorder::restoreUnlessEnlarged);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The native window exists and is not mapped yet: the window
            // manager reads the hints as it maps it.
            setMotifHints(m_window, hints());
            break;
        case QEvent::Resize:
            if (m_window->size() != m_designSize && !m_checkPending) {
                // After the events that came with the new size.
                m_checkPending = true;
                QMetaObject::invokeMethod(
                    this, [this] { restoreUnlessEnlarged(); }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    MotifHints hints() const
    {
        const Qt::WindowFlags flags = m_window->windowFlags();
        MotifHints hints;
        hints.flags = HasFunctions | HasDecorations;
        hints.functions = Move | Resize | Close;
        hints.decorations = Border | Title;
        if (flags & Qt::WindowSystemMenuHint)
            hints.decorations |= SystemMenu;
        if (flags & Qt::WindowMinimizeButtonHint) {
            hints.functions |= Minimize;
            hints.decorations |= MinimizeBox;
        }
        if (flags & Qt::WindowMaximizeButtonHint) {
            hints.functions |= Maximize;
            hints.decorations |= MaximizeBox;
        }
        return hints;
    }

    void restoreUnlessEnlarged()
    {
        m_checkPending = false;
        if (!m_window->isVisible() || m_window->isMinimized() ||
            enlargedByWindowManager(m_window) || actualSize(m_window) == m_designSize)
            return;
        requestSize(m_window, m_designSize);
        m_again.start();
    }

    QWidget *m_window;
    const QSize m_designSize;
    bool m_checkPending = false;
    QTimer m_again;
};

class Immovable : public QObject
{
public:
    explicit Immovable(QWidget *window) : QObject(window), m_window(window)
    {
        window->setFixedSize(window->size());
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Without Move and Resize, and without decorations; the window
            // manager may still close it (Alt+F4).
            MotifHints hints;
            hints.flags = HasFunctions | HasDecorations;
            hints.functions = Close;
            setMotifHints(m_window, hints);
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void setSingleFixedBorder(QWidget *window)
{
    // A Wayland compositor cannot be told to keep a window's size yet offer
    // to maximise it, and a tiling one (sway and its kind) floats a window
    // whose size is fixed instead of tiling it beside the board: there a
    // dialog gets its size for good.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
        window->windowType() == Qt::Dialog) {
        window->setFixedSize(window->size());
        return;
    }
    new SingleFixedBorder(window);
}

void setImmovable(QWidget *window)
{
    new Immovable(window);
}

} // namespace platform

#include "os/WindowManager.h"

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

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
// which happens again once a window is shown. Written as soon as the native
// window exists, since the window manager's frame depends on them and the
// frame is asked for before the window is shown.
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

xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    const XcbReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    return reply ? reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Where the window's top left corner lies on the screen as the X server has
// it; Qt's idea of it may still wait for the window manager's word.
std::optional<QPoint> actualPosition(const QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId())
        return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    const XcbReply<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

void requestPosition(QWidget *window, const QPoint &position)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId()) {
        window->move(position);
        return;
    }
    const std::array<std::uint32_t, 2> values{std::uint32_t(position.x()),
                                              std::uint32_t(position.y())};
    xcb_configure_window(connection, xcb_window_t(window->internalWinId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values.data());
    xcb_flush(connection);
}

// Whether the window manager that runs has announced the feature in
// _NET_SUPPORTED.
bool supportedByWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, root,
                                                atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM,
                                                0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *features = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(features, features + count, feature) != features + count;
}

// _NET_FRAME_EXTENTS of the window, once the window manager has set it.
std::optional<QMargins> frameExtents(xcb_connection_t *connection, xcb_window_t window,
                                     xcb_atom_t extents)
{
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, false, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
        xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(std::uint32_t)))
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *sides = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

// The frame that the window manager is going to put round a window it has
// not mapped yet, asked of it (_NET_REQUEST_FRAME_EXTENTS); none where it
// has not announced the request or does not answer within the patience.
std::optional<QMargins> requestFrameExtents(xcb_connection_t *connection, xcb_window_t window,
                                            std::chrono::milliseconds patience)
{
    const xcb_window_t root = rootOf(connection, window);
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE ||
        !supportedByWindowManager(connection, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    // Qt's own thread reads the connection's events: the answer is looked
    // for in the property itself.
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    const auto asked = std::chrono::steady_clock::now();
    do {
        if (const std::optional<QMargins> frame = frameExtents(connection, window, extents))
            return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() - asked < patience);
    return std::nullopt;
}

// Whether the window manager's answer for a window depends on the window's
// decorations: the same frame for a window that asks for none is a guess
// from the window manager's style. fluxbox 1.3.7 answers so, with the
// resize handle that it then does not draw round a window without one,
// 3 px too much below. Asked once, about a window of its own that is never
// shown; it is left to end with the connection, since a window destroyed
// while another program walks the window tree (xdotool search) makes that
// program fail.
bool answersForTheWindow(xcb_connection_t *connection, xcb_window_t window, const QMargins &answer,
                         std::chrono::milliseconds patience)
{
    static std::optional<bool> answers;
    if (answers)
        return *answers;
    const xcb_window_t root = rootOf(connection, window);
    if (root == XCB_WINDOW_NONE)
        return false;
    const xcb_window_t bare = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, bare, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    MotifHints undecorated;
    undecorated.flags = HasDecorations;
    const xcb_atom_t property = atom(connection, "_MOTIF_WM_HINTS");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, bare, property, property, 32, 5,
                        &undecorated);
    const std::optional<QMargins> frame = requestFrameExtents(connection, bare, patience);
    answers = frame && *frame != answer;
    return *answers;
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
// Qt 6.4.2 and 6.8.2 ask for resize handles for every framed window: with
// Qt's hints icewm draws its wider resize border round the board and fluxbox
// a handle below it (e2e_windowmanagers oneThinBorder fails). Without the
// size taken back, e2e_desktop borderCannotBeDragged fails on both.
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
        case QEvent::WinIdChange:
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

// KWin (Meta and the left button) and fluxbox (Alt and the left button)
// move a window by a modifier drag whatever its hints say: the window is put
// back where it was shown as soon as it has moved. While the drag lasts the
// window manager may ignore the request: it is made again until the window
// is back, for a while. Qt 6.4.2 and 6.8.2 offer Move and Resize in every
// window's hints. Each half covers for the other under openbox: without both,
// e2e_desktop aboutCannotBeMovedNorResized fails; without the putting back,
// e2e_windowmanagers aboutGoesBack under KWin and fluxbox.
class Immovable : public QObject
{
public:
    explicit Immovable(QWidget *window) : QObject(window), m_window(window)
    {
        window->setFixedSize(window->size());
        window->installEventFilter(this);
        m_again.setInterval(200);
        m_again.setSingleShot(true);
        connect(&m_again, &QTimer::timeout, this, &Immovable::putBack);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show: {
            // Without Move and Resize, and without decorations; the window
            // manager may still close it (Alt+F4).
            MotifHints hints;
            hints.flags = HasFunctions | HasDecorations;
            hints.functions = Close;
            setMotifHints(m_window, hints);
            if (event->type() == QEvent::Show && !m_placed) {
                // Once the show, and with it the window's placing, is over.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_place = m_window->pos();
                        m_placed = true;
                    },
                    Qt::QueuedConnection);
            }
            break;
        }
        case QEvent::Move:
            if (m_placed && m_window->pos() != m_place && !m_checkPending) {
                m_checkPending = true;
                m_attempts = 0;
                QMetaObject::invokeMethod(this, &Immovable::putBack, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void putBack()
    {
        m_checkPending = false;
        if (!m_window->isVisible() || actualPosition(m_window).value_or(m_place) == m_place)
            return;
        requestPosition(m_window, m_place);
        // A window manager that never lets it go back is not asked for ever.
        if (++m_attempts < 50)
            m_again.start();
    }

    QWidget *m_window;
    QPoint m_place;
    bool m_placed = false;
    bool m_checkPending = false;
    int m_attempts = 0;
    QTimer m_again;
};

// ICCCM's window gravity, in WM_NORMAL_HINTS, tells the window manager which
// point of the frame to put where the same point of the client would be.
// Qt asks for static gravity (the client where asked, the frame round it),
// which needs the frame's size to centre the frame; KWin and fluxbox 1.3.5
// tell no frame before the window is shown (_NET_REQUEST_FRAME_EXTENTS goes
// unanswered), mutter 48 tells none, fluxbox 1.3.7 and xfwm4 tell one that
// does not depend on the window, and all of them put the frame's centre at
// the client's centre under centre gravity (openbox and icewm read centre
// gravity otherwise, but they tell the frame). Qt writes the hints as it
// maps the window, so the server is held from the window's Show event until
// Qt has mapped it: the window manager, which reads the hints as it handles
// the map, sees the gravity changed. Once the window is painted, so framed,
// Qt's gravity is back, so that later moves and resizes mean what Qt means
// by them.
class FrameCenteredOnClient : public QObject
{
public:
    FrameCenteredOnClient(QWidget *window, xcb_connection_t *connection)
        : QObject(window), m_window(window), m_connection(connection)
    {
        window->installEventFilter(this);
        xcb_grab_server(m_connection);
        xcb_flush(m_connection);
        // Whatever happens to the show, the server is not held for long.
        QMetaObject::invokeMethod(this, &FrameCenteredOnClient::release, Qt::QueuedConnection);
    }
    ~FrameCenteredOnClient() override { release(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShowToParent:
            if (!m_shown) {
                setGravity(centerGravity);
                release();
                m_shown = true;
            }
            break;
        case QEvent::Paint:
            // Painted, so mapped and framed.
            if (m_shown) {
                setGravity(staticGravity);
                m_window->removeEventFilter(this);
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr std::uint32_t staticGravity = 10;
    static constexpr std::uint32_t centerGravity = 5;

    void release()
    {
        if (m_released)
            return;
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
        m_released = true;
    }

    // WM_NORMAL_HINTS as Qt wrote them, with the gravity changed.
    void setGravity(std::uint32_t gravity)
    {
        xcb_connection_t *connection = x11Connection();
        if (!connection || !m_window->internalWinId())
            return;
        const auto id = xcb_window_t(m_window->internalWinId());
        const XcbReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, false, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                    XCB_ATOM_WM_SIZE_HINTS, 0, hintCount),
                                   nullptr),
            &std::free);
        std::array<std::uint32_t, hintCount> hints{};
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_WM_SIZE_HINTS) {
            const int length = xcb_get_property_value_length(reply.get());
            std::memcpy(hints.data(), xcb_get_property_value(reply.get()),
                        std::min<std::size_t>(std::size_t(length), sizeof(hints)));
        }
        hints[flags] |= winGravityFlag;
        hints[winGravity] = gravity;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, hintCount, hints.data());
        xcb_flush(connection);
    }

    // The fields of WM_NORMAL_HINTS that matter here.
    static constexpr std::uint32_t hintCount = 18;
    static constexpr std::size_t flags = 0;
    static constexpr std::size_t winGravity = 17;
    static constexpr std::uint32_t winGravityFlag = 1 << 9;

    QWidget *m_window;
    xcb_connection_t *m_connection;
    bool m_released = false;
    bool m_shown = false;
};

// Watches the windows of the program while the dialog is shown. Qt learns of
// a window's minimising from the window manager (WM_STATE), whoever did it.
class MinimizedWithProgram : public QObject
{
public:
    explicit MinimizedWithProgram(QWidget *dialog) : QObject(dialog), m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Minimised, a window gets a Hide of the window system's own, and
        // restored a Show: neither ends or begins the dialog's showing.
        if (watched == m_dialog && event->type() == QEvent::Show && !event->spontaneous())
            qApp->installEventFilter(this);
        else if (watched == m_dialog && event->type() == QEvent::Hide && !event->spontaneous())
            qApp->removeEventFilter(this);
        else if (event->type() == QEvent::WindowStateChange && watched->isWidgetType())
            stateChanged(static_cast<QWidget *>(watched),
                         static_cast<QWindowStateChangeEvent *>(event)->oldState());
        return false;
    }

private:
    static bool isProgramWindow(const QWidget *widget)
    {
        return widget->isWindow() && widget->isVisible() && widget->windowType() != Qt::Popup &&
               widget->windowType() != Qt::ToolTip;
    }

    void stateChanged(QWidget *window, Qt::WindowStates oldState)
    {
        if (!window->isWindow())
            return;
        const bool minimized = window->windowState() & Qt::WindowMinimized;
        // fluxbox, asked to minimise the dialog, minimises the main window
        // instead: whichever goes, all go.
        if (minimized && !(oldState & Qt::WindowMinimized)) {
            const QList<QWidget *> windows = QApplication::topLevelWidgets();
            for (QWidget *other : windows) {
                if (other != window && isProgramWindow(other) && !other->isMinimized())
                    other->setWindowState(other->windowState() | Qt::WindowMinimized);
            }
        } else if (!minimized && (oldState & Qt::WindowMinimized)) {
            // After the event: the window manager may be restoring several.
            QMetaObject::invokeMethod(this, &MinimizedWithProgram::restoreAll,
                                      Qt::QueuedConnection);
        }
    }

    void restoreAll()
    {
        if (!m_dialog->isVisible())
            return;
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window != m_dialog && isProgramWindow(window) && window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
        if (m_dialog->isMinimized())
            m_dialog->setWindowState(m_dialog->windowState() & ~Qt::WindowMinimized);
        m_dialog->raise();
        m_dialog->activateWindow();
    }

    QWidget *m_dialog;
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

QMargins frameForCentering(QWidget *window)
{
    // How long a window manager that announces the request may take to
    // answer, on a busy machine. One that let it go unanswered once, or
    // whose answer is a guess, is not asked again.
    constexpr std::chrono::milliseconds patience(400);
    static bool answerUnusable = false;
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window->internalWinId() ||
        (window->windowFlags() & Qt::FramelessWindowHint))
        return {};
    const auto id = xcb_window_t(window->internalWinId());
    if (!answerUnusable) {
        const std::optional<QMargins> frame = requestFrameExtents(connection, id, patience);
        // mutter 48, whose frames another program draws, answers no frame
        // at all for a window with a title bar.
        if (frame && !frame->isNull() && answersForTheWindow(connection, id, *frame, patience))
            return *frame;
        answerUnusable = true;
    }
    new FrameCenteredOnClient(window, connection);
    return {};
}

void setMinimizedWithProgram(QWidget *dialog)
{
    new MinimizedWithProgram(dialog);
}

} // namespace platform

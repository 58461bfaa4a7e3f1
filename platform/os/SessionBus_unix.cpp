#include "os/SessionBus.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QString>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

void doWithoutAbsentSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus of the user's session, where the desktop runs one; libdbus
    // finds it there by itself.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists())
        return;
    // An address of no transport that libdbus knows: connecting fails at once,
    // and libdbus launches no bus, which it does only for an address that is
    // unset or asks for it ("autolaunch:").
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
}

namespace {

// How long the start waits for the bus's greeting. A bus that is well
// answers within milliseconds; the window must show within a second.
constexpr std::chrono::milliseconds greetingPatience{250};

struct Waiting {
    std::mutex mutex;
    std::condition_variable answered;
    // Set while a greeting is out: until then nothing waits for the bus.
    bool asking = false;
    bool hasAnswered = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> then;
};

Waiting &waiting()
{
    static Waiting state;
    return state;
}

void markAnswered()
{
    Waiting &state = waiting();
    QList<std::pair<QPointer<QObject>, std::function<void()>>> then;
    {
        const std::lock_guard lock(state.mutex);
        state.hasAnswered = true;
        then = std::exchange(state.then, {});
        state.answered.notify_all();
    }
    if (then.isEmpty() || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [then = std::move(then)] {
            for (const auto &[context, run] : then) {
                if (context)
                    run();
            }
        },
        Qt::QueuedConnection);
}

// A D-Bus address value, its %XX escapes undone.
std::string unescaped(const std::string &value)
{
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            plain += char(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            plain += value[i];
        }
    }
    return plain;
}

// The socket of the first address of a D-Bus address list, where it is a
// local one: unix:path=... or unix:abstract=...
std::optional<sockaddr_un> localSocket(std::string address)
{
    address = address.substr(0, address.find(';'));
    if (address.rfind("unix:", 0) != 0)
        return std::nullopt;
    const std::string keys = address.substr(5);
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    std::size_t start = 0;
    while (start <= keys.size()) {
        const std::size_t end = std::min(keys.find(',', start), keys.size());
        const std::string pair = keys.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = pair.substr(0, equals);
        const std::string value = unescaped(pair.substr(equals + 1));
        if (value.size() + 2 > sizeof socketAddress.sun_path)
            return std::nullopt;
        if (key == "path") {
            std::memcpy(socketAddress.sun_path, value.data(), value.size());
            return socketAddress;
        }
        if (key == "abstract") {
            std::memcpy(socketAddress.sun_path + 1, value.data(), value.size());
            return socketAddress;
        }
    }
    return std::nullopt;
}

// The session bus's address as libdbus finds it.
std::string sessionBusAddress()
{
    const std::string address = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
    if (!address.empty())
        return address;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? std::string() : "unix:path=" + runtime.toStdString() + "/bus";
}

// A socket connected to the bus at address, or -1 where there is no bus to
// ask there, or one that refuses: libdbus finds that out at once.
int connectedSocket(const std::string &address)
{
    const std::optional<sockaddr_un> local = localSocket(address);
    const int socket = local ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    socklen_t length = sizeof *local;
    if (local && local->sun_path[0] == '\0')
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(local->sun_path + 1));
    if (socket < 0 || connect(socket, reinterpret_cast<const sockaddr *>(&*local), length) != 0) {
        if (socket >= 0)
            close(socket);
        return -1;
    }
    return socket;
}

// Greets the bus as libdbus would and waits for its first answer, however
// long that takes; any answer, or none possible, counts as answered: only a
// bus that holds the greeting without a word holds Qt up.
void greet(int socket, const std::function<void()> &answered)
{
    const std::string uid = std::to_string(getuid());
    std::string hex;
    for (const char digit : uid) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[(unsigned char)digit >> 4];
        hex += digits[(unsigned char)digit & 15];
    }
    const std::string greeting = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
    if (send(socket, greeting.data(), greeting.size(), MSG_NOSIGNAL) == ssize_t(greeting.size())) {
        pollfd answer{socket, POLLIN, 0};
        while (poll(&answer, 1, -1) < 0 && errno == EINTR) {
        }
    }
    close(socket);
    answered();
}

} // namespace

bool sessionBusAnswersSoon()
{
    const int socket = connectedSocket(sessionBusAddress());
    if (socket < 0) {
        markAnswered();
        return true;
    }
    Waiting &state = waiting();
    std::unique_lock lock(state.mutex);
    state.asking = true;
    std::thread(greet, socket, markAnswered).detach();
    return state.answered.wait_for(lock, greetingPatience, [&] { return state.hasAnswered; });
}

void whenSessionBusAnswers(QObject *context, std::function<void()> then)
{
    Waiting &state = waiting();
    {
        const std::lock_guard lock(state.mutex);
        if (state.asking && !state.hasAnswered) {
            state.then.append({QPointer<QObject>(context), std::move(then)});
            return;
        }
    }
    then();
}

namespace {

// Greets the bus at address in the background and waits for its answer for
// patience at most: true if it answered by then. Otherwise whenLate runs on
// the main thread once it does, unless context is gone by then.
bool answersWithin(const QString &address, std::chrono::milliseconds patience, QObject *context,
                   std::function<void()> whenLate)
{
    const int socket = connectedSocket(address.toStdString());
    if (socket < 0)
        return true;
    struct Greeting {
        std::mutex mutex;
        std::condition_variable answered;
        bool hasAnswered = false;
        bool late = false;
    };
    auto greeting = std::make_shared<Greeting>();
    std::thread(greet, socket,
                [greeting, guard = QPointer<QObject>(context), whenLate = std::move(whenLate)] {
                    const std::lock_guard lock(greeting->mutex);
                    greeting->hasAnswered = true;
                    greeting->answered.notify_all();
                    if (!greeting->late || !QCoreApplication::instance())
                        return;
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [guard, whenLate] {
                            if (guard)
                                whenLate();
                        },
                        Qt::QueuedConnection);
                })
        .detach();
    std::unique_lock lock(greeting->mutex);
    if (greeting->answered.wait_for(lock, patience, [&] { return greeting->hasAnswered; }))
        return true;
    greeting->late = true;
    return false;
}

} // namespace

bool busAnswersSoon(const QString &address, QObject *context, std::function<void()> whenLate)
{
    return answersWithin(address, greetingPatience, context, std::move(whenLate));
}

void whenBusAnswers(const QString &address, QObject *context, std::function<void()> then)
{
    if (answersWithin(address, std::chrono::milliseconds(0), context, then))
        then();
}

namespace {
bool setNoPortal = false;
} // namespace

void startQtOffSessionBus(bool sessionBusAnswered)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // From Qt 6.5 on, the platform's services ask the desktop portal on the
    // session bus, as the window system is opened, whether it picks colours:
    // the first connection, made and waited for on the main thread, and on a
    // frozen bus the window never came (seen with gdb on Qt 6.8:
    // QXcbIntegration → QGenericUnixServices → QDBusConnection::sessionBus).
    // The program picks no colours. Qt 6.4's services ask nothing there.
    // Test: e2e_buses, busFrozenAtStart.
    if (sessionBusAnswered || qEnvironmentVariableIsSet("QT_NO_XDG_DESKTOP_PORTAL"))
        return;
    qputenv("QT_NO_XDG_DESKTOP_PORTAL", "1");
    setNoPortal = true;
#else
    Q_UNUSED(sessionBusAnswered);
#endif
}

void qtStartedOffSessionBus()
{
    if (std::exchange(setNoPortal, false))
        qunsetenv("QT_NO_XDG_DESKTOP_PORTAL");
}

} // namespace platform

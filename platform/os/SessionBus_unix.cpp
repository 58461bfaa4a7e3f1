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

// The socket of the first address that libdbus would try, where it is a
// local one: unix:path=... or unix:abstract=...
std::optional<sockaddr_un> localSocket()
{
    std::string address = qgetenv("DBUS_SESSION_BUS_ADDRESS").toStdString();
    if (address.empty()) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return std::nullopt;
        address = "unix:path=" + runtime.toStdString() + "/bus";
    }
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

// Greets the bus as libdbus would and waits for its first answer, however
// long that takes; any answer, or none possible, counts as answered: only a
// bus that holds the greeting without a word holds Qt up.
void greet(int socket)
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
    markAnswered();
}

} // namespace

bool sessionBusAnswersSoon()
{
    const std::optional<sockaddr_un> address = localSocket();
    const int socket = address ? ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    socklen_t length = sizeof *address;
    if (address && address->sun_path[0] == '\0')
        length =
            socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address->sun_path + 1));
    if (socket < 0 || connect(socket, reinterpret_cast<const sockaddr *>(&*address), length) != 0) {
        // No bus to ask, or one that refuses: libdbus finds that out at once.
        if (socket >= 0)
            close(socket);
        markAnswered();
        return true;
    }
    Waiting &state = waiting();
    std::unique_lock lock(state.mutex);
    state.asking = true;
    std::thread(greet, socket).detach();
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

} // namespace platform

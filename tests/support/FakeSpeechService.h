#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A stand-in for speech-dispatcher (its protocol's few words that a client
// needs) on its own thread, taking one connection
// after another and keeping what each sent. Frozen, it takes connections and
// reads what comes but answers nothing, as a stopped process would (the
// kernel still accepts on its behalf); thawed, it answers what it had read.
// Plain sockets: Qt's own would turn SIGPIPE off for the whole process and
// hide the fault that kills the program.
class FakeSpeechService : public QThread
{
public:
    explicit FakeSpeechService(const QString &path, bool frozen = false)
        : m_path(path.toStdString()), m_frozen(frozen)
    {}
    ~FakeSpeechService() override
    {
        m_stop = true;
        wait();
    }

    void setFrozen(bool frozen) { m_frozen = frozen; }
    bool listening() const { return m_listening; }
    int connections() const { return m_connections; }
    // The texts of every SPEAK, in the order they came, over all connections.
    QStringList spoken() const
    {
        const std::lock_guard lock(m_mutex);
        return m_spoken;
    }
    QStringList commands() const
    {
        const std::lock_guard lock(m_mutex);
        return m_commands;
    }

protected:
    void run() override
    {
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        if (bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            listen(server, 8) != 0) {
            close(server);
            return;
        }
        m_listening = true;
        std::vector<Client> clients;
        while (!m_stop) {
            std::vector<pollfd> fds{{server, POLLIN, 0}};
            for (const Client &client : clients)
                fds.push_back({client.socket, POLLIN, 0});
            poll(fds.data(), fds.size(), 20);
            if (fds[0].revents & POLLIN) {
                clients.push_back({accept(server, nullptr, nullptr), {}, {}, false, {}});
                ++m_connections;
            }
            for (std::size_t i = 1; i < fds.size(); ++i) {
                Client &client = clients[i - 1];
                if (fds[i].revents & (POLLIN | POLLHUP)) {
                    char buffer[4096];
                    const ssize_t got = ::read(client.socket, buffer, sizeof buffer);
                    if (got > 0)
                        client.input.append(buffer, got);
                }
                for (qsizetype end; (end = client.input.indexOf('\n')) >= 0;) {
                    read(client, QString::fromUtf8(client.input.left(end)).trimmed());
                    client.input.remove(0, end + 1);
                }
                if (!m_frozen) {
                    for (const QByteArray &answer : std::exchange(client.unanswered, {}))
                        send(client.socket, answer.constData(), answer.size(), MSG_NOSIGNAL);
                }
            }
        }
        for (const Client &client : clients)
            close(client.socket);
        close(server);
        unlink(m_path.c_str());
    }

private:
    struct Client {
        int socket;
        QByteArray input;
        QList<QByteArray> unanswered;
        bool inText;
        QStringList text;
    };

    void read(Client &client, const QString &line)
    {
        const std::lock_guard lock(m_mutex);
        if (client.inText) {
            if (line == u".") {
                client.inText = false;
                m_spoken << client.text.join(u'\n');
                client.text.clear();
                client.unanswered << "225-1\r\n225 OK MESSAGE QUEUED\r\n";
            } else {
                client.text << line;
            }
            return;
        }
        m_commands << line;
        if (line.compare(QStringLiteral("SPEAK"), Qt::CaseInsensitive) == 0) {
            client.inText = true;
            client.unanswered << "230 OK RECEIVING DATA\r\n";
        } else {
            client.unanswered << "200 OK\r\n";
        }
    }

    std::string m_path;
    std::atomic<bool> m_frozen;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_listening = false;
    std::atomic<int> m_connections = 0;
    mutable std::mutex m_mutex;
    QStringList m_spoken;
    QStringList m_commands;
};

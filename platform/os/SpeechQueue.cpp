#include "os/SpeechQueue.h"

#include <libspeechd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <pthread.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace platform {

using Clock = std::chrono::steady_clock;

struct SpeechQueue::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    struct Sentence {
        std::string text;
        Clock::time_point said;
    };
    std::deque<Sentence> waiting;
    // What holds after the newest sentence, and whether a sentence was lost
    // or dropped since the service last took the newest one: then the state
    // is told in its place.
    std::string state;
    bool missed = false;
    bool cancelRequested = false;
    bool stopping = false;
    bool finished = false;
    // Until when the thread leaves a service it could not reach alone; a
    // sentence said before then need not wake it.
    Clock::time_point unreachableUntil;
    // The connection's socket while one is open, so that the owner can cut a
    // wait on a frozen service short; read and written under the mutex.
    int socket = -1;
};

namespace {

// The thread's side: everything that may block lives here.
class Speaker
{
public:
    explicit Speaker(SpeechQueue::Shared &shared) : m_shared(shared) {}
    ~Speaker() { disconnect(); }

    // True once the service has taken text.
    bool speak(const std::string &text)
    {
        // A connection that the service has closed (it was stopped or
        // restarted) fails at once with EPIPE, before the service could have
        // taken the text: then a new connection gets it. Any other failure,
        // a reply that never came, might follow a sentence that was taken,
        // and trying again could speak it twice.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!connect())
                return false;
            errno = 0;
            // The priority the screen reader itself speaks at: queued behind
            // what it is saying, and not cut off by what it says next.
            if (spd_say(m_speech, SPD_MESSAGE, text.c_str()) >= 0)
                return true;
            const bool gone = errno == EPIPE || errno == ECONNRESET;
            disconnect();
            if (!gone)
                return false;
        }
        return false;
    }

    void cancel()
    {
        if (m_speech)
            spd_cancel(m_speech);
        disconnect();
    }

    // Until when a service that could not be reached is left alone.
    Clock::time_point unreachableUntil() const { return m_unreachableUntil; }
    // A service that failed to answer is given a moment before it is asked
    // again, should it fail at once each time.
    void holdOff()
    {
        m_unreachableUntil = Clock::now() + std::chrono::milliseconds(SpeechQueue::retryAfter);
    }

    bool connect()
    {
        if (m_speech)
            return true;
        if (Clock::now() < m_unreachableUntil)
            return false;
        char *error = nullptr;
        // No autospawn: a desktop without the service stays without it. The
        // address comes from SPEECHD_ADDRESS or the user's runtime folder.
        // The greeting may block on a frozen service; only this thread waits.
        SPDConnection *speech =
            spd_open2("tombala", "main", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        std::free(error);
        if (!speech) {
            m_unreachableUntil = Clock::now() + std::chrono::milliseconds(SpeechQueue::retryAfter);
            return false;
        }
        timeval timeout{SpeechQueue::answerTimeout / 1000,
                        (SpeechQueue::answerTimeout % 1000) * 1000};
        setsockopt(speech->socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(speech->socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.socket = speech->socket;
        }
        m_speech = speech;
        if (spd_set_language(m_speech, "tr") < 0) {
            disconnect();
            return false;
        }
        return true;
    }

private:
    void disconnect()
    {
        if (!m_speech)
            return;
        {
            const std::lock_guard lock(m_shared.mutex);
            m_shared.socket = -1;
        }
        spd_close(std::exchange(m_speech, nullptr));
    }

    SpeechQueue::Shared &m_shared;
    SPDConnection *m_speech = nullptr;
    Clock::time_point m_unreachableUntil;
};

} // namespace

SpeechQueue::SpeechQueue() : m_shared(std::make_shared<Shared>())
{
    std::thread([shared = m_shared] {
        // A service that died while we wrote to it must cost the sentence,
        // not the process: the write then fails with EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        {
            Speaker speaker(*shared);
            std::unique_lock lock(shared->mutex);
            for (;;) {
                shared->wake.wait(lock, [&] {
                    return shared->stopping || shared->cancelRequested ||
                           !shared->waiting.empty() || shared->missed;
                });
                if (shared->stopping)
                    break;
                if (std::exchange(shared->cancelRequested, false)) {
                    lock.unlock();
                    speaker.cancel();
                    lock.lock();
                    continue;
                }
                // A service that could not be reached is asked again only
                // after a while, not at every sentence: what is said
                // meanwhile waits for that moment.
                const Clock::time_point retry = speaker.unreachableUntil();
                if (Clock::now() < retry) {
                    shared->wake.wait_until(
                        lock, retry, [&] { return shared->stopping || shared->cancelRequested; });
                    continue;
                }
                // The greeting blocks on a frozen service: what is said
                // meanwhile waits, and is judged once the service answers.
                lock.unlock();
                const bool connected = speaker.connect();
                lock.lock();
                shared->unreachableUntil = speaker.unreachableUntil();
                if (!connected) {
                    // Unreachable: what waited was said to nobody, and is
                    // lost, as everything said while the service is away.
                    shared->waiting.clear();
                    shared->missed = false;
                    continue;
                }
                const Clock::time_point now = Clock::now();
                while (!shared->waiting.empty() &&
                       now - shared->waiting.front().said > std::chrono::milliseconds(staleAfter)) {
                    shared->waiting.pop_front();
                    shared->missed = true;
                }
                std::string text;
                if (!shared->waiting.empty()) {
                    text = std::move(shared->waiting.front().text);
                    shared->waiting.pop_front();
                } else if (std::exchange(shared->missed, false) && !shared->state.empty()) {
                    text = shared->state;
                } else {
                    continue;
                }
                lock.unlock();
                const bool taken = speaker.speak(text);
                lock.lock();
                shared->unreachableUntil = speaker.unreachableUntil();
                if (!taken && Clock::now() < shared->unreachableUntil) {
                    shared->waiting.clear();
                    shared->missed = false;
                } else if (!taken) {
                    // Unanswered: it may never be said; once the service
                    // answers, the caller hears where the game stands.
                    shared->missed = true;
                    speaker.holdOff();
                    shared->unreachableUntil = speaker.unreachableUntil();
                } else if (shared->waiting.empty()) {
                    // The newest sentence is out: it tells the state itself.
                    shared->missed = false;
                }
            }
        }
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->ended.notify_all();
    }).detach();
}

SpeechQueue::~SpeechQueue()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stopping = true;
    m_shared->waiting.clear();
    // Wakes a thread that waits for a frozen service's answer.
    if (m_shared->socket >= 0)
        shutdown(m_shared->socket, SHUT_RDWR);
    m_shared->wake.notify_all();
    // A thread still in the service's greeting is left to end with the
    // process: it holds nothing but its share of the state.
    m_shared->ended.wait_for(lock, std::chrono::milliseconds(500),
                             [&] { return m_shared->finished; });
}

void SpeechQueue::say(const QString &text, const QString &state)
{
    std::string utf8 = text.toStdString();
    const std::lock_guard lock(m_shared->mutex);
    if (!state.isEmpty())
        m_shared->state = state.toStdString();
    if (m_shared->waiting.size() >= maxWaiting)
        m_shared->waiting.pop_front();
    const Clock::time_point now = Clock::now();
    // The thread is woken for the first sentence waiting, and then at every
    // one only while the service is within reach.
    const bool first = m_shared->waiting.empty();
    m_shared->waiting.push_back({std::move(utf8), now});
    if (first || now >= m_shared->unreachableUntil)
        m_shared->wake.notify_one();
}

void SpeechQueue::cancel()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->waiting.clear();
    m_shared->missed = false;
    m_shared->cancelRequested = true;
    m_shared->wake.notify_one();
}

} // namespace platform

#pragma once

#include <QString>

#include <memory>

namespace platform {

// Hands sentences to speech-dispatcher from a thread of its own, so that the
// caller never waits for the service: one that answers late, never answers
// or has gone away costs sentences, never time. Sentences are spoken in the
// order given and each at most once; a service that went away and came back
// is connected to again. It never starts the service.
class SpeechQueue
{
public:
    SpeechQueue();
    ~SpeechQueue();
    SpeechQueue(const SpeechQueue &) = delete;
    SpeechQueue &operator=(const SpeechQueue &) = delete;

    // Queues text; when the service falls behind, the oldest waiting
    // sentences are dropped first.
    void say(const QString &text);
    // Drops what is waiting, stops what is being spoken and lets the
    // connection go, as when the screen reader is turned off.
    void cancel();

    // How long an answer of the service is waited for, in milliseconds.
    static constexpr int answerTimeout = 2000;
    // Sentences waiting at most.
    static constexpr std::size_t maxWaiting = 16;
    // A sentence that waited longer than this, in milliseconds, for a
    // service that had frozen, is no longer news and is dropped.
    static constexpr int staleAfter = 10000;
    // A service that could not be reached is asked again after this many
    // milliseconds at the soonest; one started again is used from then on.
    static constexpr int retryAfter = 250;

    // What the owner and the speaking thread share.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform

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
    // sentences are dropped first. state is what holds once text has
    // happened: when sentences came too late to be said, the newest state is
    // said in their place, once, as soon as the service answers again.
    void say(const QString &text, const QString &state = QString());
    // Drops what is waiting, stops what is being spoken and lets the
    // connection go, as when the screen reader is turned off.
    void cancel();

    // How long an answer of the service is waited for, in milliseconds.
    static constexpr int answerTimeout = 2000;
    // Sentences waiting at most.
    static constexpr std::size_t maxWaiting = 16;
    // A sentence not taken by the service within this many milliseconds of
    // being said is no longer news and is dropped: a caller who heard a
    // number later than that could call it out as the next one. The service
    // takes a sentence within milliseconds when it is well, and Orca's own
    // speech queues behind ours inside the service, so only a service that
    // is frozen or swamped ever comes near it.
    static constexpr int staleAfter = 3000;
    // A service that could not be reached is asked again after this many
    // milliseconds at the soonest; one started again is used from then on.
    static constexpr int retryAfter = 250;

    // What the owner and the speaking thread share.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace platform

#include "os/Announcer.h"

#include "os/ScreenReaderWatch.h"
#include "os/SpeechQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <utility>

namespace platform {

namespace {

// Speech goes to speech-dispatcher, which the screen reader speaks through
// too, so the two queue behind each other; whether a screen reader runs, the
// accessibility bus's launcher tells.
class DesktopAnnouncer final : public Announcer
{
public:
    DesktopAnnouncer() : m_watch(new ScreenReaderWatch(QCoreApplication::instance()))
    {
        QObject::connect(m_watch, &ScreenReaderWatch::changed, m_watch, [this](bool running) {
            if (!running) {
                m_early.clear();
                m_speech.cancel();
                return;
            }
            // What waited too long for the answer is no longer news: where
            // the newest of it is dropped, its state is said in its place.
            bool missed = std::exchange(m_earlyDropped, false);
            QString state;
            for (const Early &early : std::exchange(m_early, {})) {
                if (!early.state.isEmpty())
                    state = early.state;
                missed = early.said.hasExpired(SpeechQueue::staleAfter);
                if (!missed)
                    m_speech.say(early.text, early.state);
            }
            if (missed && !state.isEmpty())
                m_speech.say(state, state);
        });
    }

    void say(const QString &text, const QString &state) override
    {
        if (!m_watch)
            return;
        // Said before the launcher's first answer (which waits for the
        // session bus): kept until it comes, the newest first.
        if (!m_watch->isKnown()) {
            QElapsedTimer said;
            said.start();
            m_early.append({text, state, said});
            if (m_early.size() > qsizetype(SpeechQueue::maxWaiting)) {
                m_early.removeFirst();
                m_earlyDropped = true;
            }
            return;
        }
        if (m_watch->isRunning())
            m_speech.say(text, state);
    }

private:
    QPointer<ScreenReaderWatch> m_watch;
    struct Early {
        QString text;
        QString state;
        QElapsedTimer said;
    };
    QList<Early> m_early;
    bool m_earlyDropped = false;
    SpeechQueue m_speech;
};

} // namespace

Announcer &Announcer::desktop()
{
    static DesktopAnnouncer desktop;
    return desktop;
}

} // namespace platform

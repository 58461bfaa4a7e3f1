#include "os/Announcer.h"

#include "os/ScreenReaderWatch.h"
#include "os/SpeechQueue.h"

#include <QCoreApplication>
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
            for (const auto &[text, state] : std::exchange(m_early, {}))
                m_speech.say(text, state);
        });
    }

    void say(const QString &text, const QString &state) override
    {
        if (!m_watch)
            return;
        // Said before the launcher's first answer: kept until it comes.
        if (!m_watch->isKnown()) {
            if (m_early.size() < qsizetype(SpeechQueue::maxWaiting))
                m_early.append({text, state});
            return;
        }
        if (m_watch->isRunning())
            m_speech.say(text, state);
    }

private:
    QPointer<ScreenReaderWatch> m_watch;
    QList<std::pair<QString, QString>> m_early;
    SpeechQueue m_speech;
};

} // namespace

Announcer &Announcer::desktop()
{
    static DesktopAnnouncer desktop;
    return desktop;
}

} // namespace platform

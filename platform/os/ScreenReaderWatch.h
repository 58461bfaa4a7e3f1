#pragma once

#include <QObject>
#include <QVariantMap>

namespace platform {

// Whether the desktop runs a screen reader. The accessibility bus's launcher
// says so when the desktop started one; a screen reader started by hand only
// turns accessibility on, and then it shows by what it listens to on the
// accessibility bus: the names of things and the loading of documents, which
// only something that reads the screen aloud or in braille wants (an
// on-screen keyboard or a focus tracker listens to focus and text alone).
// Seen with Orca 43 (Debian 12, Qt 6.4.2) and Orca 48 (Debian 13, Qt 6.8.2):
// started by hand, it leaves ScreenReaderEnabled false. Without the
// listeners, tst_announcer watchHearsAReaderStartedByHand and e2e_orca
// screenReaderStartedByHand fail on both.
// Everything is asked without waiting for the answer, then followed through
// change notices, so that reading the state costs nothing and a launcher or
// bus that is slow or frozen holds up nobody.
class ScreenReaderWatch : public QObject
{
    Q_OBJECT

public:
    explicit ScreenReaderWatch(QObject *parent = nullptr);

    // False until the first answer (or the knowledge that there is no
    // launcher to give one).
    bool isKnown() const { return m_known; }
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // Emitted when the state first becomes known and on every change.
    void changed(bool running);

private Q_SLOTS:
    // The launcher's PropertiesChanged signal.
    void propertiesChanged(const QString &interface, const QVariantMap &changed,
                           const QStringList &invalidated);
    // The registry's EventListenerRegistered and EventListenerDeregistered.
    void listenersChanged(const QString &bus, const QString &event);

private:
    void follow();
    void ask();
    void update(const QVariantMap &properties);
    void settle(bool running);
    void decide();
    // Follows the listeners on the accessibility bus, connecting to it first.
    void watchListeners();
    void askListeners();
    // No accessibility bus to ask: no screen reader heard there.
    void listenersUnknowable();

    bool m_known = false;
    bool m_running = false;
    bool m_screenReaderEnabled = false;
    bool m_accessibilityEnabled = false;
    bool m_readerListens = false;
    bool m_listenersKnown = false;
    // The connection to the accessibility bus, by name, once made.
    QString m_busName;
};

} // namespace platform

#pragma once

#include <QObject>
#include <QVariantMap>

// Whether the desktop runs a screen reader, as the accessibility bus's
// launcher tells it. The launcher is asked once without waiting for its
// answer, then followed through its change notices and its comings and
// goings, so that reading the state costs nothing and a launcher that is
// slow or frozen holds up nobody.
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

private:
    void ask();
    void update(const QVariantMap &properties);
    void settle(bool running);

    bool m_known = false;
    bool m_running = false;
    bool m_screenReaderEnabled = false;
};

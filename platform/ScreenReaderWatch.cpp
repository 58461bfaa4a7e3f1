/*
 * Follows one property of the accessibility launcher over D-Bus and turns it into a known state
 * and a running state. The constructor subscribes to owner changes and property notices before it
 * asks for the current value. Answers and notices go through update(), while a missing bus, a lost
 * owner or an error reply goes straight to settle(). Every route ends in settle(), which alone
 * decides whether to emit.
 */
#include "ScreenReaderWatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

using namespace Qt::StringLiterals;

namespace {

const QString launcher = u"org.a11y.Bus"_s;
const QString launcherPath = u"/org/a11y/bus"_s;
const QString properties = u"org.freedesktop.DBus.Properties"_s;
const QString status = u"org.a11y.Status"_s;

} // namespace

ScreenReaderWatch::ScreenReaderWatch(QObject *parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Nobody can be connected yet, so callers must read isKnown() after construction instead
        // of waiting for the signal.
        settle(false);
        return;
    }
    // A launcher that starts, stops or is restarted later is followed too.
    auto *watcher =
        new QDBusServiceWatcher(launcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                // The value belonged to the previous owner; without the reset, an answer lacking
                // the property would carry it over.
                m_screenReaderEnabled = false;
                if (owner.isEmpty())
                    settle(false);
                else
                    ask();
            });
    // QtDBus connects a bus's signals by their signature only.
    bus.connect(launcher, launcherPath, properties, u"PropertiesChanged"_s, this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    ask();
}

void ScreenReaderWatch::ask()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(launcher, launcherPath, properties, u"GetAll"_s);
    get << status;
    // Asking by name would start a launcher that is not running: never.
    get.setAutoStartService(false);
    auto *answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QVariantMap> reply = *call;
                if (reply.isError())
                    settle(false);
                else
                    update(reply.value());
            });
}

void ScreenReaderWatch::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                          const QStringList &)
{
    if (interface == status)
        update(changed);
}

void ScreenReaderWatch::update(const QVariantMap &properties)
{
    const auto screenReader = properties.find(u"ScreenReaderEnabled"_s);
    // A notice may concern other properties only; then the last value stands.
    if (screenReader != properties.end())
        m_screenReaderEnabled = screenReader->toBool();
    settle(m_screenReaderEnabled);
}

void ScreenReaderWatch::settle(bool running)
{
    // The first call emits even for false, which m_running already holds; later an equal value
    // stays silent. The sequence false, false, true emits twice.
    const bool wasKnown = std::exchange(m_known, true);
    if (wasKnown && running == m_running)
        return;
    m_running = running;
    Q_EMIT changed(running);
}

/*
 * Works out whether a screen reader runs by asking over D-Bus without blocking, then following
 * change signals. Once the session bus answers, the launcher's two properties are read; update()
 * stores them and decide() turns them into one verdict. Where accessibility is on but no screen
 * reader is reported, a second, private connection to the accessibility bus lists who listens to
 * which events, and the verdict waits for that list. Each path ends in settle(), which alone
 * changes the public state and emits changed().
 */
#include "os/ScreenReaderWatch.h"

#include "os/SessionBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QPair>

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString launcher = u"org.a11y.Bus"_s;
const QString launcherPath = u"/org/a11y/bus"_s;
const QString properties = u"org.freedesktop.DBus.Properties"_s;
const QString status = u"org.a11y.Status"_s;
const QString registry = u"org.a11y.atspi.Registry"_s;
const QString registryPath = u"/org/a11y/atspi/registry"_s;

// An event's name as the registry spells it in one place or another:
// "Object:PropertyChange:AccessibleName", "object:property-change:accessible-name".
QString plainEventName(QString event)
{
    // Both spellings above end as "objectpropertychangeaccessiblename", so a plain comparison is
    // enough.
    event.remove(u'-');
    event.remove(u':');
    return event.toLower();
}

// Whether one client of the bus listens to what only a screen reader needs.
bool aReaderListens(const QList<QPair<QString, QString>> &listeners)
{
    const QString names = plainEventName(u"object:property-change:accessible-name"_s);
    const QString documents = plainEventName(u"document:load-complete"_s);
    // One bit for each kind of event, gathered by client: 1 for names, 2 for documents. Only a
    // client with both (3) counts; two clients with one each stay at 1 and 2 and are not taken for
    // a reader.
    QHash<QString, int> wants;
    for (const auto &[bus, event] : listeners) {
        const QString plain = plainEventName(event);
        if (plain == names)
            wants[bus] |= 1;
        else if (plain == documents)
            wants[bus] |= 2;
    }
    for (int want : std::as_const(wants)) {
        if (want == 3)
            return true;
    }
    return false;
}

} // namespace

ScreenReaderWatch::ScreenReaderWatch(QObject *parent) : QObject(parent)
{
    // A session bus that has yet to answer would hold up the caller here.
    whenSessionBusAnswers(this, [this] { follow(); });
}

void ScreenReaderWatch::follow()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a session bus the answer is a known "no", so callers waiting for the first
        // answer are released.
        settle(false);
        return;
    }
    // A launcher that starts, stops or is restarted later is followed too.
    auto *watcher =
        new QDBusServiceWatcher(launcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &owner) {
                // All that the old launcher said is forgotten first. Were m_listenersKnown left
                // true, decide() would judge the new launcher by the old bus's listeners; were
                // m_busName left set, update() would not connect to the new bus.
                m_screenReaderEnabled = false;
                m_accessibilityEnabled = false;
                m_readerListens = false;
                m_listenersKnown = false;
                // A new launcher means a new accessibility bus.
                if (!m_busName.isEmpty())
                    QDBusConnection::disconnectFromBus(std::exchange(m_busName, QString()));
                if (owner.isEmpty())
                    settle(false);
                else
                    ask();
            });
    // QtDBus connects a bus's signals by their signature only.
    bus.connect(launcher, launcherPath, properties, u"PropertiesChanged"_s, this,
                SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // Asked after the signals are connected, so a change made between the two is not missed.
    ask();
}

void ScreenReaderWatch::ask()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(launcher, launcherPath, properties, u"GetAll"_s);
    get << status;
    // Asking by name would start a launcher that is not running: never.
    get.setAutoStartService(false);
    // Being a child of this object, the pending call goes with it, and its handler cannot run on a
    // destroyed watch.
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
    // A change signal may carry just one of the two properties, so one that is absent keeps its
    // earlier value.
    const auto screenReader = properties.find(u"ScreenReaderEnabled"_s);
    if (screenReader != properties.end())
        m_screenReaderEnabled = screenReader->toBool();
    const auto enabled = properties.find(u"IsEnabled"_s);
    if (enabled != properties.end())
        m_accessibilityEnabled = enabled->toBool();
    if (m_accessibilityEnabled && !m_screenReaderEnabled && m_busName.isEmpty())
        watchListeners();
    decide();
}

void ScreenReaderWatch::decide()
{
    // With accessibility on and no word of a screen reader, the listeners
    // decide: until they are known, so is nothing.
    if (m_accessibilityEnabled && !m_screenReaderEnabled && !m_listenersKnown)
        return;
    // Accessibility on, no screen reader reported and a listening client gives true; accessibility
    // off gives false, whatever the listeners were.
    settle(m_screenReaderEnabled || (m_accessibilityEnabled && m_readerListens));
}

void ScreenReaderWatch::listenersUnknowable()
{
    // Marked as known although nothing was learned: otherwise decide() would hold back its verdict
    // for good.
    m_listenersKnown = true;
    m_readerListens = false;
    decide();
}

void ScreenReaderWatch::watchListeners()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(launcher, launcherPath, launcher, u"GetAddress"_s);
    get.setAutoStartService(false);
    auto *answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QString> address = *call;
                // Two updates in quick succession can both ask for the address before either is
                // answered; the later answer finds the connection made and leaves it alone.
                if (!m_busName.isEmpty())
                    return;
                if (address.isError()) {
                    listenersUnknowable();
                    return;
                }
                // QtDBus hands back the existing connection for a name already in use, so each
                // attempt takes a fresh number.
                static int connections = 0;
                const QString name = u"tombala-screen-reader-watch-%1"_s.arg(++connections);
                QDBusConnection bus = QDBusConnection::connectToBus(address.value(), name);
                if (!bus.isConnected()) {
                    QDBusConnection::disconnectFromBus(name);
                    listenersUnknowable();
                    return;
                }
                m_busName = name;
                for (const QString &signal :
                     {u"EventListenerRegistered"_s, u"EventListenerDeregistered"_s})
                    bus.connect(registry, registryPath, registry, signal, this,
                                SLOT(listenersChanged(QString, QString)));
                askListeners();
            });
}

void ScreenReaderWatch::askListeners()
{
    if (m_busName.isEmpty())
        return;
    QDBusConnection bus(m_busName);
    const QDBusMessage get =
        QDBusMessage::createMethodCall(registry, registryPath, registry, u"GetRegisteredEvents"_s);
    auto *answer = new QDBusPendingCallWatcher(bus.asyncCall(get), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                QList<QPair<QString, QString>> listeners;
                // An error or an empty reply leaves the list empty, which counts as nobody
                // listening and still lets decide() finish.
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    const QDBusArgument list =
                        qvariant_cast<QDBusArgument>(reply.arguments().constFirst());
                    list.beginArray();
                    while (!list.atEnd()) {
                        QString bus, event;
                        list.beginStructure();
                        list >> bus >> event;
                        list.endStructure();
                        listeners.append({bus, event});
                    }
                    list.endArray();
                }
                m_readerListens = aReaderListens(listeners);
                m_listenersKnown = true;
                decide();
            });
}

void ScreenReaderWatch::listenersChanged(const QString &, const QString &)
{
    // The signal names one event, but a reader is told by two from the same client, so the whole
    // list is read again.
    askListeners();
}

void ScreenReaderWatch::settle(bool running)
{
    // The first call emits even for false, which m_running already holds: a listener thus learns
    // that the state is known. Later calls with the same value emit nothing.
    const bool wasKnown = std::exchange(m_known, true);
    if (wasKnown && running == m_running)
        return;
    m_running = running;
    Q_EMIT changed(running);
}

} // namespace platform

#include "os/AccessibilityBus.h"

#include "os/SessionBus.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <thread>

using namespace Qt::StringLiterals;

// Qt's table of hooks for tools that follow its objects (debuggers, GammaRay):
// the bridge's objects are private to Qt, and only seen being made.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace platform {

namespace {

// Where the hooks sit in that table, and the oldest table that has them.
enum Hook { HookDataVersion = 0, HookDataSize = 1, AddQObject = 3, RemoveQObject = 4 };
using ObjectHook = void (*)(QObject *);

// The objects made while the bridge is being made, less those gone again.
// Only those of the thread that makes the bridge: the bus's own thread makes
// and ends objects of its own meanwhile, and one of those could be gone
// before it is looked at (seen with UndefinedBehaviorSanitizer on Qt 6.4).
QSet<QObject *> *madeMeanwhile = nullptr;
std::thread::id madeOn;
QMutex madeLock;
ObjectHook previousAdd = nullptr;
ObjectHook previousRemove = nullptr;

void added(QObject *object)
{
    if (std::this_thread::get_id() == madeOn) {
        const QMutexLocker lock(&madeLock);
        if (madeMeanwhile)
            madeMeanwhile->insert(object);
    }
    if (previousAdd)
        previousAdd(object);
}

void removed(QObject *object)
{
    {
        const QMutexLocker lock(&madeLock);
        if (madeMeanwhile)
            madeMeanwhile->remove(object);
    }
    if (previousRemove)
        previousRemove(object);
}

bool hooksKnown()
{
    return qtHookData[HookDataVersion] >= 1 && qtHookData[HookDataSize] > RemoveQObject;
}

QObject *childOfClass(const QObject *parent, const char *className)
{
    for (QObject *child : parent->children()) {
        if (qstrcmp(child->metaObject()->className(), className) == 0)
            return child;
    }
    return nullptr;
}

// The name Qt's bridge gives its connection to the accessibility bus.
const QString bridgeConnection = u"a11y"_s;
const QString launcher = u"org.a11y.Bus"_s;
const QString registry = u"org.a11y.atspi.Registry"_s;
const QString root = u"/org/a11y/atspi/accessible/root"_s;

bool setAddressForBridge = false;

class BusKeeper final : public QObject
{
public:
    explicit BusKeeper(QObject *parent) : QObject(parent)
    {
        startOffFrozenBus();
        takeBridge();
        if (std::exchange(setAddressForBridge, false))
            qunsetenv("AT_SPI_BUS_ADDRESS");
        whenSessionBusAnswers(this, [this] { follow(); });
    }

private:
    // The bridge asks the launcher for the accessibility bus and connects to
    // it on the main thread, where the connection waits for as long as the
    // bus does: a bus frozen as the program starts took the board's input
    // away until it answered (seen with gdb on Qt 6.4 in the bridge's
    // connectA11yBus, and on Qt 6.8 as a window never drawn). Such a bus is
    // asked here first; where it does not answer in time, the bridge starts
    // off the bus and joins it once it answers. Only where the bridge can be
    // taken so as to be put on a bus later; elsewhere Qt's own way, late as
    // it is, still joins. Test: e2e_buses, busFrozenAtStart.
    void startOffFrozenBus()
    {
        if (setAddressForBridge || qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS") || !hooksKnown())
            return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage get =
            QDBusMessage::createMethodCall(launcher, u"/org/a11y/bus"_s, launcher, u"GetAddress"_s);
        get.setAutoStartService(false);
        // The session bus has just answered; its launcher answers at once.
        const QDBusReply<QString> address = bus.call(get, QDBus::Block, 250);
        if (!address.isValid() || address.value().isEmpty() ||
            busAnswersSoon(address.value(), this, [] {}))
            return;
        qputenv("AT_SPI_BUS_ADDRESS", "disabled:");
        setAddressForBridge = true;
    }

    // Makes the bridge now, watching what is made meanwhile: the bridge
    // itself and its link to the bus.
    void takeBridge()
    {
        if (!hooksKnown()) {
            QAccessible::isActive();
            return;
        }
        QSet<QObject *> made;
        madeMeanwhile = &made;
        madeOn = std::this_thread::get_id();
        previousAdd = reinterpret_cast<ObjectHook>(qtHookData[AddQObject]);
        previousRemove = reinterpret_cast<ObjectHook>(qtHookData[RemoveQObject]);
        qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
        QAccessible::isActive();
        {
            // Looked at while the hooks are still in place and the set is
            // held: an object that the bus's thread ends meanwhile waits in
            // its removal until then, so none is gone while it is looked at
            // (seen with AddressSanitizer on Qt 6.4: one freed by that thread
            // right after the table was put back).
            const QMutexLocker lock(&madeLock);
            for (QObject *object : std::as_const(made)) {
                const char *name = object->metaObject()->className();
                if (qstrcmp(name, "QSpiAccessibleBridge") == 0)
                    m_bridge = object;
                // Qt 6.4's name, and the later Qt's.
                else if (qstrcmp(name, "DBusConnection") == 0 ||
                         qstrcmp(name, "QAtSpiDBusConnection") == 0)
                    m_link = object;
            }
            madeMeanwhile = nullptr;
        }
        qtHookData[AddQObject] = reinterpret_cast<quintptr>(previousAdd);
        qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(previousRemove);
    }

    void follow()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !m_bridge || !m_link)
            return;
        auto *watcher =
            new QDBusServiceWatcher(launcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
        // A launcher started again has a new accessibility bus.
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { askAddress(); });
        askAddress();
    }

    void askAddress()
    {
        QDBusMessage get =
            QDBusMessage::createMethodCall(launcher, u"/org/a11y/bus"_s, launcher, u"GetAddress"_s);
        // Asking by name would start a launcher that is not running: never.
        get.setAutoStartService(false);
        auto *answer =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get), this);
        connect(answer, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher *call) {
                    call->deleteLater();
                    const QDBusPendingReply<QString> address = *call;
                    if (address.isError())
                        return;
                    const QString at = address.value();
                    // Connecting waits for the bus: not before it answers.
                    whenBusAnswers(at, this, [this, at] { join(at); });
                });
    }

    // Puts the bridge on the bus at address, unless it is on a bus already.
    void join(const QString &address)
    {
        if (!m_bridge || !m_link || QDBusConnection(bridgeConnection).isConnected())
            return;
        // Made when the bridge first joined a bus, and registered there only.
        QObject *tree = childOfClass(m_bridge, "AtSpiAdaptor");
        QObject *cache = childOfClass(m_bridge, "QSpiDBusCache");
        QDBusConnection::disconnectFromBus(bridgeConnection);
        // The bridge's link connects under the name, and tells the bridge,
        // which makes all that the first time.
        if (!QMetaObject::invokeMethod(m_link, "connectA11yBus", Qt::DirectConnection,
                                       Q_ARG(QString, address)))
            return;
        QDBusConnection bus(bridgeConnection);
        if (!tree || !bus.isConnected())
            return;
        bus.registerObject(u"/org/a11y/atspi/registry/deviceeventcontroller"_s, m_bridge,
                           QDBusConnection::ExportAdaptors);
        if (cache)
            bus.registerObject(u"/org/a11y/atspi/cache"_s, cache, QDBusConnection::ExportAdaptors);
        if (auto *virtualTree = qobject_cast<QDBusVirtualObject *>(tree))
            bus.registerVirtualObject(u"/org/a11y/atspi/accessible"_s, virtualTree,
                                      QDBusConnection::SubPath);
        for (const QString &signal :
             {u"EventListenerRegistered"_s, u"EventListenerDeregistered"_s}) {
            bus.connect(registry, u"/org/a11y/atspi/registry"_s, registry, signal, tree,
                        signal == u"EventListenerRegistered"_s
                            ? SLOT(eventListenerRegistered(QString, QString))
                            : SLOT(eventListenerDeregistered(QString, QString)));
        }
        // The registry lists the program again, as it does a program that starts.
        QDBusMessage embed =
            QDBusMessage::createMethodCall(registry, root, u"org.a11y.atspi.Socket"_s, u"Embed"_s);
        QDBusArgument reference;
        reference.beginStructure();
        reference << bus.baseService() << QDBusObjectPath(root);
        reference.endStructure();
        embed << QVariant::fromValue(reference);
        bus.asyncCall(embed);
        // Which events the screen readers of the new bus want.
        QMetaObject::invokeMethod(tree, "eventListenerRegistered", Qt::QueuedConnection,
                                  Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    }

    QPointer<QObject> m_bridge;
    QPointer<QObject> m_link;
};

} // namespace

void beforeAccessibilityStarts(bool sessionBusAnswered)
{
    if (sessionBusAnswered || qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"))
        return;
    // An address of no transport: the bridge gives up at once, without the
    // session bus, and waits off the bus until it is put on one.
    qputenv("AT_SPI_BUS_ADDRESS", "disabled:");
    setAddressForBridge = true;
}

void keepOnAccessibilityBus(QObject *application)
{
    new BusKeeper(application);
}

} // namespace platform

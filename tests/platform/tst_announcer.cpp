#include "FakeSpeechService.h"
#include "os/Announcer.h"
#include "os/ScreenReaderWatch.h"
#include "os/SpeechQueue.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// What the launcher keeps: "ScreenReaderEnabled", which the desktop sets
// when it starts a screen reader, and "IsEnabled", which any assistive tool
// sets, a screen reader started by hand among them.
bool setStatus(const QString &property, bool on)
{
    QDBusMessage set = QDBusMessage::createMethodCall(
        u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
    set << u"org.a11y.Status"_s << property << QVariant::fromValue(QDBusVariant(on));
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

bool setScreenReaderEnabled(bool on)
{
    return setStatus(u"ScreenReaderEnabled"_s, on);
}

// A client of the accessibility bus, listening to events as a tool would;
// each by a connection name of its own.
class BusListener
{
public:
    explicit BusListener(const QString &name = u"test-bus-listener"_s) : m_name(name)
    {
        const QDBusMessage get = QDBusMessage::createMethodCall(
            u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s);
        const QDBusMessage address = QDBusConnection::sessionBus().call(get);
        if (address.type() == QDBusMessage::ReplyMessage && !address.arguments().isEmpty())
            m_bus =
                QDBusConnection::connectToBus(address.arguments().constFirst().toString(), m_name);
    }
    ~BusListener() { QDBusConnection::disconnectFromBus(m_name); }

    bool listen(const QString &event)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/registry"_s,
            u"org.a11y.atspi.Registry"_s, u"RegisterEvent"_s);
        call << event << QStringList() << QString();
        return m_bus.isConnected() && m_bus.call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    QString m_name;
    QDBusConnection m_bus{QString()};
};

constexpr int speechPatience = 20000;

} // namespace

// Speech for screen-reader users: handed to speech-dispatcher from a thread
// of its own, so that a service that is absent, frozen, killed or restarted
// costs sentences and never the caller's time or the process; and only while
// the desktop says a screen reader runs.
class TestAnnouncer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void speaksInOrderOnce();
    void sayNeverWaits_data();
    void sayNeverWaits();
    void survivesAServiceThatWasKilled();
    void frozenServiceLosesNoLaterSentence();
    void lateSentencesGiveWayToTheState();
    void fullQueueDropsTheOldest();

    void watchFollowsTheLauncher();
    void watchHearsAReaderStartedByHand_data();
    void watchHearsAReaderStartedByHand();
    void desktopSpeaksOnlyWhileAScreenReaderRuns();

private:
    // A fresh socket path for each function, which the client finds through
    // SPEECHD_ADDRESS as it would find the user's own service.
    QString m_socket;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAnnouncer::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs scripts/atspi-session");
    // As a desktop session delivers it: the D-Bus session tools that start
    // this test ignore SIGPIPE, and their children inherit that.
    std::signal(SIGPIPE, SIG_DFL);
}

void TestAnnouncer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_socket = m_dir->filePath(u"speechd.sock"_s);
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + m_socket.toLocal8Bit());
}

void TestAnnouncer::cleanup()
{
    setScreenReaderEnabled(false);
    setStatus(u"IsEnabled"_s, false);
}

void TestAnnouncer::speaksInOrderOnce()
{
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(service.listening());
    SpeechQueue speech;
    const QStringList said{u"36. Kalan 89"_s, u"7. Kalan 88"_s,
                           u"Yeni oyun, tahta boş. Kalan 90"_s};
    for (const QString &text : said)
        speech.say(text);
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken().size(), said.size(), speechPatience);
    QCOMPARE(service.spoken(), said);
    const QStringList commands = service.commands();
    QVERIFY2(commands.contains(u"SET self LANGUAGE tr"_s, Qt::CaseInsensitive),
             qPrintable(commands.join(u" | ")));
    QVERIFY2(commands.contains(u"SET self PRIORITY message"_s, Qt::CaseInsensitive),
             qPrintable(commands.join(u" | ")));
    QCOMPARE(service.connections(), 1);
}

// The caller's thread hands the sentence over and goes on, whatever the
// service does; were say() to wait for it, this function would never end.
void TestAnnouncer::sayNeverWaits_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("frozen");
    QTest::newRow("no service") << false << false;
    QTest::newRow("frozen before the first sentence") << true << true;
}

void TestAnnouncer::sayNeverWaits()
{
    QFETCH(bool, present);
    QFETCH(bool, frozen);
    FakeSpeechService service(m_socket, frozen);
    if (present) {
        service.start();
        QTRY_VERIFY(service.listening());
    }
    {
        SpeechQueue speech;
        for (int n = 1; n <= 40; ++n)
            speech.say(u"%1. Kalan %2"_s.arg(n).arg(90 - n));
        if (present)
            QTRY_COMPARE_WITH_TIMEOUT(service.connections(), 1, speechPatience);
        // Ending the queue does not wait for the service either.
    }
    QVERIFY(service.spoken().isEmpty());
}

// A service that went away costs the one sentence at most, never the process
// (a write to its closed socket raises SIGPIPE unless blocked); a service
// started again is used again, and no sentence is spoken twice.
void TestAnnouncer::survivesAServiceThatWasKilled()
{
    SpeechQueue speech;
    auto first = std::make_unique<FakeSpeechService>(m_socket);
    first->start();
    QTRY_VERIFY(first->listening());
    speech.say(u"1. Kalan 89"_s);
    QTRY_COMPARE_WITH_TIMEOUT(first->spoken(), QStringList{u"1. Kalan 89"_s}, speechPatience);
    first.reset();

    speech.say(u"2. Kalan 88"_s); // to nobody: the service is gone
    FakeSpeechService second(m_socket);
    second.start();
    QTRY_VERIFY(second.listening());
    speech.say(u"3. Kalan 87"_s);
    QTRY_VERIFY_WITH_TIMEOUT(second.spoken().contains(u"3. Kalan 87"_s), speechPatience);
    QVERIFY(!second.spoken().contains(u"1. Kalan 89"_s));
    QCOMPARE(second.spoken().count(u"3. Kalan 87"_s), 1);
}

// A service that stops answering in mid-conversation holds up the speaking
// thread for the answer's time limit at most; what is said after comes in
// order and once, when the service answers again.
void TestAnnouncer::frozenServiceLosesNoLaterSentence()
{
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(service.listening());
    SpeechQueue speech;
    speech.say(u"1. Kalan 89"_s);
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken().size(), 1, speechPatience);

    service.setFrozen(true);
    // Its request to speak goes unanswered: the sentence is given up, and
    // the next one waits on a new connection for the service to answer.
    speech.say(u"2. Kalan 88"_s);
    speech.say(u"3. Kalan 87"_s);
    QTRY_COMPARE_WITH_TIMEOUT(service.connections(), 2, speechPatience);
    service.setFrozen(false);
    QTRY_VERIFY_WITH_TIMEOUT(service.spoken().contains(u"3. Kalan 87"_s), speechPatience);
    const QStringList expected{u"1. Kalan 89"_s, u"3. Kalan 87"_s};
    QCOMPARE(service.spoken(), expected);
}

// Frozen for longer than a sentence stays news, the service is told none of
// what was said meanwhile: thawed, it hears where the game stands now, once,
// and then the next sentence as ever.
void TestAnnouncer::lateSentencesGiveWayToTheState()
{
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(service.listening());
    SpeechQueue speech;
    speech.say(u"1. Kalan 89"_s, u"Son çekilen 1. Kalan 89"_s);
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken().size(), 1, speechPatience);

    service.setFrozen(true);
    for (int n = 2; n <= 4; ++n)
        speech.say(u"%1. Kalan %2"_s.arg(n).arg(90 - n),
                   u"Son çekilen %1. Kalan %2"_s.arg(n).arg(90 - n));
    // The freeze outlasts the sentences' time: that is the fault at hand.
    QTest::qWait(SpeechQueue::staleAfter + 500);
    service.setFrozen(false);
    const QStringList thawed{u"1. Kalan 89"_s, u"Son çekilen 4. Kalan 86"_s};
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken(), thawed, speechPatience);

    speech.say(u"5. Kalan 85"_s, u"Son çekilen 5. Kalan 85"_s);
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken(), thawed + QStringList{u"5. Kalan 85"_s},
                              speechPatience);
}

// More sentences than can wait, while the service is held up: the newest
// are said, in order, and the oldest have gone.
void TestAnnouncer::fullQueueDropsTheOldest()
{
    FakeSpeechService service(m_socket, true);
    service.start();
    QTRY_VERIFY(service.listening());
    SpeechQueue speech;
    // The speaking thread waits in the frozen service's greeting.
    speech.say(u"1. Kalan 89"_s);
    QTRY_COMPARE(service.connections(), 1);
    const int count = int(SpeechQueue::maxWaiting) + 5;
    QElapsedTimer said;
    said.start();
    QStringList all{u"1. Kalan 89"_s};
    for (int n = 2; n <= count; ++n) {
        all << u"%1. Kalan %2"_s.arg(n).arg(90 - n);
        speech.say(all.constLast());
    }
    service.setFrozen(false);
    const QStringList newest = all.mid(count - int(SpeechQueue::maxWaiting));
    QTRY_VERIFY_WITH_TIMEOUT(!service.spoken().isEmpty(), speechPatience);
    if (said.elapsed() >= SpeechQueue::staleAfter)
        QSKIP("the machine was too slow for the sentences to stay news");
    QTRY_COMPARE_WITH_TIMEOUT(service.spoken(), newest, speechPatience);
}

// The launcher's answer, then its change notices: no question at each draw.
void TestAnnouncer::watchFollowsTheLauncher()
{
    QVERIFY(setScreenReaderEnabled(false));
    ScreenReaderWatch watch;
    QTRY_VERIFY(watch.isKnown());
    QVERIFY(!watch.isRunning());
    QSignalSpy changes(&watch, &ScreenReaderWatch::changed);
    QVERIFY(setScreenReaderEnabled(true));
    QTRY_VERIFY(watch.isRunning());
    QVERIFY(setScreenReaderEnabled(false));
    QTRY_VERIFY(!watch.isRunning());
    QCOMPARE(changes.size(), 2);
}

// Started by hand, a screen reader turns accessibility on but does not say it
// is a screen reader: what it listens to on the accessibility bus tells it
// from an on-screen keyboard, which must not make the program speak.
void TestAnnouncer::watchHearsAReaderStartedByHand_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("reader");
    QTest::newRow("a screen reader: names and documents")
        << QStringList{u"object:state-changed:focused"_s,
                       u"object:property-change:accessible-name"_s, u"document:load-complete"_s}
        << true;
    QTest::newRow("an on-screen keyboard: focus and text")
        << QStringList{u"object:state-changed:focused"_s, u"object:text-caret-moved"_s,
                       u"object:text-changed:insert"_s}
        << false;
    QTest::newRow("names alone") << QStringList{u"object:property-change:accessible-name"_s}
                                 << false;
}

void TestAnnouncer::watchHearsAReaderStartedByHand()
{
    QFETCH(QStringList, events);
    QFETCH(bool, reader);
    QVERIFY(setScreenReaderEnabled(false));
    QVERIFY(setStatus(u"IsEnabled"_s, true));
    ScreenReaderWatch watch;
    QTRY_VERIFY(watch.isKnown());
    {
        BusListener tool;
        for (const QString &event : events)
            QVERIFY(tool.listen(event));
        if (!reader) {
            // A screen reader comes and goes beside the tool: the watch has
            // heard of the tool by then, and of the tool alone at the end.
            {
                BusListener screenReader(u"test-screen-reader"_s);
                QVERIFY(screenReader.listen(u"object:property-change:accessible-name"_s));
                QVERIFY(screenReader.listen(u"document:load-complete"_s));
                QTRY_VERIFY(watch.isRunning());
            }
        }
        QTRY_COMPARE(watch.isRunning(), reader);
    }
    // The tool went away.
    QTRY_VERIFY(!watch.isRunning());
}

// Silent, without even a connection, unless a screen reader runs; turned off,
// it lets the connection go.
void TestAnnouncer::desktopSpeaksOnlyWhileAScreenReaderRuns()
{
    QVERIFY(setScreenReaderEnabled(false));
    FakeSpeechService service(m_socket);
    service.start();
    QTRY_VERIFY(service.listening());
    Announcer &desktop = Announcer::desktop();
    // A watch of the test's own asks the launcher after the announcer's, on
    // the same connection, and hears its notices in the same dispatch: what
    // it knows, the announcer knows too.
    ScreenReaderWatch watch;
    desktop.say(u"1. Kalan 89"_s, u"Son çekilen 1. Kalan 89"_s);
    QTRY_VERIFY(watch.isKnown());
    QVERIFY(!watch.isRunning());
    QCOMPARE(service.connections(), 0);

    QVERIFY(setScreenReaderEnabled(true));
    QTRY_VERIFY(watch.isRunning());
    desktop.say(u"2. Kalan 88"_s, QString());
    QTRY_VERIFY_WITH_TIMEOUT(service.spoken().contains(u"2. Kalan 88"_s), speechPatience);
    QVERIFY(!service.spoken().contains(u"1. Kalan 89"_s));

    QVERIFY(setScreenReaderEnabled(false));
    QTRY_VERIFY(!watch.isRunning());
    desktop.say(u"3. Kalan 87"_s, QString());
    QVERIFY(setScreenReaderEnabled(true));
    QTRY_VERIFY(watch.isRunning());
    desktop.say(u"4. Kalan 86"_s, QString());
    QTRY_VERIFY_WITH_TIMEOUT(service.spoken().contains(u"4. Kalan 86"_s), speechPatience);
    QCOMPARE(service.spoken(), (QStringList{u"2. Kalan 88"_s, u"4. Kalan 86"_s}));
    QVERIFY(setScreenReaderEnabled(false));
}

QTEST_GUILESS_MAIN(TestAnnouncer)
#include "tst_announcer.moc"

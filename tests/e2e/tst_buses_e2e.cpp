#include "Buses.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

// The real program beside a session of its own, a session bus with the
// accessibility bus's launcher on it, one of whose buses is frozen as the
// program starts: nothing on them holds up the board, and the program is on
// the accessibility bus once they answer. No screen reader needed: the
// accessibility registry's list tells what one would find.
class TestBusesEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void busFrozenAtStart_data();
    void busFrozenAtStart();

private:
    ProgramUnderTest m_program;
};

namespace {
// A session bus, and the accessibility bus's launcher on it as the session
// starts it: before the X server, so that it marks no display with its bus's
// address, its settings in memory.
struct Session {
    QProcess bus;
    QProcess launcher;
    QTemporaryDir runtime;
    QString address;
    QString accessibility;
    // The launcher's own bus.
    pid_t accessibilityBus = 0;

    QString start()
    {
        bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        if (!bus.waitForStarted() ||
            !QTest::qWaitFor([&] { return bus.canReadLine(); }, X11Session::patience))
            return u"no session bus"_s;
        address = QString::fromUtf8(bus.readLine()).trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, address);
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
        launcher.setProcessEnvironment(environment);
        launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher.start(u"/usr/libexec/at-spi-bus-launcher"_s, {u"--launch-immediately"_s});
        // Asked before the launcher holds its name, the session bus would
        // start another launcher in its place, which this one then gives way
        // to; and the launcher may tell its bus's address before that bus is
        // up (at-spi2-core 2.56 chooses it itself): until the bus answers.
        if (!launcher.waitForStarted() ||
            !QTest::qWaitFor(
                [&] {
                    if (Buses::ask(u"--bus="_s + address, u"org.freedesktop.DBus"_s, u"/"_s,
                                   u"org.freedesktop.DBus.GetNameOwner"_s,
                                   {u"string:org.a11y.Bus"_s})
                            .isEmpty())
                        return false;
                    accessibility = Buses::ask(u"--bus="_s + address, u"org.a11y.Bus"_s,
                                               u"/org/a11y/bus"_s, u"org.a11y.Bus.GetAddress"_s);
                    return !accessibility.isEmpty() &&
                           !Buses::ask(u"--bus="_s + accessibility, u"org.freedesktop.DBus"_s,
                                       u"/"_s, u"org.freedesktop.DBus.GetId"_s)
                                .isEmpty();
                },
                X11Session::patience))
            return u"no accessibility bus"_s;
        accessibilityBus =
            pid_t(X11Session::run(u"pgrep"_s, {u"-P"_s, QString::number(launcher.processId()),
                                               u"dbus-daemon"_s})
                      .trimmed()
                      .toInt());
        return accessibilityBus > 0 ? QString() : u"the launcher's bus not found"_s;
    }

    // The launcher (at-spi2-core 2.46) leaves its bus running when it is
    // terminated; that bus, which inherited the test's error output, would
    // hold ctest waiting for the end of that output long after the test.
    ~Session()
    {
        for (const QProcess *daemon : {&bus, &launcher}) {
            if (daemon->state() == QProcess::Running)
                ::kill(pid_t(daemon->processId()), SIGCONT);
        }
        if (accessibilityBus > 0)
            ::kill(accessibilityBus, SIGCONT);
        X11Session::stop(launcher);
        if (accessibilityBus > 0)
            ::kill(accessibilityBus, SIGTERM);
        X11Session::stop(bus);
    }
};
} // namespace

void TestBusesEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestBusesEndToEnd::cleanup()
{
    QVERIFY(m_program.finish());
}

void TestBusesEndToEnd::busFrozenAtStart_data()
{
    QTest::addColumn<bool>("sessionBus");
    QTest::newRow("session bus") << true;
    QTest::newRow("accessibility bus") << false;
}

// The bus stopped as the program starts: the window comes and a draw is made
// while the bus stays frozen; once it answers, the registry lists the program
// and its window.
void TestBusesEndToEnd::busFrozenAtStart()
{
    QFETCH(bool, sessionBus);
    Session session;
    const QString unready = session.start();
    QVERIFY2(unready.isEmpty(), qPrintable(unready));
    const pid_t frozen = sessionBus ? pid_t(session.bus.processId()) : session.accessibilityBus;

    QVERIFY(::kill(frozen, SIGSTOP) == 0);
    QElapsedTimer clock;
    clock.start();
    QProcessEnvironment extra;
    extra.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, session.address);
    const QString failed =
        m_program.start({.path = QStringLiteral(TOMBALA_BINARY), .extra = extra});
    QVERIFY2(failed.isEmpty(), qPrintable(u"with the bus frozen: "_s + failed));
    qInfo("the board was up %lld ms after the start, with the bus frozen", clock.elapsed());
    QVERIFY2(m_program.drawWithEnter(), "with the bus frozen, Enter drew nothing");

    QVERIFY(::kill(frozen, SIGCONT) == 0);
    clock.restart();
    QString listed;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return (listed = Buses::registryList(session.accessibility))
                         .contains(u"ZELVAN  TOMBALA"_s);
                 },
                 X11Session::patience),
             qPrintable(listed));
    qInfo("on the accessibility bus %lld ms after the bus answered", clock.elapsed());
}

QTEST_MAIN(TestBusesEndToEnd)
#include "tst_buses_e2e.moc"

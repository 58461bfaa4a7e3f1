#include "Buses.h"
#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <utility>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;

namespace {
// Speech on a busy machine: Orca queues, speech-dispatcher starts a process
// for every piece of text.
constexpr int speechTimeoutMs = 60000;
// A whole game's key echoes and draws, on a machine that may be loaded many times over.
constexpr int backlogTimeoutMs = 240000;
} // namespace

// The real program under the Orca screen reader, whose speech goes into a
// file (tests/e2e/orca-session): what a blind caller hears, with the speech
// service killed, restarted or frozen beside it, and with Orca started by hand
// or after the program. Every function starts the program afresh.
class TestOrcaEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keyboardOnlyEvening();
    void speechServiceKilledAndStartedAgain_data();
    void speechServiceKilledAndStartedAgain();
    void speechServiceFrozen_data();
    void speechServiceFrozen();
    void screenReaderStartedByHand();
    void screenReaderStartedAfterTheProgram();
    void accessibilityBusStartedAgain();
    void cleanupTestCase();

private:
    // Everything spoken since the mark, in one line: speech-dispatcher hands a
    // sentence over in pieces.
    QString spokenSinceMark() const;
    void mark() { m_mark = spokenSoFar().size(); }
    QString spokenSoFar() const;
    bool waitForSpeech(const QString &text);
    bool waitForSpeech(const QRegularExpression &pattern);
    // Until nothing new has been spoken for a while.
    bool waitForQuiet(int timeoutMs);
    // The number in the yellow cell, or 0.
    int currentNumber() const;
    // Starts the program with the variables in unset left out; empty when
    // it came up, otherwise what went wrong.
    QString start(const QStringList &unset = {});
    // Presses Enter on the window and waits for the new number on the board;
    // returns it, or 0.
    int draw();
    // Draws, then waits to hear the number with left draws to go.
    bool drawAndHear(int left);
    // Presses keys one after the other on the window in front.
    bool keys(const QStringList &sequence);
    // Alt, then Right to item index of the menu bar, then Enter, each key once
    // Orca has said where it went, as a blind caller listens before the next.
    bool chooseFromMenu(int index);
    // What Orca says on a button named name: Orca 43 calls the role "push
    // button"; Orca 47 and 48 "button", the name libatspi gives it.
    QString button(const QString &name) const
    {
        return name + (m_orca >= 47 ? u" button"_s : u" push button"_s);
    }
    // What Orca says on the calculator's display showing number: Orca 43 its
    // role, "label"; Orca 47 and 48 speak no role for a label, and say its
    // description instead.
    QString calculatorDisplay(const QString &number) const
    {
        return number + (m_orca >= 47 ? u" Gösterge"_s : u" label"_s);
    }
    // What Orca says on the text field named name, as a pattern: Orca 43
    // names the role, "text"; Orca 48 leaves it out when the dialog is up
    // before Orca has echoed the key that opened it, and Orca then finds the
    // focus itself instead of hearing it from the field.
    QString textField(const QString &name) const
    {
        return QRegularExpression::escape(name) + (m_orca >= 47 ? u"(?: text)?"_s : u" text"_s);
    }
    // Runs a command of the session's control script (orca-session).
    bool control(const QString &command);
    // Says whatever was spoken since the step recorded before, for the
    // record of the run: one after the other, the steps hold every word.
    void record(const char *step);

    ProgramUnderTest m_program;
    // Orca's major version: its wording of roles is its own, not the program's.
    int m_orca = 0;
    qsizetype m_mark = 0;
    qsizetype m_recorded = 0;
    int m_lastDrawn = 0;
    bool m_orcaLostItsSpeech = false;
    // Where the speech of the function at hand begins in the log.
    qsizetype m_functionStart = 0;
    // The accessibility bus's launcher, once a test has started one in place
    // of the session's.
    QProcess m_launcher;
};

QString TestOrcaEndToEnd::spokenSoFar() const
{
    QFile log(qEnvironmentVariable("TOMBALA_SPEECH_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

QString TestOrcaEndToEnd::spokenSinceMark() const
{
    QString text = spokenSoFar().mid(m_mark);
    text.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    return text.trimmed();
}

void TestOrcaEndToEnd::record(const char *step)
{
    const QString all = spokenSoFar();
    QString text = all.mid(m_recorded);
    m_recorded = all.size();
    text.replace(QRegularExpression(u"\\s+"_s), u" "_s);
    qInfo("%s: %s", step, qPrintable(text.trimmed()));
}

bool TestOrcaEndToEnd::waitForSpeech(const QString &text)
{
    return QTest::qWaitFor([&] { return spokenSinceMark().contains(text); }, speechTimeoutMs);
}

bool TestOrcaEndToEnd::waitForSpeech(const QRegularExpression &pattern)
{
    return QTest::qWaitFor([&] { return spokenSinceMark().contains(pattern); }, speechTimeoutMs);
}

bool TestOrcaEndToEnd::waitForQuiet(int timeoutMs)
{
    qsizetype size = -1;
    QElapsedTimer still;
    return QTest::qWaitFor(
        [&] {
            const qsizetype now = spokenSoFar().size();
            if (now != size) {
                size = now;
                still.start();
            }
            return still.elapsed() > 3000;
        },
        timeoutMs);
}

int TestOrcaEndToEnd::currentNumber() const
{
    const QImage screen = X11Session::grabScreen();
    for (int n = 1; n <= 90; ++n) {
        if (Board::cellAt(screen, m_program.client(), n) == Board::Cell::Yellow)
            return n;
    }
    return 0;
}

namespace {
bool setStatus(const QString &property, bool on)
{
    return !X11Session::run(u"dbus-send"_s,
                            {u"--session"_s, u"--print-reply"_s, u"--dest=org.a11y.Bus"_s,
                             u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties.Set"_s,
                             u"string:org.a11y.Status"_s, u"string:"_s + property,
                             u"variant:boolean:"_s + (on ? u"true"_s : u"false"_s)})
                .isNull();
}
} // namespace

namespace {
QString accessibilityBusAddress(const QString &bus)
{
    return Buses::ask(bus, u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus.GetAddress"_s);
}

pid_t processOf(const QString &bus, const QString &name)
{
    return pid_t(Buses::ask(bus, u"org.freedesktop.DBus"_s, u"/"_s,
                            u"org.freedesktop.DBus.GetConnectionUnixProcessID"_s,
                            {u"string:"_s + name})
                     .toInt());
}

// The launcher as the session starts it: before the X server, so it marks
// no display with its bus's address; its settings in memory.
bool startLauncher(QProcess &launcher, const QProcessEnvironment &base)
{
    QProcessEnvironment environment = base;
    environment.remove(u"DISPLAY"_s);
    environment.insert(u"GSETTINGS_BACKEND"_s, u"memory"_s);
    launcher.setProcessEnvironment(environment);
    launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    launcher.start(u"/usr/libexec/at-spi-bus-launcher"_s, {u"--launch-immediately"_s});
    return launcher.waitForStarted();
}

// Ends a launcher started above and the accessibility bus it started: the
// launcher (at-spi2-core 2.46) leaves its bus running when it is terminated,
// and that bus, which inherited the test's error output, would hold ctest
// waiting for the end of that output long after the test.
void stopLauncher(QProcess &launcher)
{
    QString buses;
    if (launcher.state() == QProcess::Running)
        buses = X11Session::run(u"pgrep"_s,
                                {u"-P"_s, QString::number(launcher.processId()), u"dbus-daemon"_s});
    X11Session::stop(launcher);
    for (const QString &bus : buses.split(u'\n', Qt::SkipEmptyParts))
        ::kill(pid_t(bus.toLongLong()), SIGTERM);
}
} // namespace

void TestOrcaEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    QVERIFY2(qEnvironmentVariableIsSet("TOMBALA_SPEECH_LOG"), "needs tests/e2e/orca-session");
    // "43.1" from Orca 43, "Orca version 48.1, AT-SPI2 version: 2.56.2" from Orca 48.
    const QString version = X11Session::run(u"orca"_s, {u"--version"_s});
    const QRegularExpressionMatch major = QRegularExpression(u"(\\d+)\\.\\d+"_s).match(version);
    QVERIFY2(major.hasMatch(), qPrintable(u"orca --version: "_s + version));
    m_orca = major.captured(1).toInt();
}

bool TestOrcaEndToEnd::control(const QString &command)
{
    return !X11Session::run(qEnvironmentVariable("TOMBALA_SESSION_CONTROL"), {command},
                            X11Session::patience, QProcess::ForwardedChannels)
                .isNull();
}

QString TestOrcaEndToEnd::start(const QStringList &unset)
{
    m_lastDrawn = 0;
    mark();
    // env: the program starts without what this session sets for the others.
    QStringList arguments;
    for (const QString &name : unset)
        arguments << u"-u"_s << name;
    arguments << QStringLiteral(TOMBALA_BINARY);
    return m_program.start({.path = u"env"_s, .arguments = arguments});
}

void TestOrcaEndToEnd::init()
{
    m_functionStart = spokenSoFar().size();
    m_recorded = m_functionStart;
    const QString failed = start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Orca has found the window and the focused button: keys now reach it.
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    record("start");
}

void TestOrcaEndToEnd::cleanup()
{
    if (QTest::currentTestFailed()) {
        qWarning("speech log %s ends:\n%s", qPrintable(qEnvironmentVariable("TOMBALA_SPEECH_LOG")),
                 qPrintable(spokenSoFar().right(1500)));
        qWarning("Orca's output: %s", qPrintable(qEnvironmentVariable("TOMBALA_ORCA_OUTPUT")));
    }
    // Whatever a function did to the services, the next one finds them as
    // the session started them.
    control(u"speechd-thaw"_s);
    const bool windowGone = m_program.finish();
    setStatus(u"ScreenReaderEnabled"_s, true);
    // Orca keeps no connection to a speech service started again: a new one does.
    if (std::exchange(m_orcaLostItsSpeech, false))
        QVERIFY(control(u"orca-stop"_s));
    QVERIFY(control(u"orca-ensure"_s));
    QVERIFY(windowGone);
}

int TestOrcaEndToEnd::draw()
{
    if (!X11Session::key(m_program.window(), u"Return"_s))
        return 0;
    int drawn = 0;
    if (!QTest::qWaitFor([&] { return (drawn = currentNumber()) != 0 && drawn != m_lastDrawn; },
                         speechTimeoutMs))
        return 0;
    m_lastDrawn = drawn;
    return drawn;
}

bool TestOrcaEndToEnd::drawAndHear(int left)
{
    mark();
    const int drawn = draw();
    if (drawn == 0) {
        qWarning("no new number came out on the board");
        return false;
    }
    return waitForSpeech(u"%1. Kalan %2"_s.arg(drawn).arg(left));
}

bool TestOrcaEndToEnd::keys(const QStringList &sequence)
{
    return !X11Session::xdotool(
                QStringList{u"key"_s, u"--clearmodifiers"_s, u"--delay"_s, u"100"_s} + sequence)
                .isNull();
}

bool TestOrcaEndToEnd::chooseFromMenu(int index)
{
    static const QStringList items{u"Oyunu Yeniden Başlat"_s, u"Çekiş Hızı"_s,
                                   u"Zelvan Tombala Hakkında"_s};
    // Alt tapped as a hand taps it: up again long before Orca has answered
    // for the key going down.
    if (!X11Session::focus(m_program.window()) ||
        X11Session::xdotool({u"key"_s, u"--clearmodifiers"_s, u"alt"_s}).isNull() ||
        !waitForSpeech(items[0]))
        return false;
    for (int i = 1; i <= index; ++i) {
        if (!keys({u"Right"_s}) || !waitForSpeech(items[i]))
            return false;
    }
    return keys({u"Return"_s});
}

// An evening at the keyboard alone, as a blind caller spends it: each step
// waits for Orca to have said what the step is about before the next key,
// since a key cuts the screen reader short.
void TestOrcaEndToEnd::keyboardOnlyEvening()
{
    for (int n = 1; n <= 3; ++n) {
        QVERIFY2(drawAndHear(90 - n), qPrintable(spokenSinceMark()));
        record("draw");
    }

    // The speed dialog: the field, its calculator, Kaydet.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::focus(m_program.window()));
    QVERIFY(chooseFromMenu(1));
    QVERIFY(X11Session::waitForWindow(Title::speed) != 0);
    QVERIFY2(waitForSpeech(u"Tombala Çekiş Hızı"_s), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    // The field once, named, with its whole number.
    QVERIFY2(spokenSinceMark().contains(QRegularExpression(textField(u"Bekleme adım sayısı"_s) +
                                                           u"\\. 500000 selected\\."_s)),
             qPrintable(spokenSinceMark()));
    QVERIFY2(spokenSinceMark().count(u"500000"_s) == 1, qPrintable(spokenSinceMark()));
    record("speed dialog");
    mark();
    QVERIFY(keys({u"alt+Down"_s}));
    QVERIFY2(waitForSpeech(calculatorDisplay(u"500000"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("calculator");
    mark();
    QVERIFY(keys({u"0"_s, u"Return"_s}));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("calculator result");
    mark();
    QVERIFY(keys({u"Tab"_s}));
    QVERIFY2(waitForSpeech(button(u"Kaydet"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("Tab");
    mark();
    QVERIFY(keys({u"space"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("Kaydet");
    QVERIFY2(drawAndHear(86), qPrintable(spokenSinceMark()));
    record("draw");

    // About.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::focus(m_program.window()));
    QVERIFY(chooseFromMenu(2));
    QVERIFY2(waitForSpeech(u"Vers. 1.0"_s), qPrintable(spokenSinceMark()));
    QVERIFY2(waitForSpeech(button(u"Tamam"_s)), qPrintable(spokenSinceMark()));
    record("About");
    mark();
    QVERIFY(keys({u"Return"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    record("Tamam");

    // A new game, and a draw after it.
    mark();
    QVERIFY(chooseFromMenu(0));
    QVERIFY2(waitForSpeech(u"Yeni Oyuna Geçilecek, Onaylıyormusunuz"_s),
             qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("new game question");
    mark();
    QVERIFY(keys({u"y"_s}));
    QVERIFY2(waitForSpeech(u"Yeni oyun, tahta boş. Kalan 90"_s), qPrintable(spokenSinceMark()));
    record("Evet");
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    m_lastDrawn = 0;
    QVERIFY2(drawAndHear(89), qPrintable(spokenSinceMark()));
    record("draw");

    // The rest of the game at speed 0, then the refusal.
    QVERIFY(X11Session::focus(m_program.window()));
    mark();
    QVERIFY(
        !X11Session::xdotool({u"key"_s, u"--delay"_s, u"30"_s, u"--repeat"_s, u"89"_s, u"Return"_s},
                             backlogTimeoutMs)
             .isNull());
    QVERIFY2(
        QTest::qWaitFor([&] { return spokenSinceMark().contains(u"Kalan 0"_s); }, backlogTimeoutMs),
        qPrintable(spokenSinceMark().right(400)));
    // Orca may still be echoing those keys; an echo would cut the box short.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("the rest of the game");
    mark();
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    QVERIFY2(waitForSpeech(u"Tombaladaki Tüm Sayılar Tamamlandı"_s), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("refusal");
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::program), u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::program));

    // The close question, answered No.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    QVERIFY2(waitForSpeech(u"Programı Kapatırsanız Oyun Sıfırlanacak, Onaylıyormusunuz"_s),
             qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("close question");
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::question), u"n"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("Hayır");
    QCOMPARE(m_program.process().state(), QProcess::Running);
}

// Killed, the service costs the sentences said meanwhile and never the game;
// started again, it is used again by the same program. Killed while the
// program holds a connection to it, the next sentence is written to a socket
// that nobody reads any more.
void TestOrcaEndToEnd::speechServiceKilledAndStartedAgain_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("before the program said anything") << false;
    QTest::newRow("with the program's connection open") << true;
}

void TestOrcaEndToEnd::speechServiceKilledAndStartedAgain()
{
    QFETCH(bool, connected);
    int draws = 0;
    if (connected) {
        QVERIFY2(drawAndHear(90 - ++draws), qPrintable(spokenSinceMark()));
        QVERIFY(waitForQuiet(backlogTimeoutMs));
    }
    QVERIFY(control(u"speechd-kill"_s));
    m_orcaLostItsSpeech = true;
    for (int n = 0; n < 2; ++n) {
        QVERIFY(draw() != 0);
        ++draws;
    }
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(control(u"speechd-start"_s));
    QVERIFY2(drawAndHear(90 - ++draws), qPrintable(spokenSinceMark()));
    QCOMPARE(m_program.process().state(), QProcess::Running);
}

// Frozen, the service holds up nothing: the numbers come out and the close
// question comes up as ever, whether the program had yet to greet the service
// or was connected to it. Thawed, it speaks again, in order, and nothing said
// during the freeze comes twice.
void TestOrcaEndToEnd::speechServiceFrozen_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("before the program said anything") << false;
    QTest::newRow("with the program's connection open") << true;
}

void TestOrcaEndToEnd::speechServiceFrozen()
{
    QFETCH(bool, connected);
    int draws = 0;
    if (connected) {
        QVERIFY2(drawAndHear(90 - ++draws), qPrintable(spokenSinceMark()));
    }
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    QVERIFY(control(u"speechd-freeze"_s));
    const int firstFrozen = draws + 1;
    for (int n = 1; n <= 3; ++n) {
        QVERIFY2(draw() != 0, "the board froze with the speech service");
        ++draws;
    }
    QElapsedTimer sinceLastDraw;
    sinceLastDraw.start();
    const int lastFrozen = m_lastDrawn;
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY2(question != 0, "no close question while the speech service was frozen");
    QVERIFY(X11Session::key(question, u"n"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    // The freeze outlasts the time a sentence stays news (3 s): the numbers
    // said meanwhile are not heard late, where the game stands is, once.
    QTest::qWait(int(qMax(qint64(0), 4000 - sinceLastDraw.elapsed())));
    mark();
    QVERIFY(control(u"speechd-thaw"_s));
    const QString state = u"Son çekilen %1. Kalan %2"_s.arg(lastFrozen).arg(90 - draws);
    QVERIFY2(waitForSpeech(state), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("thawed");
    const QString thawed = spokenSinceMark();
    QVERIFY2(thawed.count(u"Kalan %1"_s.arg(90 - draws)) == 1, qPrintable(thawed));
    for (int n = firstFrozen + 1; n < draws; ++n)
        QVERIFY2(!thawed.contains(u"Kalan %1"_s.arg(90 - n)), qPrintable(thawed));
    QVERIFY2(drawAndHear(90 - ++draws), qPrintable(spokenSinceMark()));
    const QString spoken = spokenSoFar().mid(m_functionStart);
    for (int n = firstFrozen; n < draws; ++n) {
        const QString sentence = u"Kalan %1"_s.arg(90 - n);
        QVERIFY2(spoken.count(sentence) <= 1, qPrintable(sentence + u" twice"_s));
    }
}

// Started from a terminal, Orca turns accessibility on but the desktop's
// "screen reader" switch stays off: the draws are spoken all the same.
void TestOrcaEndToEnd::screenReaderStartedByHand()
{
    m_program.stop();
    QVERIFY(control(u"orca-stop"_s));
    QVERIFY(setStatus(u"ScreenReaderEnabled"_s, false));
    QVERIFY(control(u"orca-start"_s));
    const QString failed = start();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    QVERIFY2(drawAndHear(89), qPrintable(spokenSinceMark()));
    QVERIFY(setStatus(u"ScreenReaderEnabled"_s, true));
}

// Started while accessibility was off, the program is found by a screen
// reader started later: its draws, its button, its menu, About and its
// questions are heard.
void TestOrcaEndToEnd::screenReaderStartedAfterTheProgram()
{
    m_program.stop();
    QVERIFY(X11Session::waitForNoWindow(Title::main));
    QVERIFY(control(u"orca-stop"_s));
    QVERIFY(setStatus(u"ScreenReaderEnabled"_s, false));
    QVERIFY(setStatus(u"IsEnabled"_s, false));
    // As on a desktop without a screen reader, where nothing forces Qt's
    // accessibility on.
    const QString failed = start({u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(setStatus(u"ScreenReaderEnabled"_s, true));
    QVERIFY(control(u"orca-start"_s));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    // The window itself has the focus after a draw; Tab gives it to the button.
    QVERIFY2(drawAndHear(89), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::key(m_program.window(), u"Tab"_s));
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    // The menu, About and a question are read as ever.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(chooseFromMenu(2));
    QVERIFY2(waitForSpeech(u"Vers. 1.0"_s), qPrintable(spokenSinceMark()));
    QVERIFY2(waitForSpeech(button(u"Tamam"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(keys({u"Return"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(chooseFromMenu(0));
    QVERIFY2(waitForSpeech(u"Yeni Oyuna Geçilecek, Onaylıyormusunuz"_s),
             qPrintable(spokenSinceMark()));
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::question), u"Escape"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
}

// The accessibility bus's launcher, its bus and the registry end while the
// program runs, and the launcher is started again: the program is on the new
// bus, and a screen reader started then reads it as after a fresh start.
void TestOrcaEndToEnd::accessibilityBusStartedAgain()
{
    const QString old = accessibilityBusAddress(u"--session"_s);
    QVERIFY(!old.isEmpty());
    QVERIFY2(Buses::registryList(old).contains(u"ZELVAN  TOMBALA"_s),
             qPrintable(Buses::registryList(old)));
    const pid_t launcher = processOf(u"--session"_s, u"org.a11y.Bus"_s);
    const pid_t registry = processOf(u"--bus="_s + old, u"org.a11y.atspi.Registry"_s);
    const pid_t daemon =
        pid_t(X11Session::run(u"pgrep"_s, {u"-P"_s, QString::number(launcher), u"dbus-daemon"_s})
                  .trimmed()
                  .toInt());
    QVERIFY(launcher > 0 && registry > 0 && daemon > 0);
    // Orca would only hear a bus that is gone.
    QVERIFY(control(u"orca-stop"_s));
    for (const pid_t process : {launcher, daemon, registry})
        QVERIFY(::kill(process, SIGKILL) == 0);
    stopLauncher(m_launcher);
    QVERIFY(startLauncher(m_launcher, QProcessEnvironment::systemEnvironment()));
    QString address;
    QVERIFY(QTest::qWaitFor(
        [&] {
            address = accessibilityBusAddress(u"--session"_s);
            return !address.isEmpty() && address != old;
        },
        X11Session::patience));
    QVERIFY(setStatus(u"ScreenReaderEnabled"_s, true));
    QString listed;
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return (listed = Buses::registryList(address)).contains(u"ZELVAN  TOMBALA"_s); },
            X11Session::patience),
        qPrintable(listed));
    record("accessibility bus started again");

    mark();
    QVERIFY(control(u"orca-start"_s));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("Orca started again");
    // The window itself has the focus after a draw; Tab gives it to the button.
    QVERIFY2(drawAndHear(89), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("draw");
    mark();
    QVERIFY(X11Session::key(m_program.window(), u"Tab"_s));
    QVERIFY2(waitForSpeech(button(u"Sayı Çek"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("Tab");
    mark();
    QVERIFY(chooseFromMenu(1));
    QVERIFY(X11Session::waitForWindow(Title::speed) != 0);
    QVERIFY2(waitForSpeech(QRegularExpression(textField(u"Bekleme adım sayısı"_s))),
             qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("speed dialog");
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::speed), u"alt+F4"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(chooseFromMenu(2));
    QVERIFY2(waitForSpeech(u"Vers. 1.0"_s), qPrintable(spokenSinceMark()));
    QVERIFY2(waitForSpeech(button(u"Tamam"_s)), qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("About");
    QVERIFY(keys({u"Return"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    QVERIFY2(waitForSpeech(u"Programı Kapatırsanız Oyun Sıfırlanacak, Onaylıyormusunuz"_s),
             qPrintable(spokenSinceMark()));
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    record("close question");
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::question), u"n"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
}

void TestOrcaEndToEnd::cleanupTestCase()
{
    // The session ends its own launcher, not one started in its place.
    stopLauncher(m_launcher);
}

QTEST_MAIN(TestOrcaEndToEnd)
#include "tst_orca_e2e.moc"

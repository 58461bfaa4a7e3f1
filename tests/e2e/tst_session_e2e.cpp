#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The session manager of these tests (session-manager.cpp), seen from the
// test: it takes commands and tells, one line each, what the program said.
class SessionManager
{
public:
    SessionManager() = default;
    SessionManager(const SessionManager &) = delete;
    SessionManager &operator=(const SessionManager &) = delete;
    ~SessionManager() { stop(); }

    // Starts it; the address that SESSION_MANAGER must carry, or an empty one.
    QString start()
    {
        stop();
        m_heard.clear();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(SESSION_MANAGER_STAND_IN), {});
        const QString prefix = u"address "_s;
        if (!waitFor(prefix) || !m_heard.first().startsWith(prefix))
            return QString();
        return m_heard.takeFirst().mid(prefix.size());
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // It ends with its input.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(X11Session::patience))
            m_process.kill();
        m_process.waitForFinished();
    }
    // Sent at once: the test may wait for what follows without an event loop.
    bool send(const QString &command)
    {
        m_process.write((command + u'\n').toUtf8());
        return m_process.waitForBytesWritten(X11Session::patience);
    }
    // Waits until a line heard since the mark-th begins with prefix; false
    // if none came, in time or before the manager ended.
    bool waitFor(const QString &prefix, qsizetype mark = 0)
    {
        bool heard = false;
        (void)QTest::qWaitFor(
            [&] {
                readLines();
                for (qsizetype i = mark; i < m_heard.size(); ++i) {
                    if (m_heard.at(i).startsWith(prefix))
                        return heard = true;
                }
                return m_process.state() == QProcess::NotRunning;
            },
            X11Session::patience);
        return heard;
    }
    // Everything heard so far, after the address.
    const QStringList &heard()
    {
        readLines();
        return m_heard;
    }
    // What the client answered since the mark-th line, the properties it set
    // left out.
    QStringList answered(qsizetype mark)
    {
        QStringList lines = heard().mid(mark);
        lines.removeIf([](const QString &line) { return line.startsWith(u"property "_s); });
        return lines;
    }
    // The last restart hint the client set since the mark-th line: the
    // value of its SmRestartStyleHint, or -1.
    int restartHint(qsizetype mark)
    {
        const QString prefix = u"property RestartStyleHint "_s;
        int hint = -1;
        for (const QString &line : heard().mid(mark)) {
            if (line.startsWith(prefix))
                hint = line.mid(prefix.size()).toInt();
        }
        return hint;
    }

private:
    void readLines()
    {
        while (m_process.canReadLine())
            m_heard.append(QString::fromUtf8(m_process.readLine()).trimmed());
    }

    QProcess m_process;
    QStringList m_heard;
};

// The end of an X session through XSMP: the program, a client of the session
// manager, is asked to agree to the end, puts the close question when it may
// interact, and says no more than the question's answer.
class TestSessionEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void registersNeverToBeRestarted();
    void endOfSession_data();
    void endOfSession();
    void agreedEndCancelledByAnother();
    void cleanup();

private:
    bool showsThreeDraws() const;
    void verifyThreeDraws() const;
    // Alt+F4 on the board, then Return on the close question's default, No:
    // true once the question came and went.
    bool closeAnsweredNo();

    SessionManager m_manager;
    ProgramUnderTest m_program;
    // Where the lines of this test function's end of the session begin.
    qsizetype m_registered = 0;
};

void TestSessionEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestSessionEndToEnd::init()
{
    const QString address = m_manager.start();
    QVERIFY2(!address.isEmpty(), "the session manager told no address");
    QProcessEnvironment extra;
    extra.insert(u"SESSION_MANAGER"_s, address);
    const QString failed =
        m_program.start({.path = QStringLiteral(TOMBALA_BINARY), .extra = extra});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // A new client is asked at once to save its state.
    QVERIFY2(m_manager.waitFor(u"save-yourself-done"_s),
             qPrintable(m_manager.heard().join(u" | "_s)));
    m_registered = m_manager.heard().size();
}

void TestSessionEndToEnd::cleanup()
{
    if (QTest::currentTestFailed())
        qInfo("the session manager heard: %s", qPrintable(m_manager.heard().join(u" | "_s)));
    QVERIFY(m_program.finish());
    m_manager.stop();
}

// Every run starts a fresh game: nothing to bring back at the next login.
void TestSessionEndToEnd::registersNeverToBeRestarted()
{
    QCOMPARE(m_manager.answered(0), QStringList({u"registered"_s, u"save-yourself-done 1"_s}));
    QCOMPARE(m_manager.restartHint(0), 3); // SmRestartNever
}

void TestSessionEndToEnd::endOfSession_data()
{
    QTest::addColumn<QString>("interaction");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("exchange");
    QTest::addColumn<bool>("ends");

    const QString asked = u"interact-request normal"_s;
    QTest::newRow("asked, No the default button: Return cancels the end")
        << u"any"_s << u"Return"_s
        << QStringList{asked, u"interact-done cancel"_s, u"save-yourself-done 0"_s} << false;
    QTest::newRow("asked, No by its key: cancels the end")
        << u"any"_s << u"n"_s
        << QStringList{asked, u"interact-done cancel"_s, u"save-yourself-done 0"_s} << false;
    QTest::newRow("asked, Yes: agrees, and ends when the session does")
        << u"any"_s << u"y"_s
        << QStringList{asked, u"interact-done continue"_s, u"save-yourself-done 1"_s} << true;
    QTest::newRow("no interaction: agrees unasked, and ends when the session does")
        << u"none"_s << QString() << QStringList{u"save-yourself-done 1"_s} << true;
    // The close question is no error message.
    QTest::newRow("errors only: agrees unasked, and ends when the session does")
        << u"errors"_s << QString() << QStringList{u"save-yourself-done 1"_s} << true;
}

void TestSessionEndToEnd::endOfSession()
{
    QFETCH(QString, interaction);
    QFETCH(QString, answer);
    QFETCH(QStringList, exchange);
    QFETCH(bool, ends);

    for (int i = 0; i < 3; ++i)
        QVERIFY(m_program.drawWithEnter());
    QVERIFY(m_manager.send(u"save-yourself "_s + interaction));
    if (!answer.isEmpty()) {
        const quint64 question = X11Session::waitForWindow(Title::question);
        QVERIFY2(question != 0, "no question came");
        QVERIFY(X11Session::key(question, answer));
        QVERIFY(X11Session::waitForNoWindow(Title::question));
    }
    QVERIFY2(m_manager.waitFor(u"save-yourself-done"_s, m_registered),
             "the program never answered the end of the session");
    // Unasked, it answered with no question on the screen.
    QCOMPARE(X11Session::findWindow(Title::question), quint64(0));
    QCOMPARE(m_manager.answered(m_registered), exchange);
    QCOMPARE(m_manager.restartHint(m_registered), 3);

    if (ends) {
        const qsizetype agreed = m_manager.heard().size();
        QVERIFY(m_manager.send(u"die"_s));
        // Its agreement covers the close that follows: no second question.
        QVERIFY2(m_program.process().waitForFinished(X11Session::patience),
                 qPrintable(X11Session::windowList()));
        QCOMPARE(m_program.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.process().exitCode(), 0);
        QVERIFY(m_manager.waitFor(u"closed"_s, agreed));
        QCOMPARE(m_manager.answered(agreed), QStringList{u"closed"_s});
        return;
    }
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::main) != 0);
    if (!QTest::qWaitFor([this] { return showsThreeDraws(); }, X11Session::patience))
        verifyThreeDraws(); // says what differs
    // A refused end is over: the next close asks again, and No keeps the game.
    QVERIFY2(closeAnsweredNo(), "the close after the refused end asked nothing");
    QCOMPARE(m_program.process().state(), QProcess::Running);
}

// Agreed, but another client refused the end, and the session goes on: the
// agreement was for that end alone, and the next close asks again.
void TestSessionEndToEnd::agreedEndCancelledByAnother()
{
    QVERIFY(m_program.drawWithEnter());
    QVERIFY(m_manager.send(u"save-yourself any"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY2(question != 0, "no question came");
    QVERIFY(X11Session::key(question, u"y"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QVERIFY(m_manager.waitFor(u"save-yourself-done"_s, m_registered));
    QCOMPARE(m_manager.answered(m_registered),
             QStringList({u"interact-request normal"_s, u"interact-done continue"_s,
                          u"save-yourself-done 1"_s}));
    QVERIFY(m_manager.send(u"cancel"_s));

    QVERIFY2(closeAnsweredNo(), "the close after the cancelled end asked nothing");
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Yellow), 1, X11Session::patience);
    QCOMPARE(m_program.count(Board::Cell::Teal), 89);
}

bool TestSessionEndToEnd::closeAnsweredNo()
{
    if (!X11Session::key(m_program.window(), u"alt+F4"_s))
        return false;
    const quint64 question = X11Session::waitForWindow(Title::question);
    return question != 0 && X11Session::key(question, u"Return"_s) &&
           X11Session::waitForNoWindow(Title::question);
}

bool TestSessionEndToEnd::showsThreeDraws() const
{
    const QImage shot = X11Session::grabScreen();
    const auto count = [&](Board::Cell color) {
        return Board::count(shot, m_program.client(), color, m_program.scale());
    };
    return count(Board::Cell::Yellow) == 1 && count(Board::Cell::Aqua) == 1 &&
           count(Board::Cell::White) == 1 && count(Board::Cell::Teal) == 87;
}

void TestSessionEndToEnd::verifyThreeDraws() const
{
    QCOMPARE(m_program.count(Board::Cell::Yellow), 1);
    QCOMPARE(m_program.count(Board::Cell::Aqua), 1);
    QCOMPARE(m_program.count(Board::Cell::White), 1);
    QCOMPARE(m_program.count(Board::Cell::Teal), 87);
}

QTEST_MAIN(TestSessionEndToEnd)
#include "tst_session_e2e.moc"

#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The real program: it starts, draws on Enter and Space, and asks before it
// closes. Every test function starts the program afresh, so that none depends
// on what an earlier one left behind.
class TestBoardEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void startsWithAnUndrawnBoard();
    void startsCenteredWithItsFrame();
    void newGameAfterARefusalKeepsTheFocus();
    void enterDrawsOneNumber();
    void closeAnsweredNoKeepsRunning();
    void speedZeroFocusBackOnTheButton();
    void enterHeldDown();
    void aboutLinkWithNoBrowser();
    void closeAnsweredYesEnds();
    void cleanup();

private:
    QImage screen() const { return X11Session::grabScreen(); }
    int count(Board::Cell color) const { return m_program.count(color); }
    // Sets the draw speed through its dialog: typed, then Kaydet clicked.
    void setSpeed(const QString &steps);

    ProgramUnderTest m_program;
};

void TestBoardEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestBoardEndToEnd::init()
{
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY)});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestBoardEndToEnd::cleanup()
{
    QVERIFY(m_program.finish());
}

void TestBoardEndToEnd::startsWithAnUndrawnBoard()
{
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 90);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 0);
}

void TestBoardEndToEnd::startsCenteredWithItsFrame()
{
    // The whole window, title bar and borders included, as the window manager
    // framed it, has as much room on either side, give or take a pixel.
    const QRect frame = X11Session::frameGeometry(m_program.window());
    const QRect root = X11Session::clientGeometry(X11Session::rootWindow());
    QVERIFY2(frame.isValid() && frame != X11Session::clientGeometry(m_program.window()),
             "no frame");
    const int across = (frame.left() - root.left()) - (root.right() - frame.right());
    const int down = (frame.top() - root.top()) - (root.bottom() - frame.bottom());
    QVERIFY2(qAbs(across) <= 1 && qAbs(down) <= 1,
             qPrintable(u"frame %1,%2 %3x%4 on %5x%6"_s.arg(frame.left())
                            .arg(frame.top())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(root.width())
                            .arg(root.height())));
}

// After a refused draw the button stays disabled, so when the new game's
// question closes the window itself keeps the focus, although the button is
// enabled again right after: Space then draws nothing, Enter does.
void TestBoardEndToEnd::newGameAfterARefusalKeepsTheFocus()
{
    setSpeed(u"0"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(X11Session::focus(m_program.window()));
    QVERIFY(
        !X11Session::xdotool({u"key"_s, u"--delay"_s, u"20"_s, u"--repeat"_s, u"90"_s, u"Return"_s},
                             X11Session::patience)
             .isNull());
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), 0, X11Session::patience);
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    const quint64 refusal = X11Session::waitForWindow(Title::program);
    QVERIFY(refusal != 0);
    QVERIFY(X11Session::key(refusal, u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::program));

    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 0)));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"y"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), 90, X11Session::patience);

    QVERIFY(X11Session::key(m_program.window(), u"space"_s));
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Yellow), 1, X11Session::patience);
    // Had Space drawn, the first number would now be aqua beside the yellow one.
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Aqua), 0);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 89);
}

void TestBoardEndToEnd::enterDrawsOneNumber()
{
    // The draw button has the focus from the start: Enter presses it.
    QVERIFY(m_program.drawWithEnter());
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 89);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 1);
}

void TestBoardEndToEnd::closeAnsweredNoKeepsRunning()
{
    QVERIFY(m_program.drawWithEnter());
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    // No is the default button.
    QVERIFY(X11Session::key(question, u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));

    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::main) != 0);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 89);
}

void TestBoardEndToEnd::setSpeed(const QString &steps)
{
    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 1)));
    const quint64 dialog = X11Session::waitForWindow(Title::speed);
    QVERIFY(dialog != 0);
    // It moves to the centre once its frame is known: click where it settles.
    QVERIFY(X11Session::waitUntilSettled(dialog));
    // The field has the focus with its text selected: typing replaces it.
    QVERIFY(X11Session::type(dialog, steps));
    const QRect client = X11Session::clientGeometry(dialog);
    QCOMPARE(client.size(), SpeedDialog::client);
    QVERIFY(X11Session::click(client.topLeft() + SpeedDialog::saveButton));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
}

// After the speed dialog closes, the draw button has the focus again: Space,
// which only the button takes, draws, and with no wait at once.
void TestBoardEndToEnd::speedZeroFocusBackOnTheButton()
{
    setSpeed(u"0"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(X11Session::key(m_program.window(), u"space"_s));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Yellow), 1, X11Session::patience);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 89);
}

// Enter held down repeats (the session fixes the repeat delay and rate):
// every repeat is a draw, and past the 90th each one is refused with its box,
// which the next repeat answers. Nothing crashes or hangs, and the board ends
// complete. At speed 0 the program keeps up with the repeats however busy
// the machine: with the wait, repeats would pile up behind a slow draw and
// the boxes after the 90th come and go faster than anyone could look.
void TestBoardEndToEnd::enterHeldDown()
{
    setSpeed(u"0"_s);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(X11Session::focus(m_program.window()));
    QVERIFY(!X11Session::xdotool({u"keydown"_s, u"Return"_s}).isNull());
    struct Release {
        ~Release() { X11Session::xdotool({u"keyup"_s, u"Return"_s}); }
    } release;
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), 0, X11Session::patience);
    // Still held: a refusal comes up and a later repeat answers it.
    const quint64 refusal = X11Session::waitForWindow(Title::program);
    QVERIFY2(refusal != 0, "no refusal while Enter was held");
    // Each refusal is a box of its own: gone, or another in its place.
    QVERIFY2(QTest::qWaitFor([&] { return X11Session::findWindow(Title::program) != refusal; },
                             X11Session::patience),
             "the repeats left the refusal open");
    X11Session::xdotool({u"keyup"_s, u"Return"_s});

    // A refusal box may still be open from the last repeat.
    const auto settled = [] {
        const quint64 box = X11Session::findWindow(Title::program);
        if (box != 0)
            X11Session::key(box, u"Return"_s);
        return X11Session::findWindow(Title::program) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), X11Session::patience);
    QCOMPARE(m_program.process().state(), QProcess::Running);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 0);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Aqua), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::White), 88);
}

// Nothing here can open web addresses: the link does nothing visible and the
// dialog stays usable.
void TestBoardEndToEnd::aboutLinkWithNoBrowser()
{
    QVERIFY(X11Session::click(Board::menuItem(m_program.client(), 2)));
    const quint64 about = X11Session::waitForWindow(Title::about);
    QVERIFY(about != 0);
    const QRect dialog = X11Session::clientGeometry(about);
    QVERIFY(X11Session::click(dialog.topLeft() + AboutDialog::link));
    QVERIFY(X11Session::click(dialog.topLeft() + AboutDialog::link));
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::about) != 0);
    // No error box: it would carry the program's title.
    QVERIFY(X11Session::findWindow(Title::program) == 0);
    QVERIFY(X11Session::key(about, u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::about));
    QCOMPARE(m_program.process().state(), QProcess::Running);
}

void TestBoardEndToEnd::closeAnsweredYesEnds()
{
    QVERIFY(m_program.drawWithEnter());
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"y"_s));
    QVERIFY(m_program.process().waitForFinished(X11Session::patience));
    QCOMPARE(m_program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.process().exitCode(), 0);
}

QTEST_MAIN(TestBoardEndToEnd)
#include "tst_board_e2e.moc"

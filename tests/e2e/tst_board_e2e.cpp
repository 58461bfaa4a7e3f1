#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString mainTitle = u"ZELVAN  TOMBALA"_s;
const QString questionTitle = u"Uyarı"_s;
const QString speedTitle = u"Tombala Çekiş Hızı"_s;
constexpr int clientHeight = 619;
} // namespace

// One run of the real program: it starts, draws on Enter, and asks before it closes.
class TestBoardEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startsWithAnUndrawnBoard();
    void enterDrawsOneNumber();
    void closeAnsweredNoKeepsRunning();
    void speedZeroDrawsAtOnce();
    void enterHeldDown();
    void aboutLinkWithNoBrowser();
    void closeAnsweredYesEnds();
    void cleanupTestCase();

private:
    QImage screen() const { return X11Session::grabScreen(); }

    QProcess m_program;
    quint64 m_window = 0;
    QPoint m_client;
};

void TestBoardEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    m_window = X11Session::startAndFind(m_program, QStringLiteral(TOMBALA_BINARY), mainTitle);
    QVERIFY(m_window != 0);
    const QRect frame = X11Session::clientGeometry(m_window);
    QCOMPARE(frame.width(), 880);
    // The menu bar lies above the client area.
    m_client = QPoint(frame.left(), frame.bottom() + 1 - clientHeight);
}

void TestBoardEndToEnd::startsWithAnUndrawnBoard()
{
    QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Teal), 90, 20000);
}

void TestBoardEndToEnd::enterDrawsOneNumber()
{
    // The draw button has the focus from the start: Enter presses it.
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Yellow), 1, 20000);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Teal), 89);
}

void TestBoardEndToEnd::closeAnsweredNoKeepsRunning()
{
    QVERIFY(X11Session::key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) != 0, 20000);
    // No is the default button.
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) == 0, 20000);

    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(mainTitle) != 0);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Teal), 89);
}

void TestBoardEndToEnd::speedZeroDrawsAtOnce()
{
    QVERIFY(X11Session::click(X11Session::menuItem(m_client, 1)));
    quint64 dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = X11Session::findWindow(speedTitle)) != 0, 20000);
    // The field has the focus with its text selected: typing replaces it.
    QVERIFY(X11Session::type(u"0"_s));
    const QRect client = X11Session::clientGeometry(dialog);
    QCOMPARE(client.size(), QSize(255, 90));
    QVERIFY(X11Session::click(client.topLeft() + QPoint(71 + 56, 56 + 12)));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(speedTitle) == 0, 20000);

    // The draw button has the focus again; with no wait the draw comes at once.
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Aqua), 1, 20000);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Teal), 88);
}

// Enter held down repeats: every repeat is a draw, and past the 90th each one
// is refused with its box, which the next repeat answers. Nothing crashes or
// hangs, and the board ends complete.
void TestBoardEndToEnd::enterHeldDown()
{
    QVERIFY(!X11Session::xdotool(
                 {u"keydown"_s, u"Return"_s, u"sleep"_s, u"6"_s, u"keyup"_s, u"Return"_s}, 20000)
                 .isNull());
    // A refusal box may still be open from the last repeat.
    const auto settled = [] {
        if (X11Session::findWindow(u"^tombala$"_s) != 0)
            X11Session::key(u"Return"_s);
        return X11Session::findWindow(u"^tombala$"_s) == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
    QCOMPARE(m_program.state(), QProcess::Running);
    QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Teal), 0, 20000);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Aqua), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::White), 88);
}

// Nothing here can open web addresses: the link does nothing visible and the
// dialog stays usable.
void TestBoardEndToEnd::aboutLinkWithNoBrowser()
{
    QVERIFY(X11Session::click(X11Session::menuItem(m_client, 2)));
    quint64 about = 0;
    QTRY_VERIFY_WITH_TIMEOUT((about = X11Session::findWindow(u"^Bilgi$"_s)) != 0, 20000);
    const QRect dialog = X11Session::clientGeometry(about);
    // The link's caption starts at 139, 127 inside the panel's edge.
    QVERIFY(X11Session::click(dialog.topLeft() + QPoint(2 + 139 + 20, 2 + 127 + 9)));
    QVERIFY(X11Session::click(dialog.topLeft() + QPoint(2 + 139 + 20, 2 + 127 + 9)));
    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(u"^Bilgi$"_s) != 0);
    // No error box: it would carry the program's title.
    QVERIFY(X11Session::findWindow(u"^tombala$"_s) == 0);
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(u"^Bilgi$"_s) == 0, 20000);
    QCOMPARE(m_program.state(), QProcess::Running);
}

void TestBoardEndToEnd::closeAnsweredYesEnds()
{
    QVERIFY(X11Session::key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) != 0, 20000);
    QVERIFY(X11Session::key(u"y"_s));
    QVERIFY(m_program.waitForFinished(20000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

void TestBoardEndToEnd::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QTEST_MAIN(TestBoardEndToEnd)
#include "tst_board_e2e.moc"

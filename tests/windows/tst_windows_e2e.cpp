// The Windows program under Wine, on a virtual X server with a window manager,
// driven by real input and read off the screen.
#include "X11Session.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
const QString mainTitle = u" ZELVAN  TOMBALA"_s;
const QString questionTitle = u"^Uyarı$"_s;
constexpr int clientWidth = 880;
constexpr int clientHeight = 619;
constexpr int waitMs = 60000; // Wine on a busy machine is slow to start and to paint.
} // namespace

class TestWindowsProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void showsTheDesignedWindow();
    void enterDrawsAndColoursTheBoard();
    void dialogOpensAndClosesByKeys_data();
    void dialogOpensAndClosesByKeys();
    void closeAnsweredNoKeepsTheGame();
    void endOfSessionAnsweredNoKeepsRunning();
    void closeAnsweredYesEnds();
    void cleanup();
    void cleanupTestCase();

private:
    static QImage screen() { return X11Session::grabScreen(); }
    // The board's colours after the three draws: yellow, aqua, white, teal.
    void verifyBoardAfterThreeDraws(const QImage &shot) const;

    QProcess m_program;
    quint64 m_window = 0;
    QPoint m_client;
};

void TestWindowsProgram::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    QVERIFY2(qEnvironmentVariableIsSet("WINEPREFIX"), "needs a Wine prefix (scripts/wine-session)");
    // Turkish, so that the message boxes speak it if the translation shipped.
    QProcessEnvironment turkish;
    turkish.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
    turkish.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
    if (qEnvironmentVariableIsSet("TOMBALA_WINE_LOCPATH"))
        turkish.insert(u"LOCPATH"_s, qEnvironmentVariable("TOMBALA_WINE_LOCPATH"));
    m_window = X11Session::startAndFind(m_program, u"wine"_s, mainTitle, turkish,
                                        {QStringLiteral(TOMBALA_WINDOWS_EXE)}, waitMs);
    QVERIFY2(m_window != 0, "no window titled \" ZELVAN  TOMBALA\"");
}

void TestWindowsProgram::showsTheDesignedWindow()
{
    const QRect window = X11Session::clientGeometry(m_window);
    QCOMPARE(window.width(), clientWidth);
    // The menu bar lies above the client area, inside the window Wine maps.
    QVERIFY2(window.height() > clientHeight && window.height() < clientHeight + 60,
             qPrintable(u"window height %1"_s.arg(window.height())));
    m_client = QPoint(window.left(), window.bottom() + 1 - clientHeight);
    QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Teal), 90, waitMs);

    // The teal client area starts exactly 619 pixels above the bottom: the row
    // above it is the menu bar's.
    const QImage shot = screen();
    const QPoint margin = m_client + QPoint(4, 2);
    QCOMPARE(shot.pixel(margin) & 0xFFFFFF, 0x008080u);
    QVERIFY((shot.pixel(margin - QPoint(0, 3)) & 0xFFFFFF) != 0x008080u);
}

void TestWindowsProgram::verifyBoardAfterThreeDraws(const QImage &shot) const
{
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Aqua), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::White), 1);
    QCOMPARE(Board::count(shot, m_client, Board::Cell::Teal), 87);
}

void TestWindowsProgram::enterDrawsAndColoursTheBoard()
{
    // The first Enter presses the focused draw button, the later ones reach
    // the window itself. Each waits for its draw before the next.
    for (int draws = 1; draws <= 3; ++draws) {
        QVERIFY(X11Session::key(u"Return"_s));
        QTRY_COMPARE_WITH_TIMEOUT(Board::count(screen(), m_client, Board::Cell::Teal), 90 - draws,
                                  waitMs);
    }
    const QImage shot = screen();
    verifyBoardAfterThreeDraws(shot);
    shot.copy(QRect(m_client, QSize(clientWidth, clientHeight)))
        .save(QDir::current().filePath(u"windows-board.png"_s));
}

void TestWindowsProgram::dialogOpensAndClosesByKeys_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("closeKeys");

    // Escape closes neither: the speed dialog closes through Kaydet, the
    // second in its tab order, the About dialog through its mnemonic.
    QTest::newRow("draw speed, Tab and Enter on Kaydet")
        << 1 << u"^Tombala Çekiş Hızı$"_s << QStringList{u"Tab"_s, u"Return"_s};
    QTest::newRow("About, its mnemonic T") << 2 << u"^Bilgi$"_s << QStringList{u"t"_s};
}

void TestWindowsProgram::dialogOpensAndClosesByKeys()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, title);
    QFETCH(QStringList, closeKeys);

    // Alt alone moves into the menu bar, onto its first item.
    QVERIFY(X11Session::key(u"alt"_s));
    for (int i = 0; i < menuIndex; ++i)
        QVERIFY(X11Session::key(u"Right"_s));
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(title) != 0, waitMs);

    QVERIFY(X11Session::key(u"Escape"_s));
    QVERIFY2(X11Session::findWindow(title) != 0, "Escape closed the dialog");
    for (const QString &key : closeKeys)
        QVERIFY(X11Session::key(key));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(title) == 0, waitMs);
    QCOMPARE(m_program.state(), QProcess::Running);
    verifyBoardAfterThreeDraws(screen());
}

void TestWindowsProgram::closeAnsweredNoKeepsTheGame()
{
    QVERIFY(X11Session::key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) != 0, waitMs);
    // No is the default button.
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) == 0, waitMs);

    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(mainTitle) != 0);
    verifyBoardAfterThreeDraws(screen());
}

// Wine's end of session sends WM_QUERYENDSESSION, which reaches the program
// as a commit-data request that allows interaction.
void TestWindowsProgram::endOfSessionAnsweredNoKeepsRunning()
{
    QProcess endSession;
    endSession.setProcessChannelMode(QProcess::ForwardedChannels);
    endSession.start(u"wineboot"_s, {u"--end-session"_s});
    QVERIFY(endSession.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) != 0, waitMs);
    QVERIFY(X11Session::key(u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) == 0, waitMs);

    // The refusal reaches whoever asked to end the session.
    QVERIFY(endSession.waitForFinished(waitMs));
    QCOMPARE(endSession.exitCode(), 1);
    QCOMPARE(m_program.state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(mainTitle) != 0);
    verifyBoardAfterThreeDraws(screen());
}

void TestWindowsProgram::closeAnsweredYesEnds()
{
    QVERIFY(X11Session::key(u"alt+F4"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(questionTitle) != 0, waitMs);
    // "Evet", whose mnemonic is E: only there if the program found Qt's
    // Turkish translation beside itself.
    QVERIFY(X11Session::key(u"e"_s));
    QVERIFY2(m_program.waitForFinished(waitMs), "the program did not end on Evet");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

void TestWindowsProgram::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    // What was on the screen, for the log.
    const QString path = QDir::current().filePath(
        u"windows-failure-%1.png"_s.arg(QString::fromLatin1(QTest::currentTestFunction())));
    screen().save(path);
    qWarning().noquote() << "screenshot:" << path << "\nwindows:\n" << X11Session::windowList();
}

void TestWindowsProgram::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QTEST_MAIN(TestWindowsProgram)
#include "tst_windows_e2e.moc"

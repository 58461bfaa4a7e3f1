// The Windows program under Wine, on a virtual X server with a window manager,
// driven by real input and read off the screen. Every test function starts
// the program afresh.
#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

class TestWindowsProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void showsTheDesignedWindow();
    void enterDrawsAndColoursTheBoard();
    void dialogOpensAndClosesByKeys_data();
    void dialogOpensAndClosesByKeys();
    void aboutLinkOpensTheAddress();
    void closeAnsweredNoKeepsTheGame();
    void endOfSessionAnsweredNoKeepsRunning();
    void closeAnsweredYesEnds();
    void cleanup();

private:
    QImage screen() const { return X11Session::grabScreen(); }
    // Draws with Enter, each draw seen on the screen before the next.
    bool draw(int times);
    // The board after three draws: one yellow, one aqua, one white, the rest teal.
    bool showsThreeDraws(const QImage &shot) const;
    void verifyThreeDraws(const QImage &shot) const;
    // Once a window over the board has closed: Wine repaints what it covered
    // a moment later, so the board is read again until it shows three draws.
    void verifyThreeDrawsUncovered();
    // Answers the close question with key, once it shows.
    bool answerQuestion(const QString &key);
    // Opens the dialog of menu item index with the keyboard; returns its window.
    quint64 openFromMenu(int index, const QString &title);

    ProgramUnderTest m_program;
    // Where Wine's browser finds "xdg-open": a stand-in that writes down
    // what it was asked to open.
    QTemporaryDir m_browser;
};

void TestWindowsProgram::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    QVERIFY2(qEnvironmentVariableIsSet("WINEPREFIX"), "needs a Wine prefix (scripts/wine-session)");
    QVERIFY(m_browser.isValid());
    QFile browser(m_browser.filePath(u"xdg-open"_s));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"$0.log\"\n");
    browser.close();
    QVERIFY(browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestWindowsProgram::init()
{
    // In Turkish, as the caller's Windows is: the message boxes then speak it,
    // if Qt's translation shipped beside the program.
    QProcessEnvironment turkish;
    turkish.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
    turkish.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
    if (qEnvironmentVariableIsSet("TOMBALA_WINE_LOCPATH"))
        turkish.insert(u"LOCPATH"_s, qEnvironmentVariable("TOMBALA_WINE_LOCPATH"));
    turkish.insert(u"PATH"_s, m_browser.path() + u':' + qEnvironmentVariable("PATH"));
    QFile::remove(m_browser.filePath(u"xdg-open.log"_s));
    const QString failed = m_program.start(
        {.path = u"wine"_s, .arguments = {QStringLiteral(TOMBALA_WINDOWS_EXE)}, .extra = turkish});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWindowsProgram::cleanup()
{
    QVERIFY(m_program.finish());
}

bool TestWindowsProgram::draw(int times)
{
    for (int drawn = 1; drawn <= times; ++drawn) {
        if (!m_program.drawWithEnter())
            return false;
    }
    return true;
}

bool TestWindowsProgram::showsThreeDraws(const QImage &shot) const
{
    return Board::count(shot, m_program.client(), Board::Cell::Yellow) == 1 &&
           Board::count(shot, m_program.client(), Board::Cell::Aqua) == 1 &&
           Board::count(shot, m_program.client(), Board::Cell::White) == 1 &&
           Board::count(shot, m_program.client(), Board::Cell::Teal) == 87;
}

void TestWindowsProgram::verifyThreeDrawsUncovered()
{
    if (!QTest::qWaitFor([this] { return showsThreeDraws(screen()); }, X11Session::patience))
        verifyThreeDraws(screen()); // says what differs
}

void TestWindowsProgram::verifyThreeDraws(const QImage &shot) const
{
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Aqua), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::White), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), 87);
}

bool TestWindowsProgram::answerQuestion(const QString &key)
{
    const quint64 question = X11Session::waitForWindow(Title::question);
    return question != 0 && X11Session::key(question, key) &&
           X11Session::waitForNoWindow(Title::question);
}

quint64 TestWindowsProgram::openFromMenu(int index, const QString &title)
{
    // Alt alone moves into the menu bar, onto its first item.
    if (!X11Session::key(m_program.window(), u"alt"_s))
        return 0;
    for (int i = 0; i < index; ++i) {
        if (!X11Session::key(m_program.window(), u"Right"_s))
            return 0;
    }
    if (!X11Session::key(m_program.window(), u"Return"_s))
        return 0;
    return X11Session::waitForWindow(title);
}

void TestWindowsProgram::showsTheDesignedWindow()
{
    // The title as Windows holds it, its spaces included.
    QCOMPARE(X11Session::xdotool({u"getwindowname"_s, QString::number(m_program.window())}),
             u" ZELVAN  TOMBALA\n"_s);
    const QRect window = X11Session::clientGeometry(m_program.window());
    // The menu bar lies above the client area, inside the window Wine maps.
    QVERIFY2(window.height() > Board::client.height() &&
                 window.height() < Board::client.height() + 60,
             qPrintable(u"window height %1"_s.arg(window.height())));
    // The teal client area starts exactly 619 pixels above the bottom: the
    // rows above it are the menu bar's.
    const QImage shot = screen();
    const QPoint margin = m_program.client() + QPoint(4, 2);
    QCOMPARE(shot.pixel(margin) & 0xFFFFFF, 0x008080u);
    QVERIFY((shot.pixel(margin - QPoint(0, 3)) & 0xFFFFFF) != 0x008080u);
}

void TestWindowsProgram::enterDrawsAndColoursTheBoard()
{
    // The first Enter presses the focused draw button; while a draw runs the
    // button is disabled and the window itself takes the next.
    QVERIFY(draw(3));
    const QImage shot = screen();
    verifyThreeDraws(shot);
    shot.copy(QRect(m_program.client(), Board::client))
        .save(QDir::current().filePath(u"windows-board.png"_s));
}

void TestWindowsProgram::dialogOpensAndClosesByKeys_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("closeKeys");

    // Escape closes neither: the speed dialog closes through Kaydet, second
    // in its tab order, the About dialog through its mnemonic.
    QTest::newRow("draw speed, Tab and Enter on Kaydet")
        << 1 << Title::speed << QStringList{u"Tab"_s, u"Return"_s};
    QTest::newRow("About, its mnemonic T") << 2 << Title::about << QStringList{u"t"_s};
}

void TestWindowsProgram::dialogOpensAndClosesByKeys()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, title);
    QFETCH(QStringList, closeKeys);

    QVERIFY(draw(3));
    const quint64 dialog = openFromMenu(menuIndex, title);
    QVERIFY(dialog != 0);

    QVERIFY(X11Session::key(dialog, u"Escape"_s));
    QVERIFY2(X11Session::findWindow(title) != 0, "Escape closed the dialog");
    for (const QString &key : closeKeys)
        QVERIFY(X11Session::key(dialog, key));
    QVERIFY(X11Session::waitForNoWindow(title));
    QCOMPARE(m_program.process().state(), QProcess::Running);
    verifyThreeDrawsUncovered();
}

// The shell's "open" verb on the address: Wine hands it to the desktop's
// browser, here the stand-in, and the dialog stays open.
void TestWindowsProgram::aboutLinkOpensTheAddress()
{
    const quint64 about = openFromMenu(2, Title::about);
    QVERIFY(about != 0);
    QVERIFY(X11Session::waitUntilSettled(about));
    QVERIFY(X11Session::click(X11Session::clientGeometry(about).topLeft() + AboutDialog::link));
    // Wine's browser gives a bare host its root path: the same address.
    const auto withRootPath = [](QUrl url) {
        if (url.path().isEmpty())
            url.setPath(u"/"_s);
        return url;
    };
    const auto opened = [&] {
        QFile log(m_browser.filePath(u"xdg-open.log"_s));
        if (!log.open(QIODevice::ReadOnly))
            return QUrl();
        return withRootPath(QUrl(QString::fromUtf8(log.readAll()).trimmed()));
    };
    QTRY_COMPARE_WITH_TIMEOUT(opened(), withRootPath(QUrl(QStringLiteral(TOMBALA_WEB_ADDRESS))),
                              X11Session::patience);
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::about) != 0);
    // No error box: it would carry the program's title.
    QVERIFY(X11Session::findWindow(Title::program) == 0);
}

void TestWindowsProgram::closeAnsweredNoKeepsTheGame()
{
    QVERIFY(draw(3));
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    // No is the default button.
    QVERIFY(answerQuestion(u"Return"_s));
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::main) != 0);
    verifyThreeDrawsUncovered();
}

// Wine's end of session sends WM_QUERYENDSESSION, which reaches the program
// as a commit-data request that allows interaction.
void TestWindowsProgram::endOfSessionAnsweredNoKeepsRunning()
{
    QVERIFY(draw(3));
    QProcess endSession;
    endSession.setProcessChannelMode(QProcess::ForwardedChannels);
    endSession.start(u"wineboot"_s, {u"--end-session"_s});
    QVERIFY(endSession.waitForStarted());
    QVERIFY(answerQuestion(u"Return"_s));

    // The refusal reaches whoever asked to end the session.
    QVERIFY(endSession.waitForFinished(X11Session::patience));
    QCOMPARE(endSession.exitCode(), 1);
    QCOMPARE(m_program.process().state(), QProcess::Running);
    QVERIFY(X11Session::findWindow(Title::main) != 0);
    verifyThreeDrawsUncovered();
}

void TestWindowsProgram::closeAnsweredYesEnds()
{
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    // "Evet", whose mnemonic is E: there only if the program found Qt's
    // Turkish translation beside itself.
    QVERIFY(answerQuestion(u"e"_s));
    QVERIFY2(m_program.process().waitForFinished(X11Session::patience),
             "the program did not end on Evet");
    QCOMPARE(m_program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.process().exitCode(), 0);
}

QTEST_MAIN(TestWindowsProgram)
#include "tst_windows_e2e.moc"

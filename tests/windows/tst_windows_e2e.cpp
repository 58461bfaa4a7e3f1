// The Windows program under Wine, on a virtual X server with a window manager,
// driven by real input and read off the screen. Every test function starts
// the program afresh.
#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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
    void startsCenteredInItsWindowsFrame();
    void enterDrawsAndColorsTheBoard();
    void dialogOpensAndClosesByKeys_data();
    void dialogOpensAndClosesByKeys();
    void aboutLinkOpensTheAddress();
    void closeAnsweredNoKeepsTheGame();
    void endOfSessionAnsweredNoKeepsRunning();
    void closeAnsweredYesEnds();
    void announcesEachDrawOnce_data();
    void announcesEachDrawOnce();
    void dialogTextHasItsDesignSize_data();
    void dialogTextHasItsDesignSize();
    void cleanup();

private:
    // Starts the program at exe with extra environment, in Turkish, and
    // waits for its board.
    void start(const QString &exe, const QProcessEnvironment &extra = {});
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
    // Sets Windows' flag that a screen reader runs; true if it took.
    static bool setScreenReader(bool running);
    // The path under Wine of a file of this machine.
    static QString windowsPath(const QString &path);
    // Copies a folder with everything in it; false if a file would not copy.
    static bool copyFolder(const QString &from, const QString &to);
    // The lines of a UTF-8 text file; none if there is no such file.
    static QStringList linesOf(const QString &path);
    // The bounding box of the dark pixels (text) in area of shot.
    static QRect inkIn(const QImage &shot, const QRect &area);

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

bool TestWindowsProgram::setScreenReader(bool running)
{
    return !X11Session::run(u"wine"_s,
                            {QStringLiteral(TOMBALA_SCREEN_READER), running ? u"on"_s : u"off"_s},
                            X11Session::patience, QProcess::ForwardedChannels)
                .isNull();
}

QString TestWindowsProgram::windowsPath(const QString &path)
{
    // Wine's drive Z: is the root of this machine's file system.
    return u"Z:"_s + QString(path).replace(u'/', u'\\');
}

bool TestWindowsProgram::copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return false;
    }
    return true;
}

QStringList TestWindowsProgram::linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QRect TestWindowsProgram::inkIn(const QImage &shot, const QRect &area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < 96)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(-area.topLeft());
}

void TestWindowsProgram::init()
{
    start(QStringLiteral(TOMBALA_WINDOWS_EXE));
}

void TestWindowsProgram::start(const QString &exe, const QProcessEnvironment &extra)
{
    // In Turkish, as the caller's Windows is: the message boxes then speak it,
    // if Qt's translation shipped beside the program.
    QProcessEnvironment turkish = extra;
    turkish.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
    turkish.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
    if (qEnvironmentVariableIsSet("TOMBALA_WINE_LOCPATH"))
        turkish.insert(u"LOCPATH"_s, qEnvironmentVariable("TOMBALA_WINE_LOCPATH"));
    turkish.insert(u"PATH"_s, m_browser.path() + u':' + qEnvironmentVariable("PATH"));
    QFile::remove(m_browser.filePath(u"xdg-open.log"_s));
    const QString failed =
        m_program.start({.path = u"wine"_s, .arguments = {exe}, .extra = turkish});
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

// The program centres the frame as Windows tells it to Qt: the client area
// and, above it, the caption, 23 pixels with Wine's metrics (SM_CYCAPTION 19
// and the sizing border 4); the sizing borders round the rest Qt takes to be
// invisible, as they are on Windows 10 and later. Under Wine the frame on the
// screen is the X window manager's, whose sizes Wine does not pass on to
// Windows, so no program can centre it exactly: it is centred across, its
// sides being alike, and lies lower by half of how much more of it is below
// the client area, and less above, than of the frame Windows tells.
void TestWindowsProgram::startsCenteredInItsWindowsFrame()
{
    constexpr int caption = 23;
    const QRect client = X11Session::clientGeometry(m_program.window());
    const QRect frame = X11Session::frameGeometry(m_program.window());
    const QRect root = X11Session::clientGeometry(X11Session::rootWindow());
    QVERIFY2(frame != client, "no frame");
    // Twice the distance from the centre of the screen.
    const auto offCenter = [&](const QRect &r) {
        return QPoint((r.left() - root.left()) - (root.right() - r.right()),
                      (r.top() - root.top()) - (root.bottom() - r.bottom()));
    };
    const QRect windows = client.adjusted(0, -caption, 0, 0);
    const QString where =
        u"client %1,%2 %3x%4, window manager's frame %5,%6 %7x%8 on %9x%10"_s.arg(client.left())
            .arg(client.top())
            .arg(client.width())
            .arg(client.height())
            .arg(frame.left())
            .arg(frame.top())
            .arg(frame.width())
            .arg(frame.height())
            .arg(root.width())
            .arg(root.height());
    QVERIFY2(qAbs(offCenter(windows).x()) <= 1 && qAbs(offCenter(windows).y()) <= 1,
             qPrintable(where));
    QVERIFY2(qAbs(offCenter(frame).x()) <= 1, qPrintable(where));
}

void TestWindowsProgram::enterDrawsAndColorsTheBoard()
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

void TestWindowsProgram::announcesEachDrawOnce_data()
{
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<bool>("besideTheExe");

    QTest::newRow("screen reader running") << true << false;
    QTest::newRow("no screen reader: nothing raised") << false << false;
    // The zip is unpacked anywhere: a library of that name in the program's
    // folder is not Windows' own and must not be loaded.
    QTest::newRow("screen reader running, a uiautomationcore.dll beside the exe") << true << true;
}

// The UI Automation notifications, through a uiautomationcore.dll in the
// prefix's system folder that writes them down: Wine's own has no
// UiaRaiseNotificationEvent. Three draws and a new game, then the program
// is closed, so that nothing it says can come after the log is read.
void TestWindowsProgram::announcesEachDrawOnce()
{
    QFETCH(bool, screenReader);
    QFETCH(bool, besideTheExe);

    m_program.stop();
    QVERIFY(X11Session::waitForNoWindow(Title::main));
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());

    // Wine's library comes back afterwards, and the flag goes off.
    const QString system32 =
        qEnvironmentVariable("WINEPREFIX") + u"/drive_c/windows/system32/uiautomationcore.dll"_s;
    const QString wines = scratch.filePath(u"wine-uiautomationcore.dll"_s);
    QVERIFY(QFile::copy(system32, wines));
    const auto restore = qScopeGuard([&] {
        QFile::remove(system32);
        QFile::copy(wines, system32);
        setScreenReader(false);
    });
    QVERIFY(QFile::remove(system32));
    QVERIFY(QFile::copy(QStringLiteral(TOMBALA_UIA_RECORDER), system32));
    QVERIFY(setScreenReader(screenReader));

    QString exe = QStringLiteral(TOMBALA_WINDOWS_EXE);
    if (besideTheExe) {
        const QString folder = scratch.filePath(u"Tombala"_s);
        QVERIFY(copyFolder(QFileInfo(exe).path(), folder));
        QVERIFY(
            QFile::copy(QStringLiteral(TOMBALA_UIA_RECORDER), folder + u"/uiautomationcore.dll"_s));
        exe = folder + u"/tombala.exe"_s;
    }
    const QString log = scratch.filePath(u"notifications.log"_s);
    const QString loads = scratch.filePath(u"loads.log"_s);
    QProcessEnvironment recording;
    recording.insert(u"TOMBALA_UIA_LOG"_s, windowsPath(log));
    recording.insert(u"TOMBALA_UIA_LOADS"_s, windowsPath(loads));
    // Wine would load its own library in place of one in the system folder.
    recording.insert(u"WINEDLLOVERRIDES"_s,
                     qEnvironmentVariable("WINEDLLOVERRIDES") + u";uiautomationcore=n"_s);
    start(exe, recording);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(draw(3));
    // The numbers as the board shows them: white the first, aqua the
    // second, yellow the third.
    const QImage shot = screen();
    const QList<Board::Cell> order{Board::Cell::White, Board::Cell::Aqua, Board::Cell::Yellow};
    QList<int> drawn(order.size());
    for (int n = 1; n <= 90; ++n) {
        const qsizetype i = order.indexOf(Board::cellAt(shot, m_program.client(), n));
        if (i >= 0)
            drawn[i] = n;
    }
    QVERIFY2(!drawn.contains(0), "the board does not show three draws");

    // A new game, from the menu bar: Evet on its question.
    const quint64 question = openFromMenu(0, Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"e"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Teal), 90, X11Session::patience);

    QVERIFY(X11Session::focus(m_program.window()));
    QVERIFY(X11Session::key(m_program.window(), u"alt+F4"_s));
    QVERIFY(answerQuestion(u"e"_s));
    QVERIFY2(m_program.process().waitForFinished(X11Session::patience),
             "the program did not end on Evet");

    QStringList expected;
    if (screenReader) {
        for (int i = 0; i < 3; ++i)
            expected << u"%1. Kalan %2"_s.arg(drawn[i]).arg(89 - i);
        expected << u"Yeni oyun, tahta boş. Kalan 90"_s;
    }
    // Loaded from Windows' own folder only, whichever library lies beside the exe.
    const auto fromSystem32 = [](const QString &path) {
        return path.endsWith(u"\\system32\\uiautomationcore.dll"_s, Qt::CaseInsensitive);
    };
    const QStringList loaded = linesOf(loads);
    for (const QString &path : loaded)
        QVERIFY2(fromSystem32(path), qPrintable(path));
    QVERIFY2(!screenReader || !loaded.isEmpty(), "the library was never loaded");
    QStringList said;
    const QStringList notifications = linesOf(log);
    for (const QString &line : notifications) {
        const QStringList field = line.split(u'\t');
        QCOMPARE(field.size(), 7);
        QVERIFY2(fromSystem32(field[0]), qPrintable(field[0]));
        // Raised for the main window, the provider released after each.
        QCOMPARE(field[1], u" ZELVAN  TOMBALA"_s);
        QCOMPARE(field[2], u"1"_s);
        // Windows' NotificationKind_ActionCompleted and
        // NotificationProcessing_ImportantAll: none dropped for a later one.
        QCOMPARE(field[3], u"2"_s);
        QCOMPARE(field[4], u"0"_s);
        QCOMPARE(field[5], u"tombala"_s);
        said << field[6];
    }
    QVERIFY2(said == expected, qPrintable(u"raised: [%1]; expected: [%2]"_s.arg(
                                   said.join(u" | "_s), expected.join(u" | "_s))));
}

void TestWindowsProgram::dialogTextHasItsDesignSize_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QRect>("area"); // in the dialog's client area
    QTest::addColumn<QSize>("ink");

    // The bitmap MS Sans Serif at 96 dpi: 8 pt, characters 11 pixels high,
    // 13 to a line. Its 10 pt face, the one asked for by the height of its
    // cell, draws them 41 x 13, 276 x 61 and 199 x 10.
    QTest::newRow("Kaydet on the draw-speed dialog's button")
        << 1 << Title::speed << QRect(71 + 3, 56 + 3, 113 - 6, 25 - 6) << QSize(32, 11);
    QTest::newRow("About: the maker's lines, 13 pixels apart")
        << 2 << Title::about << QRect(2 + 29, 2 + 155, 334, 65) << QSize(228, 51);
    QTest::newRow("About: the version panel, bold")
        << 2 << Title::about << QRect(2 + 78 + 3, 2 + 240 + 3, 230, 25) << QSize(169, 9);
}

void TestWindowsProgram::dialogTextHasItsDesignSize()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, title);
    QFETCH(QRect, area);
    QFETCH(QSize, ink);

    const quint64 dialog = openFromMenu(menuIndex, title);
    QVERIFY(dialog != 0);
    QVERIFY(X11Session::waitUntilSettled(dialog));
    const QRect client = X11Session::clientGeometry(dialog);
    QImage shot;
    QRect found;
    // Once the dialog has painted its text.
    (void)QTest::qWaitFor(
        [&] {
            shot = screen();
            found = inkIn(shot, area.translated(client.topLeft()));
            return found.size() == ink;
        },
        10000);
    shot.copy(client).save(QDir::current().filePath(
        u"windows-text-%1.png"_s.arg(menuIndex == 1 ? u"speed"_s : u"about"_s)));
    QCOMPARE(found.size(), ink);
}

QTEST_MAIN(TestWindowsProgram)
#include "tst_windows_e2e.moc"

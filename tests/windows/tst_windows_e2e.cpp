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
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
// Windows' window styles that the tests read (winuser.h).
constexpr quint32 WS_THICKFRAME_STYLE = 0x00040000;
constexpr quint32 WS_EX_APPWINDOW_STYLE = 0x00040000;
} // namespace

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
    void windowKeepsTheFocusAfterRefusalAndNewGame();
    void maximisesInWinesOwnRules_data();
    void maximisesInWinesOwnRules();
    void dialogsBelongToTheBoardInWinesOwnRules_data();
    void dialogsBelongToTheBoardInWinesOwnRules();
    void altF4ClosesTheDialogInWinesOwnRules_data();
    void altF4ClosesTheDialogInWinesOwnRules();
    void altEntersTheMenuAfterACloseInWinesOwnRules_data();
    void altEntersTheMenuAfterACloseInWinesOwnRules();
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
    // Presses keys one after another on window, in one go.
    static bool pressKeys(quint64 window, const QStringList &keys);
    // Opens the dialog of menu item index with the keyboard, from the main
    // window (0: the program's); returns the dialog's window.
    quint64 openFromMenu(int index, const QString &title, quint64 main = 0);
    // Sets the screen's resolution that Windows tells programs, and ends Wine,
    // which reads it as it starts again; true if that took.
    static bool setDpi(int dpi);
    // Starts the program as start() does where Qt scales its layouts by
    // dpi / 96, a scale ProgramUnderTest does not take; returns its main
    // window once the board shows and it has the focus, or 0.
    quint64 startAtDpi(int dpi);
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
    // Windows' own record of the program's top-level windows, from the
    // probe run on desktop (empty: the default one), keyed by title.
    struct NativeWindow {
        QString owner;
        quint32 style = 0;
        quint32 exStyle = 0;
        QRect frame; // on its desktop
        QSize client;
        bool maximized = false;
        bool visible = false;
        int zOrder = 0; // 0 on top
        // The client area on its desktop: Windows' frame is alike on the
        // sides and at the bottom.
        QRect clientArea() const
        {
            const int border = (frame.width() - client.width()) / 2;
            return QRect(
                QPoint(frame.left() + border, frame.bottom() + 1 - border - client.height()),
                client);
        }
    };
    static QHash<QString, NativeWindow> nativeWindows(const QString &desktop = {});
    static NativeWindow onWinesDesktop(const QString &title)
    {
        return nativeWindows(wineDesktop).value(title);
    }
    // Starts the program on Wine's own desktop, where Windows' rules for
    // windows hold, instead of under the window manager, and waits for its
    // board, whose place on the screen it keeps in m_boardOnScreen; returns
    // the X window of that desktop, or 0.
    quint64 startOnWinesDesktop();
    // Whether this X server runs no window manager, which would take Alt+F4
    // for itself (openbox closes Wine's desktop window with it).
    static bool withoutWindowManager()
    {
        return qEnvironmentVariable("XVFB_WINDOW_MANAGER") == u"none"_s;
    }
    // Opens the dialog of menu item index there with the keyboard; false if
    // it did not show.
    bool openOnWinesDesktop(quint64 desktop, int menuIndex, const QString &title);
    // Presses keys on Wine's desktop, focused.
    bool pressOnWinesDesktop(quint64 desktop, const QString &keys);
    // Where the board begins on Wine's desktop: below the menu bar, whose
    // height the window had as it started.
    QPoint boardOrigin(const NativeWindow &main) const
    {
        return main.clientArea().topLeft() + QPoint(0, m_menuBar);
    }
    static inline const QString wineDesktop = u"tombala"_s;
    static inline const QString nativeMain = u" ZELVAN  TOMBALA"_s;

    ProgramUnderTest m_program;
    // The program on Wine's own desktop, for the functions that need it.
    QProcess m_desktop;
    int m_menuBar = 0;
    QPoint m_boardOnScreen;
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

QHash<QString, TestWindowsProgram::NativeWindow>
TestWindowsProgram::nativeWindows(const QString &desktop)
{
    QStringList arguments{QStringLiteral(TOMBALA_WINDOW_PROBE), u"tombala.exe"_s};
    if (!desktop.isEmpty())
        arguments << desktop;
    const QString out = X11Session::run(u"wine"_s, arguments);
    QHash<QString, NativeWindow> windows;
    int z = 0;
    for (QString line : out.split(u'\n', Qt::SkipEmptyParts)) {
        line.remove(u'\r');
        const QStringList field = line.split(u'\t');
        if (field.size() < 11 || field[0].isEmpty())
            continue;
        NativeWindow window;
        window.owner = field[1];
        window.style = field[2].toUInt(nullptr, 16);
        window.exStyle = field[3].toUInt(nullptr, 16);
        const QStringList frame = field[4].split(u' ');
        window.frame =
            QRect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
        const QStringList client = field[5].split(u' ');
        window.client = QSize(client[0].toInt(), client[1].toInt());
        window.maximized = field[6] == u"1";
        window.visible = field[8] == u"1";
        window.zOrder = z++;
        windows.insert(field[0], window);
    }
    return windows;
}

void TestWindowsProgram::init()
{
    const QLatin1StringView function(QTest::currentTestFunction());
    // These start the program themselves.
    if (function.endsWith("InWinesOwnRules"_L1) || function == "dialogTextHasItsDesignSize"_L1)
        return;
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
    if (m_desktop.state() != QProcess::NotRunning) {
        if (QTest::currentTestFailed())
            X11Session::explainFailure();
        (void)X11Session::run(u"wine"_s, {u"taskkill"_s, u"/f"_s, u"/im"_s, u"tombala.exe"_s});
        X11Session::stop(m_desktop);
        QVERIFY(X11Session::waitForNoWindow(u"Wine desktop"_s));
    }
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

bool TestWindowsProgram::pressKeys(quint64 window, const QStringList &keys)
{
    return X11Session::focus(window) &&
           !X11Session::xdotool(QStringList{u"key"_s, u"--clearmodifiers"_s} + keys).isNull();
}

quint64 TestWindowsProgram::openFromMenu(int index, const QString &title, quint64 main)
{
    if (main == 0)
        main = m_program.window();
    // Alt alone moves into the menu bar, onto its first item.
    if (!X11Session::key(main, u"alt"_s))
        return 0;
    for (int i = 0; i < index; ++i) {
        if (!X11Session::key(main, u"Right"_s))
            return 0;
    }
    if (!X11Session::key(main, u"Return"_s))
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

quint64 TestWindowsProgram::startOnWinesDesktop()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
    environment.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
    if (qEnvironmentVariableIsSet("TOMBALA_WINE_LOCPATH"))
        environment.insert(u"LOCPATH"_s, qEnvironmentVariable("TOMBALA_WINE_LOCPATH"));
    m_desktop.setProcessEnvironment(environment);
    m_desktop.setProcessChannelMode(QProcess::ForwardedChannels);
    m_desktop.start(u"wine"_s, {u"explorer"_s, u"/desktop=%1,1280x1024"_s.arg(wineDesktop),
                                QStringLiteral(TOMBALA_WINDOWS_EXE)});
    if (!m_desktop.waitForStarted())
        return 0;
    const quint64 desktop = X11Session::waitForWindow(wineDesktop + u" - Wine desktop"_s);
    const QPoint offset = X11Session::clientGeometry(desktop).topLeft();
    // Painted, and so ready for input.
    const bool ready = QTest::qWaitFor(
        [&] {
            const NativeWindow main = onWinesDesktop(nativeMain);
            m_menuBar = main.client.height() - Board::client.height();
            m_boardOnScreen = offset + boardOrigin(main);
            return main.client.width() == Board::client.width() &&
                   Board::count(screen(), m_boardOnScreen, Board::Cell::Teal) == 90;
        },
        X11Session::patience);
    // With no window manager nothing activates windows: the X focus is set.
    const bool focused =
        withoutWindowManager()
            ? !X11Session::xdotool({u"windowfocus"_s, QString::number(desktop)}).isNull()
            : X11Session::focus(desktop);
    return desktop != 0 && ready && focused ? desktop : 0;
}

bool TestWindowsProgram::setDpi(int dpi)
{
    return !X11Session::run(u"wine"_s, {u"reg"_s, u"add"_s, uR"(HKCU\Control Panel\Desktop)"_s,
                                        u"/v"_s, u"LogPixels"_s, u"/t"_s, u"REG_DWORD"_s, u"/d"_s,
                                        QString::number(dpi), u"/f"_s})
                .isNull() &&
           !X11Session::run(u"wineserver"_s, {u"-k"_s}).isNull() &&
           !X11Session::run(u"wineserver"_s, {u"-w"_s}).isNull();
}

quint64 TestWindowsProgram::startAtDpi(int dpi)
{
    QProcessEnvironment turkish;
    turkish.insert(u"LC_ALL"_s, u"tr_TR.UTF-8"_s);
    turkish.insert(u"LANG"_s, u"tr_TR.UTF-8"_s);
    if (qEnvironmentVariableIsSet("TOMBALA_WINE_LOCPATH"))
        turkish.insert(u"LOCPATH"_s, qEnvironmentVariable("TOMBALA_WINE_LOCPATH"));
    const quint64 main = X11Session::startAndFind(m_program.process(), u"wine"_s, Title::main,
                                                  turkish, {QStringLiteral(TOMBALA_WINDOWS_EXE)});
    if (main == 0 || !X11Session::waitUntilSettled(main))
        return 0;
    // Painted: the board's teal margin at the bottom left.
    const int margin = 3 * dpi / 96;
    const bool painted = QTest::qWaitFor(
        [&] {
            const QRect client = X11Session::clientGeometry(main);
            const QPoint corner = client.bottomLeft() + QPoint(margin, -margin);
            return client.width() == qRound(Board::client.width() * dpi / 96.0) &&
                   (screen().pixel(corner) & 0xFFFFFF) == 0x008080u;
        },
        X11Session::patience);
    return painted && X11Session::focus(main) ? main : 0;
}

void TestWindowsProgram::dialogTextHasItsDesignSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");
    // In the dialog's client area, at 96 dpi; each with its text's ink.
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QList<QSize>>("inks");

    const QRect kaydet(71 + 3, 56 + 3, 113 - 6, 25 - 6);
    const QRect makersLines(2 + 29, 2 + 155, 334, 65);
    const QRect versionPanel(2 + 78 + 3, 2 + 240 + 3, 230, 25);
    // The bitmap MS Sans Serif at 96 dpi: 8 pt, characters 11 pixels high,
    // 13 to a line. Its 10 pt face, the one asked for by the height of its
    // cell, draws them 41 x 13, 276 x 61 and 199 x 10.
    QTest::newRow("Kaydet on the draw-speed dialog's button")
        << 96 << 1 << Title::speed << QList{kaydet} << QList{QSize(32, 11)};
    QTest::newRow("About: the maker's lines, 13 pixels apart")
        << 96 << 2 << Title::about << QList{makersLines} << QList{QSize(228, 51)};
    QTest::newRow("About: the version panel, bold")
        << 96 << 2 << Title::about << QList{versionPanel} << QList{QSize(169, 9)};
    // Where Qt scales the layouts by 1.25 or 1.5, the 8 pt face of that
    // resolution, drawn pixel for pixel: characters 13 pixels high at 120 dpi
    // (it draws as the 10 pt face does at 96), 16 at 144. Drawn at 96 dpi's
    // size and scaled, the text was 51 x 16, 345 x 76 and 249 x 12 at
    // 120 dpi, 62 x 20, 414 x 91 and 298 x 15 at 144, and blurred. About's
    // two in one row: each row starts Wine afresh.
    QTest::newRow("Kaydet at 120 dpi")
        << 120 << 1 << Title::speed << QList{kaydet} << QList{QSize(41, 13)};
    QTest::newRow("About: the maker's lines and the version panel at 120 dpi")
        << 120 << 2 << Title::about << QList{makersLines, versionPanel}
        << QList{QSize(276, 61), QSize(199, 10)};
    QTest::newRow("Kaydet at 144 dpi")
        << 144 << 1 << Title::speed << QList{kaydet} << QList{QSize(47, 16)};
    QTest::newRow("About: the maker's lines and the version panel at 144 dpi")
        << 144 << 2 << Title::about << QList{makersLines, versionPanel}
        << QList{QSize(335, 74), QSize(238, 12)};
}

void TestWindowsProgram::dialogTextHasItsDesignSize()
{
    QFETCH(int, dpi);
    QFETCH(int, menuIndex);
    QFETCH(QString, title);
    QFETCH(QList<QRect>, areas);
    QFETCH(QList<QSize>, inks);

    quint64 main = 0;
    // The next function's Wine has 96 dpi again, whatever happens here.
    const auto restore = qScopeGuard([dpi] {
        if (dpi != 96)
            (void)setDpi(96);
    });
    if (dpi == 96) {
        start(QStringLiteral(TOMBALA_WINDOWS_EXE));
        if (QTest::currentTestFailed())
            return;
        main = m_program.window();
    } else {
        QVERIFY(setDpi(dpi));
        main = startAtDpi(dpi);
        QVERIFY(main != 0);
    }
    const quint64 dialog = openFromMenu(menuIndex, title, main);
    QVERIFY(dialog != 0);
    QVERIFY(X11Session::waitUntilSettled(dialog));
    const QRect client = X11Session::clientGeometry(dialog);
    const qreal scale = dpi / 96.0;
    const auto inkSizes = [&](const QImage &shot) {
        QList<QSize> found;
        for (const QRect &area : areas) {
            const QRect scaled(qRound(area.x() * scale), qRound(area.y() * scale),
                               qRound(area.width() * scale), qRound(area.height() * scale));
            found << inkIn(shot, scaled.translated(client.topLeft())).size();
        }
        return found;
    };
    QImage shot;
    QList<QSize> found;
    // Once the dialog has painted its text.
    (void)QTest::qWaitFor(
        [&] {
            shot = screen();
            return (found = inkSizes(shot)) == inks;
        },
        10000);
    shot.copy(client).save(QDir::current().filePath(
        u"windows-text-%1-%2dpi.png"_s.arg(menuIndex == 1 ? u"speed"_s : u"about"_s).arg(dpi)));
    QCOMPARE(found, inks);
}

// After the refusal the draw button stays disabled, the window itself holds
// the focus, and the new game's question closes before the button is
// enabled again: the focus stays with the window, so Space draws nothing
// and Enter draws, as on the Linux build.
void TestWindowsProgram::windowKeepsTheFocusAfterRefusalAndNewGame()
{
    // No wait before a draw: the draw speed emptied, 0.
    const quint64 speed = openFromMenu(1, Title::speed);
    QVERIFY(speed != 0);
    QVERIFY(pressKeys(speed, {u"ctrl+a"_s, u"BackSpace"_s, u"Tab"_s, u"Return"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
    QStringList enters;
    for (int i = 0; i < 90; ++i)
        enters << u"Return"_s;
    QVERIFY(pressKeys(m_program.window(), enters));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Teal), 0, X11Session::patience);
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    const quint64 refusal = X11Session::waitForWindow(Title::program);
    QVERIFY(refusal != 0);
    QVERIFY(X11Session::key(refusal, u"Return"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::program));

    const quint64 question = openFromMenu(0, Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"e"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Teal), 90, X11Session::patience);

    // Space first: had it drawn, Enter would show a second number. Both
    // keys have been handled once the dialog opened after them has closed.
    QVERIFY(pressKeys(m_program.window(), {u"space"_s, u"Return"_s}));
    const quint64 after = openFromMenu(1, Title::speed);
    QVERIFY(after != 0);
    QVERIFY(pressKeys(after, {u"Tab"_s, u"Return"_s}));
    QVERIFY(X11Session::waitForNoWindow(Title::speed));
    QTRY_COMPARE_WITH_TIMEOUT(m_program.count(Board::Cell::Teal) +
                                  m_program.count(Board::Cell::Yellow) +
                                  m_program.count(Board::Cell::Aqua),
                              90, X11Session::patience);
    QCOMPARE(m_program.count(Board::Cell::Yellow), 1);
    QCOMPARE(m_program.count(Board::Cell::Aqua), 0);
}

void TestWindowsProgram::maximisesInWinesOwnRules_data()
{
    QTest::addColumn<int>("menuIndex"); // of the dialog; -1: the main window itself
    QTest::addColumn<QString>("title");

    QTest::newRow("main window") << -1 << nativeMain;
    QTest::newRow("draw-speed dialog") << 1 << Title::speed;
}

// On Wine's own desktop Windows' rules hold: maximised, the window fills the
// desktop and only its background grows, every control where it was;
// restored, it has its design size; its border cannot be dragged.
void TestWindowsProgram::maximisesInWinesOwnRules()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, title);

    const quint64 desktop = startOnWinesDesktop();
    QVERIFY(desktop != 0);
    const QPoint offset = X11Session::clientGeometry(desktop).topLeft();
    if (menuIndex >= 0)
        QVERIFY(openOnWinesDesktop(desktop, menuIndex, title));
    const NativeWindow normal = onWinesDesktop(title);
    // The background, in the client area's far corner.
    const auto corner = [&](const NativeWindow &window) {
        return offset + window.clientArea().bottomRight() - QPoint(2, 2);
    };
    const QRgb background = screen().pixel(corner(normal)) & 0xFFFFFF;
    const auto caption = [&](const NativeWindow &window) {
        return offset +
               QPoint(window.frame.center().x(),
                      window.frame.top() + (window.frame.width() - window.client.width()) / 2 + 8);
    };

    // A double click on the caption, as on the maximise box.
    QVERIFY(X11Session::doubleClick(caption(normal)));
    NativeWindow maximized;
    QVERIFY2(QTest::qWaitFor([&] { return (maximized = onWinesDesktop(title)).maximized; },
                             X11Session::patience),
             "not maximised");
    QVERIFY2(maximized.frame.contains(QRect(0, 0, 1280, 1024)),
             qPrintable(u"maximised frame %1,%2 %3x%4"_s.arg(maximized.frame.x())
                            .arg(maximized.frame.y())
                            .arg(maximized.frame.width())
                            .arg(maximized.frame.height())));
    QCOMPARE(maximized.client.width(), 1280);
    const auto grown = [&](const QImage &shot) {
        return (shot.pixel(corner(maximized)) & 0xFFFFFF) == background &&
               (menuIndex >= 0 ||
                Board::count(shot, offset + boardOrigin(maximized), Board::Cell::Teal) == 90);
    };
    QImage shot;
    const bool painted =
        QTest::qWaitFor([&] { return grown(shot = screen()); }, X11Session::patience);
    shot.save(QDir::current().filePath(
        u"windows-maximised-%1.png"_s.arg(menuIndex >= 0 ? u"speed"_s : u"main"_s)));
    QVERIFY2(painted, "the grown window does not show its background and board");

    QVERIFY(X11Session::doubleClick(caption(maximized)));
    NativeWindow restored;
    QVERIFY2(QTest::qWaitFor([&] { return !(restored = onWinesDesktop(title)).maximized; },
                             X11Session::patience),
             "not restored");
    QCOMPARE(restored.frame.size(), normal.frame.size());
    QCOMPARE(restored.client, normal.client);

    // The left border, dragged outwards: none to size the window by.
    QVERIFY2(!(restored.style & WS_THICKFRAME_STYLE), "a sizing border");
    const QPoint edge = offset + QPoint(restored.frame.left() + 1, restored.frame.center().y());
    QVERIFY(X11Session::drag(edge, edge - QPoint(60, 0)));
    QCOMPARE(onWinesDesktop(title).frame.size(), normal.frame.size());
}

void TestWindowsProgram::dialogsBelongToTheBoardInWinesOwnRules_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");

    QTest::newRow("draw-speed dialog") << 1 << Title::speed;
    QTest::newRow("About") << 2 << u"Bilgi"_s;
    QTest::newRow("new-game question") << 0 << Title::question;
}

// Owned by the main window: no taskbar button of its own (neither unowned
// nor an application window), above the board, and still there after a
// click on the board, which the open dialog keeps from taking input.
void TestWindowsProgram::dialogsBelongToTheBoardInWinesOwnRules()
{
    QFETCH(int, menuIndex);
    QFETCH(QString, title);

    const quint64 desktop = startOnWinesDesktop();
    QVERIFY(desktop != 0);
    QVERIFY(openOnWinesDesktop(desktop, menuIndex, title));
    QHash<QString, NativeWindow> windows = nativeWindows(wineDesktop);
    QCOMPARE(windows.value(title).owner, nativeMain);
    QVERIFY2(!(windows.value(title).exStyle & WS_EX_APPWINDOW_STYLE), "an application window");
    QVERIFY(windows.value(title).zOrder < windows.value(nativeMain).zOrder);

    // The last cell, which no dialog covers.
    QVERIFY(X11Session::click(m_boardOnScreen + Board::cellRect(90).center()));
    windows = nativeWindows(wineDesktop);
    screen().save(QDir::current().filePath(u"windows-owned-%1.png"_s.arg(menuIndex)));
    QVERIFY2(windows.value(title).visible, "the dialog went");
    QVERIFY2(windows.value(title).zOrder < windows.value(nativeMain).zOrder,
             "the board came over it");
}

bool TestWindowsProgram::openOnWinesDesktop(quint64 desktop, int menuIndex, const QString &title)
{
    QStringList keys{u"alt"_s};
    for (int i = 0; i < menuIndex; ++i)
        keys << u"Right"_s;
    keys << u"Return"_s;
    for (const QString &key : keys) {
        if (!pressOnWinesDesktop(desktop, key))
            return false;
    }
    return QTest::qWaitFor([&] { return onWinesDesktop(title).visible; }, X11Session::patience);
}

bool TestWindowsProgram::pressOnWinesDesktop(quint64 desktop, const QString &keys)
{
    if (!withoutWindowManager())
        return X11Session::key(desktop, keys);
    return !X11Session::xdotool({u"key"_s, u"--clearmodifiers"_s, keys}).isNull();
}

void TestWindowsProgram::altF4ClosesTheDialogInWinesOwnRules_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");

    QTest::newRow("draw-speed dialog") << 1 << Title::speed;
    QTest::newRow("About") << 2 << u"Bilgi"_s;
}

// Alt+F4 reaches Windows' own rules only where no window manager binds it:
// Windows closes the focused window, the board asks nothing and stays, and
// Enter then draws on it (a question left up would take that Enter).
void TestWindowsProgram::altF4ClosesTheDialogInWinesOwnRules()
{
    if (!withoutWindowManager())
        QSKIP("the window manager takes Alt+F4 (windows_keys_on_wines_desktop runs this)");
    QFETCH(int, menuIndex);
    QFETCH(QString, title);

    const quint64 desktop = startOnWinesDesktop();
    QVERIFY(desktop != 0);
    QVERIFY(openOnWinesDesktop(desktop, menuIndex, title));
    QVERIFY(pressOnWinesDesktop(desktop, u"alt+F4"_s));
    QVERIFY2(QTest::qWaitFor([&] { return !onWinesDesktop(title).visible; }, X11Session::patience),
             qPrintable(title + u" still shown; the question shown: %1"_s.arg(
                                    onWinesDesktop(Title::question).visible)));
    QVERIFY(pressOnWinesDesktop(desktop, u"Return"_s));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return Board::count(screen(), m_boardOnScreen, Board::Cell::Teal) == 89; },
                 X11Session::patience),
             "Enter drew nothing on the board");
    QVERIFY(!onWinesDesktop(Title::question).visible);
    QVERIFY(onWinesDesktop(nativeMain).visible);
}

void TestWindowsProgram::altEntersTheMenuAfterACloseInWinesOwnRules_data()
{
    QTest::addColumn<int>("menuIndex");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("closeKey");
    QTest::addColumn<bool>("altHeld");

    QTest::newRow("draw-speed dialog, Alt+F4") << 1 << Title::speed << u"F4"_s << true;
    QTest::newRow("About, Alt+F4") << 2 << u"Bilgi"_s << u"F4"_s << true;
    QTest::newRow("About, Alt+T") << 2 << u"Bilgi"_s << u"t"_s << true;
    QTest::newRow("About, T") << 2 << u"Bilgi"_s << u"t"_s << false;
    QTest::newRow("new-game question, Alt+F4") << 0 << Title::question << u"F4"_s << true;
}

// A dialog closed with Alt held: Alt is let go once it has gone, while the X
// focus is on another program's window, as under a window manager between
// the dialog's unmapping and its handing the focus back to the board. The
// program never sees that release; Alt, Right, Enter must still open the
// draw-speed dialog, not draw a number.
void TestWindowsProgram::altEntersTheMenuAfterACloseInWinesOwnRules()
{
    if (!withoutWindowManager())
        QSKIP("the window manager takes Alt+F4 (windows_keys_on_wines_desktop runs this)");
    QFETCH(int, menuIndex);
    QFETCH(QString, title);
    QFETCH(QString, closeKey);
    QFETCH(bool, altHeld);

    // Below Wine's desktop, which maps later over the whole screen.
    QWidget elsewhere;
    elsewhere.setGeometry(0, 0, 40, 40);
    elsewhere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
    const quint64 desktop = startOnWinesDesktop();
    QVERIFY(desktop != 0);
    QVERIFY(openOnWinesDesktop(desktop, menuIndex, title));
    QStringList press{u"key"_s, closeKey};
    if (altHeld)
        press = QStringList{u"keydown"_s, u"Alt_L"_s} + press;
    QVERIFY(!X11Session::xdotool(press).isNull());
    const bool closed =
        QTest::qWaitFor([&] { return !onWinesDesktop(title).visible; }, X11Session::patience);
    QStringList release{u"windowfocus"_s, QString::number(elsewhere.winId())};
    if (altHeld)
        release << u"keyup"_s << u"Alt_L"_s;
    release << u"windowfocus"_s << QString::number(desktop);
    QVERIFY(!X11Session::xdotool(release).isNull());
    QVERIFY2(closed, "the dialog stayed");

    QVERIFY2(openOnWinesDesktop(desktop, 1, Title::speed),
             qPrintable(u"Alt did not enter the menu bar; numbers drawn: %1"_s.arg(
                 90 - Board::count(screen(), m_boardOnScreen, Board::Cell::Teal))));
}

QTEST_MAIN(TestWindowsProgram)
#include "tst_windows_e2e.moc"

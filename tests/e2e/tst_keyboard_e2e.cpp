#include "Layout.h"
#include "ProgramUnderTest.h"
#include "X11Session.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The caller without a mouse: every command of the menu bar by keys, and the
// focus back where Enter and Space draw once the command is done. Every test
// function starts the program afresh.
class TestKeyboardEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void drawsAfterAMenuCommandByKeys_data();
    void drawsAfterAMenuCommandByKeys();
    void menuLeftWithoutACommand_data();
    void menuLeftWithoutACommand();
    void f10ShowsTheSelectedItem();
    void onlyACarriageReturnDraws_data();
    void onlyACarriageReturnDraws();
    void buttonTakesTheFocusAgainAfterARefusal_data();
    void buttonTakesTheFocusAgainAfterARefusal();

private:
    QImage screen() const { return X11Session::grabScreen(); }
    int count(Board::Cell color) const { return m_program.count(color); }
    // Presses keys one after the other, the main window focused first.
    bool keys(const QStringList &sequence) const;
    // Opens About with the keys and closes it with Enter on its button.
    bool aboutByKeys();
    // Sets the draw speed through its dialog, with keys only.
    bool speedByKeys(const QString &steps);

    ProgramUnderTest m_program;
};

void TestKeyboardEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
}

void TestKeyboardEndToEnd::init()
{
    const QString failed = m_program.start({.path = QStringLiteral(TOMBALA_BINARY)});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestKeyboardEndToEnd::cleanup()
{
    QVERIFY(m_program.finish());
}

bool TestKeyboardEndToEnd::keys(const QStringList &sequence) const
{
    if (!X11Session::focus(m_program.window()))
        return false;
    return !X11Session::xdotool(
                QStringList{u"key"_s, u"--clearmodifiers"_s, u"--delay"_s, u"50"_s} + sequence)
                .isNull();
}

bool TestKeyboardEndToEnd::aboutByKeys()
{
    if (!keys({u"alt"_s, u"Right"_s, u"Right"_s, u"Return"_s}))
        return false;
    const quint64 about = X11Session::waitForWindow(Title::about);
    return about != 0 && X11Session::key(about, u"Return"_s) &&
           X11Session::waitForNoWindow(Title::about);
}

bool TestKeyboardEndToEnd::speedByKeys(const QString &steps)
{
    if (!keys({u"alt"_s, u"Right"_s, u"Return"_s}))
        return false;
    const quint64 dialog = X11Session::waitForWindow(Title::speed);
    // The field has the focus with its text selected; Tab goes on to Kaydet.
    return dialog != 0 && X11Session::type(dialog, steps) && X11Session::key(dialog, u"Tab"_s) &&
           X11Session::key(dialog, u"space"_s) && X11Session::waitForNoWindow(Title::speed);
}

// After the first draw the window itself has the focus, at start the button
// has it: the command chosen by keys must leave it there, or give it to the
// button as its dialog or question closes, never keep it in the menu bar,
// where Enter does nothing. Each dialog and question is closed in each way
// its keys allow.
void TestKeyboardEndToEnd::drawsAfterAMenuCommandByKeys_data()
{
    QTest::addColumn<bool>("drawFirst");
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<QString>("drawKey");
    QTest::addColumn<bool>("newGame");

    const QStringList speed{u"alt"_s, u"Right"_s, u"Return"_s};
    const QStringList about{u"alt"_s, u"Right"_s, u"Right"_s, u"Return"_s};
    const QStringList newGame{u"alt"_s, u"Return"_s};
    const QStringList kaydet{u"Tab"_s, u"space"_s};
    const QStringList closeBox{u"alt+F4"_s};
    QTest::newRow("speed dialog, Kaydet, Enter")
        << true << speed << Title::speed << kaydet << u"Return"_s << false;
    QTest::newRow("speed dialog, Kaydet, Space")
        << true << speed << Title::speed << kaydet << u"space"_s << false;
    QTest::newRow("speed dialog, Tab and Enter on Kaydet, Space")
        << true << speed << Title::speed << QStringList{u"Tab"_s, u"Return"_s} << u"space"_s
        << false;
    QTest::newRow("speed dialog, Alt+F4, Space")
        << true << speed << Title::speed << closeBox << u"space"_s << false;
    QTest::newRow("About, Tamam, Enter")
        << true << about << Title::about << QStringList{u"Return"_s} << u"Return"_s << false;
    QTest::newRow("About, Tamam, Space")
        << true << about << Title::about << QStringList{u"Return"_s} << u"space"_s << false;
    QTest::newRow("About, T, Space")
        << true << about << Title::about << QStringList{u"t"_s} << u"space"_s << false;
    QTest::newRow("About, Alt+T, Enter")
        << true << about << Title::about << QStringList{u"alt+t"_s} << u"Return"_s << false;
    QTest::newRow("About, Alt+F4, Space")
        << true << about << Title::about << closeBox << u"space"_s << false;
    QTest::newRow("new game, Yes, Enter")
        << true << newGame << Title::question << QStringList{u"y"_s} << u"Return"_s << true;
    QTest::newRow("new game, Left and Enter on Yes, Enter")
        << true << newGame << Title::question << QStringList{u"Left"_s, u"Return"_s} << u"Return"_s
        << true;
    QTest::newRow("new game, Tab and Space on Yes, Space")
        << true << newGame << Title::question << QStringList{u"Tab"_s, u"space"_s} << u"space"_s
        << true;
    QTest::newRow("new game, No, Enter")
        << true << newGame << Title::question << QStringList{u"n"_s} << u"Return"_s << false;
    QTest::newRow("new game, Enter on No, the default, Space")
        << true << newGame << Title::question << QStringList{u"Return"_s} << u"space"_s << false;
    QTest::newRow("new game, Escape, Space")
        << true << newGame << Title::question << QStringList{u"Escape"_s} << u"space"_s << false;
    QTest::newRow("new game, Alt+F4, Enter")
        << true << newGame << Title::question << closeBox << u"Return"_s << false;
    QTest::newRow("F10, new game, Yes, Enter")
        << true << QStringList{u"F10"_s, u"Return"_s} << Title::question << QStringList{u"y"_s}
        << u"Return"_s << true;
    QTest::newRow("F10, About, Tamam, Enter")
        << true << QStringList{u"F10"_s, u"Right"_s, u"Right"_s, u"Return"_s} << Title::about
        << QStringList{u"Return"_s} << u"Return"_s << false;
    QTest::newRow("at start, speed dialog, Kaydet, Space")
        << false << speed << Title::speed << kaydet << u"space"_s << false;
    QTest::newRow("at start, About, Tamam, Enter")
        << false << about << Title::about << QStringList{u"Return"_s} << u"Return"_s << false;
    QTest::newRow("at start, new game, Yes, Space")
        << false << newGame << Title::question << QStringList{u"y"_s} << u"space"_s << true;
}

void TestKeyboardEndToEnd::drawsAfterAMenuCommandByKeys()
{
    QFETCH(bool, drawFirst);
    QFETCH(QStringList, menu);
    QFETCH(QString, window);
    QFETCH(QStringList, answer);
    QFETCH(QString, drawKey);
    QFETCH(bool, newGame);

    if (drawFirst)
        QVERIFY(m_program.drawWithEnter());
    const bool drawnBefore = drawFirst && !newGame;
    QVERIFY(keys(menu));
    const quint64 opened = X11Session::waitForWindow(window);
    QVERIFY2(opened != 0, "the command did not open its window");
    for (const QString &key : answer)
        QVERIFY(X11Session::key(opened, key));
    QVERIFY(X11Session::waitForNoWindow(window));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), drawnBefore ? 89 : 90,
                              X11Session::patience);

    // One key, and a number comes out: the first of a new game, or the
    // next of this one.
    QVERIFY(X11Session::key(m_program.window(), drawKey));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), drawnBefore ? 88 : 89,
                              X11Session::patience);
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Yellow), 1);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Aqua), drawnBefore ? 1 : 0);
}

// Keyboard mode ended without a command: the focus is back where it was.
void TestKeyboardEndToEnd::menuLeftWithoutACommand_data()
{
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("Alt, Escape") << QStringList{u"alt"_s, u"Escape"_s};
    QTest::newRow("Alt, Alt") << QStringList{u"alt"_s, u"alt"_s};
    QTest::newRow("F10, F10") << QStringList{u"F10"_s, u"F10"_s};
    QTest::newRow("F10, Right, Escape") << QStringList{u"F10"_s, u"Right"_s, u"Escape"_s};
}

void TestKeyboardEndToEnd::menuLeftWithoutACommand()
{
    QFETCH(QStringList, menu);
    QVERIFY(m_program.drawWithEnter());
    QVERIFY(keys(menu));
    QVERIFY(X11Session::key(m_program.window(), u"Return"_s));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Aqua), 1, X11Session::patience);
    QCOMPARE(count(Board::Cell::Teal), 88);
}

// F10 enters keyboard mode as Alt does, and the item it selects is drawn
// highlighted, so that a sighted keyboard user sees where they are.
void TestKeyboardEndToEnd::f10ShowsTheSelectedItem()
{
    // A patch of each item around its middle, its caption and what lies behind.
    const auto item = [this](int index) {
        const QPoint middle = Board::menuItem(m_program.client(), index);
        return screen().copy(QRect(middle - QPoint(20, 5), QSize(40, 10)));
    };
    const QImage first = item(0);
    const QImage second = item(1);
    QVERIFY(keys({u"F10"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(item(0) != first, X11Session::patience);
    QCOMPARE(item(1), second);
    // Right moves the highlight on.
    QVERIFY(keys({u"Right"_s}));
    QTRY_VERIFY_WITH_TIMEOUT(item(1) != second, X11Session::patience);
    QCOMPARE(item(0), first);
    QVERIFY(keys({u"Escape"_s}));
    QTRY_COMPARE_WITH_TIMEOUT(item(1), second, X11Session::patience);
}

// What the window's key handler sees is a typed character: only a carriage
// return draws. Each key is followed by About, opened and closed by keys: once
// it is gone, the key before it has been handled.
void TestKeyboardEndToEnd::onlyACarriageReturnDraws_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("draws");
    QTest::newRow("Enter") << u"Return"_s << true;
    QTest::newRow("Shift+Enter") << u"shift+Return"_s << true;
    QTest::newRow("keypad Enter") << u"KP_Enter"_s << true;
    QTest::newRow("Ctrl+Enter, a line feed") << u"ctrl+Return"_s << false;
    QTest::newRow("Alt+Enter, no character") << u"alt+Return"_s << false;
    QTest::newRow("Space, to the window") << u"space"_s << false;
}

void TestKeyboardEndToEnd::onlyACarriageReturnDraws()
{
    QFETCH(QString, key);
    QFETCH(bool, draws);
    // The window itself has the focus after a draw.
    QVERIFY(m_program.drawWithEnter());
    QVERIFY(X11Session::key(m_program.window(), key));
    QVERIFY(aboutByKeys());
    // About gave the focus to the button as it closed; a draw would be done.
    const QImage shot = screen();
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Teal), draws ? 88 : 89);
    QCOMPARE(Board::count(shot, m_program.client(), Board::Cell::Aqua), draws ? 1 : 0);
}

// After a refused draw and a new game the window itself keeps the focus; the
// next time it becomes active with no control focused, the enabled button
// takes it, so Space draws again.
void TestKeyboardEndToEnd::buttonTakesTheFocusAgainAfterARefusal_data()
{
    QTest::addColumn<QString>("reactivation");
    QTest::newRow("About closed") << u"about"_s;
    QTest::newRow("speed dialog closed") << u"speed"_s;
    QTest::newRow("minimised and restored") << u"minimise"_s;
}

void TestKeyboardEndToEnd::buttonTakesTheFocusAgainAfterARefusal()
{
    QFETCH(QString, reactivation);
    QVERIFY(speedByKeys(u"0"_s));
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
    QVERIFY(keys({u"alt"_s, u"Return"_s}));
    const quint64 question = X11Session::waitForWindow(Title::question);
    QVERIFY(question != 0);
    QVERIFY(X11Session::key(question, u"y"_s));
    QVERIFY(X11Session::waitForNoWindow(Title::question));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Teal), 90, X11Session::patience);

    if (reactivation == u"about") {
        QVERIFY(aboutByKeys());
    } else if (reactivation == u"speed") {
        QVERIFY(speedByKeys(u"0"_s));
    } else {
        QVERIFY(!X11Session::xdotool(
                     {u"windowminimize"_s, u"--sync"_s, QString::number(m_program.window())})
                     .isNull());
        QVERIFY(!X11Session::xdotool(
                     {u"windowactivate"_s, u"--sync"_s, QString::number(m_program.window())})
                     .isNull());
    }
    QVERIFY(X11Session::key(m_program.window(), u"space"_s));
    QTRY_COMPARE_WITH_TIMEOUT(count(Board::Cell::Yellow), 1, X11Session::patience);
    QCOMPARE(count(Board::Cell::Teal), 89);
}

QTEST_MAIN(TestKeyboardEndToEnd)
#include "tst_keyboard_e2e.moc"

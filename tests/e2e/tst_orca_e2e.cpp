#include "Layout.h"
#include "X11Session.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Speech on a busy machine: Orca queues, speech-dispatcher starts a process
// for every piece of text.
constexpr int speechTimeoutMs = 60000;
// A whole game's key echoes and draws, on a machine that may be loaded many times over.
constexpr int backlogTimeoutMs = 240000;
} // namespace

// The real program under the Orca screen reader, whose speech goes into a
// file (tests/e2e/orca-session): what a blind caller hears.
class TestOrcaEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eachDrawIsSpoken();
    void tabAfterDrawNamesTheButton();
    void aboutDialogIsReadWithItsText();
    void refusedDrawReadsTheBox();
    void newGameSaysTheBoardIsEmpty();
    void cleanup();
    void cleanupTestCase();

private:
    // Everything spoken since the mark, in one line: speech-dispatcher hands a
    // sentence over in pieces.
    QString spokenSinceMark() const;
    void mark() { m_mark = spokenSoFar().size(); }
    QString spokenSoFar() const;
    bool waitForSpeech(const QString &text);
    // Until nothing new has been spoken for a while.
    bool waitForQuiet(int timeoutMs);
    // The number in the yellow cell, or 0.
    int currentNumber() const;

    QProcess m_program;
    quint64 m_window = 0;
    QPoint m_client;
    qsizetype m_mark = 0;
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

bool TestOrcaEndToEnd::waitForSpeech(const QString &text)
{
    return QTest::qWaitFor([&] { return spokenSinceMark().contains(text); }, speechTimeoutMs);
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
        if (Board::cellAt(screen, m_client, n) == Board::Cell::Yellow)
            return n;
    }
    return 0;
}

void TestOrcaEndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X server");
    QVERIFY2(qEnvironmentVariableIsSet("TOMBALA_SPEECH_LOG"), "needs tests/e2e/orca-session");
    mark();
    m_window = X11Session::startAndFind(m_program, QStringLiteral(TOMBALA_BINARY), Title::main);
    QVERIFY(m_window != 0);
    const QRect frame = X11Session::clientGeometry(m_window);
    m_client = Board::clientOrigin(frame);
    // Orca has found the window and the focused button: keys now reach it.
    QVERIFY2(waitForSpeech(u"Sayı Çek push button"_s), qPrintable(spokenSinceMark()));
}

void TestOrcaEndToEnd::eachDrawIsSpoken()
{
    int previous = 0;
    for (int draw = 1; draw <= 3; ++draw) {
        mark();
        QVERIFY(X11Session::key(m_window, u"Return"_s));
        int drawn = 0;
        QTRY_VERIFY_WITH_TIMEOUT((drawn = currentNumber()) != 0 && drawn != previous, 20000);
        const QString expected = u"%1. Kalan %2"_s.arg(drawn).arg(90 - draw);
        QVERIFY2(waitForSpeech(expected),
                 qPrintable(u"draw %1, expected \"%2\"; spoken: %3"_s.arg(draw).arg(
                     expected, spokenSinceMark())));
        qInfo("draw %d: %s", draw, qPrintable(spokenSinceMark()));
        previous = drawn;
    }
}

void TestOrcaEndToEnd::tabAfterDrawNamesTheButton()
{
    // After a draw the window itself has the focus; Tab gives it back to the button.
    // An Orca still busy answers the key late, finds the focus already moved
    // and takes it over silently: let it catch up first.
    QVERIFY(waitForQuiet(backlogTimeoutMs));
    mark();
    QVERIFY(X11Session::key(m_window, u"Tab"_s));
    QVERIFY2(waitForSpeech(u"Sayı Çek push button"_s), qPrintable(spokenSinceMark()));
    qInfo("tab: %s", qPrintable(spokenSinceMark()));
}

void TestOrcaEndToEnd::aboutDialogIsReadWithItsText()
{
    mark();
    QVERIFY(X11Session::click(Board::menuItem(m_client, 2)));
    QVERIFY2(waitForSpeech(u"Vers. 1.0"_s), qPrintable(spokenSinceMark()));
    QVERIFY2(waitForSpeech(u"Tamam push button"_s), qPrintable(spokenSinceMark()));
    qInfo("about: %s", qPrintable(spokenSinceMark()));
    QVERIFY(X11Session::key(X11Session::findWindow(Title::about), u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(Title::about) == 0, 20000);
}

void TestOrcaEndToEnd::refusedDrawReadsTheBox()
{
    // No wait between draws, then the rest of the game.
    QVERIFY(X11Session::click(Board::menuItem(m_client, 1)));
    quint64 dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = X11Session::findWindow(Title::speed)) != 0, 20000);
    QVERIFY(X11Session::waitUntilSettled(dialog));
    QVERIFY(X11Session::type(dialog, u"0"_s));
    const QRect client = X11Session::clientGeometry(dialog);
    QVERIFY(X11Session::click(client.topLeft() + SpeedDialog::saveButton));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(Title::speed) == 0, 20000);

    mark();
    QVERIFY(!X11Session::xdotool(
                 {u"key"_s, u"--delay"_s, u"30"_s, u"--repeat"_s, u"87"_s, u"Return"_s}, 60000)
                 .isNull());
    QVERIFY2(
        QTest::qWaitFor([&] { return spokenSinceMark().contains(u"Kalan 0"_s); }, backlogTimeoutMs),
        qPrintable(spokenSinceMark().right(400)));
    // Orca may still be echoing those keys; an echo would cut the box short.
    QVERIFY(waitForQuiet(backlogTimeoutMs));

    mark();
    QVERIFY(X11Session::key(m_window, u"Return"_s));
    QVERIFY2(waitForSpeech(u"Tombaladaki Tüm Sayılar Tamamlandı"_s), qPrintable(spokenSinceMark()));
    qInfo("refusal: %s", qPrintable(spokenSinceMark()));
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::program), u"Return"_s));
    QTRY_VERIFY_WITH_TIMEOUT(X11Session::findWindow(Title::program) == 0, 20000);
}

void TestOrcaEndToEnd::newGameSaysTheBoardIsEmpty()
{
    mark();
    QVERIFY(X11Session::click(Board::menuItem(m_client, 0)));
    // A key cuts the screen reader short: answer once the question is read.
    QVERIFY2(waitForSpeech(u"Yeni Oyuna Geçilecek, Onaylıyormusunuz"_s),
             qPrintable(spokenSinceMark()));
    qInfo("question: %s", qPrintable(spokenSinceMark()));
    mark();
    QVERIFY(X11Session::key(X11Session::waitForWindow(Title::question), u"y"_s));
    QVERIFY2(waitForSpeech(u"Yeni oyun, tahta boş. Kalan 90"_s), qPrintable(spokenSinceMark()));
    qInfo("new game: %s", qPrintable(spokenSinceMark()));
}

void TestOrcaEndToEnd::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    qWarning("speech log %s ends:\n%s", qPrintable(qEnvironmentVariable("TOMBALA_SPEECH_LOG")),
             qPrintable(spokenSoFar().right(1500)));
    qWarning("Orca's output: %s", qPrintable(qEnvironmentVariable("TOMBALA_ORCA_OUTPUT")));
}

void TestOrcaEndToEnd::cleanupTestCase()
{
    if (m_program.state() == QProcess::Running) {
        m_program.kill();
        m_program.waitForFinished(20000);
    }
}

QTEST_MAIN(TestOrcaEndToEnd)
#include "tst_orca_e2e.moc"

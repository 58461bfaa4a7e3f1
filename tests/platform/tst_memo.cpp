// The list of lines: what it shows as lines come in, and the keys it keeps.
#include "widgets/Memo.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// A window that records the keys that reach it, other than the modifiers
// that go down before them.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt)
            keys << key;
    }
};

// Whether the line holding text lies whole inside the memo's viewport.
bool lineInView(const Memo &memo, const QString &text)
{
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return memo.viewport()->rect().contains(memo.cursorRect(QTextCursor(block)));
    }
    return false;
}

} // namespace

class TestMemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void appendLine();
    void scrollsToTheNewestLine_data();
    void scrollsToTheNewestLine();
    void keepsEnter_data();
    void keepsEnter();
    void color();

private:
    KeyRecorder *m_window = nullptr;
    Memo *m_memo = nullptr;
};

// A memo of the board's size and font, shown in a window.
void TestMemo::init()
{
    m_window = new KeyRecorder;
    m_window->resize(200, 120);
    m_memo = new Memo(m_window);
    m_memo->setGeometry(10, 10, 105, 67);
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(24);
    m_memo->setFont(font);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestMemo::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_memo = nullptr;
}

void TestMemo::appendLine()
{
    m_memo->appendLine(u"7"_s);
    m_memo->appendLine(u"42"_s);
    QCOMPARE(m_memo->toPlainText(), u"7\n42\n"_s);
}

void TestMemo::scrollsToTheNewestLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("userBefore"); // what the user did before the last line came
    QTest::newRow("as many as it shows") << 2 << QString();
    QTest::newRow("more than it shows") << 12 << QString();
    QTest::newRow("after the user scrolled back to the top") << 12 << u"scroll"_s;
    QTest::newRow("after a click on the first line") << 12 << u"click"_s;
}

// However many lines, and wherever the user left the view or the cursor, the
// newest line is in view once it is added.
void TestMemo::scrollsToTheNewestLine()
{
    QFETCH(int, lines);
    QFETCH(QString, userBefore);

    for (int i = 1; i < lines; ++i)
        m_memo->appendLine(QString::number(i));
    if (!userBefore.isEmpty()) {
        m_memo->verticalScrollBar()->setValue(0);
        QVERIFY(!lineInView(*m_memo, QString::number(lines - 1)));
    }
    if (userBefore == u"click") {
        QTest::mouseClick(m_memo->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_memo->textCursor().blockNumber(), 0);
    }
    m_memo->appendLine(QString::number(lines));
    QVERIFY(lineInView(*m_memo, QString::number(lines)));
    if (lines > 2)
        QVERIFY(!lineInView(*m_memo, u"1"_s));
}

void TestMemo::keepsEnter_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("reachesWindow");
    QTest::newRow("Enter stays in the list") << Qt::Key_Return << Qt::KeyboardModifiers() << false;
    QTest::newRow("keypad Enter stays in the list")
        << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
    QTest::newRow("Shift+Enter stays in the list")
        << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("a letter goes on to the window") << Qt::Key_A << Qt::KeyboardModifiers() << true;
}

// Read-only, it types nothing; Enter it keeps to itself, where a read-only
// text box would hand it to the window.
void TestMemo::keepsEnter()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, reachesWindow);

    m_memo->appendLine(u"5"_s);
    m_memo->setFocus();
    QTest::keyClick(m_memo, key, modifiers);
    QCOMPARE(m_memo->toPlainText(), u"5\n"_s);
    QCOMPARE(m_window->keys, reachesWindow ? QList<int>{key} : QList<int>{});
}

// The colour is the face behind the lines.
void TestMemo::color()
{
    m_memo->setColor(clAqua);
    m_memo->appendLine(u"9"_s);
    const QImage shot = m_memo->viewport()->grab().toImage();
    QCOMPARE(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(0, 255, 255));
}

QTEST_MAIN(TestMemo)
#include "tst_memo.moc"

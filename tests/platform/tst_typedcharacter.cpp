/*
 * Feeds key events built by hand to typedCharacter and checks the character it returns, if there
 * is one. Each row gives the key, its modifiers and the text the event carries, since the result
 * can depend on all three: Enter is decided by key and modifiers, even without text, and other
 * keys by their text unless Alt alone is held.
 */
#include "core/TypedCharacter.h"

#include <QKeyEvent>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace platform;

// Which character a key press types, as a form's key-press handler sees it.
class TestTypedCharacter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typed_data();
    void typed();
};

void TestTypedCharacter::typed_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");  // what the window system says the key typed
    QTest::addColumn<QString>("typed"); // empty: no character
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // The rows expect this pair to type its character, while Alt alone types nothing.
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;

    QTest::newRow("Enter: a carriage return") << int(Qt::Key_Return) << none << u"\r"_s << u"\r"_s;
    QTest::newRow("Enter with no text: a carriage return")
        << int(Qt::Key_Return) << none << QString() << u"\r"_s;
    QTest::newRow("keypad Enter: a carriage return")
        << int(Qt::Key_Enter) << keypad << u"\r"_s << u"\r"_s;
    QTest::newRow("Shift+Enter: a carriage return")
        << int(Qt::Key_Return) << shift << u"\r"_s << u"\r"_s;
    QTest::newRow("Ctrl+Enter: a line feed")
        << int(Qt::Key_Return) << control << u"\r"_s << u"\n"_s;
    // The text is empty, so the line feed can only come from the key and Control.
    QTest::newRow("Ctrl+keypad Enter: a line feed")
        << int(Qt::Key_Enter) << (control | keypad) << QString() << u"\n"_s;
    QTest::newRow("Alt+Enter: nothing") << int(Qt::Key_Return) << alt << u"\r"_s << QString();
    QTest::newRow("a letter") << int(Qt::Key_A) << none << u"a"_s << u"a"_s;
    QTest::newRow("Shift and a letter") << int(Qt::Key_A) << shift << u"A"_s << u"A"_s;
    // No key code identifies the letter, so it has to be taken from the text.
    QTest::newRow("a Turkish letter") << int(Qt::Key_unknown) << none << u"ş"_s << u"ş"_s;
    // Same modifier and text as Ctrl+Enter, yet a carriage return is expected: the change to a
    // line feed belongs to the Enter keys, not to the text.
    QTest::newRow("Ctrl+M: a carriage return, as the window system types it")
        << int(Qt::Key_M) << control << u"\r"_s << u"\r"_s;
    QTest::newRow("Alt and a letter: nothing") << int(Qt::Key_A) << alt << u"a"_s << QString();
    QTest::newRow("AltGr, which arrives as Ctrl+Alt: its character")
        << int(Qt::Key_Q) << altGr << u"@"_s << u"@"_s;
    QTest::newRow("a key that types nothing") << int(Qt::Key_F5) << none << QString() << QString();
}

void TestTypedCharacter::typed()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, typed);
    const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    const std::optional<QChar> character = typedCharacter(event);
    // An absent character becomes an empty string, which is how the table writes it.
    QCOMPARE(character ? QString(*character) : QString(), typed);
}

QTEST_GUILESS_MAIN(TestTypedCharacter)
#include "tst_typedcharacter.moc"

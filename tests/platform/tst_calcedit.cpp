/*
 * Drives a whole-number field and its drop-down calculator with simulated keys, clipboard, drops,
 * input-method commits and clicks. Each test builds a Fixture and shows it, which leaves the field
 * focused with its content selected, then acts on it and compares the text, and often the value
 * and the number of editRefused signals. The edit tables describe their steps in words that
 * perform() turns into events. The default locale is shared by the whole process, so tests that
 * depend on a separator set it before the field is built, and cleanup() puts the C locale back.
 */
#include "addons/CalcEdit.h"
#include "addons/CalcPopup.h"
#include "os/Announcer.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// A field for 0 to 2000000 and a button to move the focus to, in a window.
// The constructor checks nothing: a test calls QVERIFY(fixture.show()),
// where a failure stops the test function.
class Fixture
{
public:
    explicit Fixture(double start = 500000)
    {
        field = new CalcEdit(&window);
        // The range comes before the value because setValue() clamps to the range in force.
        field->setRange(0, 2000000);
        field->setValue(start);
        field->setGeometry(10, 10, 121, 21);
        // Created after the field, so it is next in the tab order. These two are the only tab
        // stops: Tab leads from the field to the button and from there round to the field again.
        other = new QPushButton(u"Kaydet"_s, &window);
        other->setGeometry(10, 50, 113, 25);
        window.resize(200, 100);
    }

    // Shows the window and gives the field the focus, as Tab would; false if
    // the window never became active.
    [[nodiscard]] bool show()
    {
        // Without an active window no widget has the keyboard focus, and the tests that compare
        // QApplication::focusWidget() would have nothing to look at.
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // A line edit selects its whole text when it gets the focus by Tab, so the first key typed
        // in a test replaces the start value instead of adding to it.
        field->setFocus(Qt::TabFocusReason);
        return true;
    }

    // Goes by a real Tab key, so the field reads, rounds and clamps its text as it does for a
    // user, or refuses to let go.
    void leave() { QTest::keyClick(field, Qt::Key_Tab); }

    // Owns the field and the button as their parent; the two pointers below only refer to them and
    // end with the window.
    QDialog window;
    CalcEdit *field = nullptr;
    QPushButton *other = nullptr;
};

QTestEventList keysFor(const QString &text)
{
    QTestEventList events;
    events.addKeyClicks(text);
    return events;
}

// One step of an edit, in the words of a test table: "select FROM LENGTH",
// "cursor AT", "type TEXT", "key NAME", "undo", "redo", "paste TEXT",
// "drop TEXT AT" (from another program) or "commit TEXT" (an input method).
void perform(CalcEdit *field, const QString &step)
{
    // Split at each space, so a TEXT cannot hold a space itself: "drop , 1" gives the verb, a
    // comma and position 1.
    const QStringList words = step.split(u' ');
    const QString &verb = words[0];
    if (verb == u"select") {
        field->setSelection(words[1].toInt(), words[2].toInt());
    } else if (verb == u"cursor") {
        field->setCursorPosition(words[1].toInt());
    } else if (verb == u"type") {
        QTest::keyClicks(field, words[1]);
    } else if (verb == u"key") {
        const QMetaEnum keys = QMetaEnum::fromType<Qt::Key>();
        const int key = keys.keyToValue(("Key_" + words[1].toLatin1()).constData());
        // keyToValue() gives -1 for an unknown name. QVERIFY returns from perform() alone, so a
        // caller with more to do asks QTest::currentTestFailed() after each step.
        QVERIFY(key != -1);
        QTest::keyClick(field, Qt::Key(key));
    } else if (verb == u"undo") {
        QTest::keySequence(field, QKeySequence::Undo);
    } else if (verb == u"redo") {
        QTest::keySequence(field, QKeySequence::Redo);
    } else if (verb == u"paste") {
        QGuiApplication::clipboard()->setText(words[1]);
        QTest::keySequence(field, QKeySequence::Paste);
    } else if (verb == u"drop") {
        // Dropped where the cursor stands before that character.
        field->setCursorPosition(words[2].toInt());
        // The middle of the cursor's rectangle, in the field's own coordinates, is a point that
        // the drop maps back to the same character position.
        const QPoint point = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QMimeData data;
        data.setText(words[1]);
        // Enter, move and drop follow in the order of a real drag. No drag is under way in this
        // process, so the events have no source widget, as when the text comes from another
        // program.
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &move);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &drop);
    } else if (verb == u"commit") {
        // A commit with no composed text before it; it replaces the selection if there is one, as
        // a typed key does.
        QInputMethodEvent commit;
        commit.setCommitString(words[1]);
        QCoreApplication::sendEvent(field, &commit);
    } else {
        QFAIL(qPrintable(u"unknown step "_s + step));
    }
}

} // namespace

// The field's beep is observed through its editRefused signal, which the tests count with a
// QSignalSpy.
class TestCalcEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row, failed ones too. Tests that set no locale count on this: the
    // calculator table expects "12.5" with a point.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void typing_data();
    void typing();
    void paste_data();
    void paste();
    void edits_data();
    void edits();
    void refusedEditLeavesAllAsItWas_data();
    void refusedEditLeavesAllAsItWas();
    void refusedKeyKeepsWhatCanBeRedone();
    void undoFromTheMenu();
    void focusShowsAndEdits();
    void escapeRestores();
    void enterDoesNothing();
    void notANumberKeepsFocus();
    void textSetFromOutside_data();
    void textSetFromOutside();
    void calculator_data();
    void calculator();
    void calculatorButton();
    void clickOutsideCalculator();
    void calculatorDisplayIsTold_data();
    void calculatorDisplayIsTold();
};

// "typed" is the text while the field still has the focus and "refused" the beeps up to then;
// "shown" and "value" are what is left once the focus has moved on.
void TestCalcEdit::typing_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");

    QTest::newRow("Turkish: 12, is accepted")
        << u"tr_TR"_s << keysFor(u"12,"_s) << u"12,"_s << 0 << u"12"_s << 12.0;
    QTest::newRow("Turkish: a digit after the comma beeps")
        << u"tr_TR"_s << keysFor(u"12,5"_s) << u"12,"_s << 1 << u"12"_s << 12.0;
    // Only the full stop is refused. The 5 after it still goes in, so 12 becomes 125 with one
    // beep.
    QTest::newRow("Turkish: a full stop is no separator")
        << u"tr_TR"_s << keysFor(u"12.5"_s) << u"125"_s << 1 << u"125"_s << 125.0;
    QTest::newRow("English: 12. is accepted")
        << u"en_US"_s << keysFor(u"12."_s) << u"12."_s << 0 << u"12"_s << 12.0;
    QTest::newRow("English: a digit after the point beeps")
        << u"en_US"_s << keysFor(u"12.5"_s) << u"12."_s << 1 << u"12"_s << 12.0;
    QTest::newRow("English: a comma is refused")
        << u"en_US"_s << keysFor(u"12,"_s) << u"12"_s << 1 << u"12"_s << 12.0;
    // A lone minus may still become something valid, but -5 is below the range and is refused.
    // Left on its own, the minus reads as 0.
    QTest::newRow("minus accepted, then 5 refused")
        << u"tr_TR"_s << keysFor(u"-5"_s) << u"-"_s << 1 << u"0"_s << 0.0;
    // The unfinished texts on the way, "125E" and "125E-", have to be accepted or the exponent
    // could never be typed. 125E-1 is 12.5, which rounds to 13.
    QTest::newRow("125E-1 key by key")
        << u"tr_TR"_s << keysFor(u"125E-1"_s) << u"125E-1"_s << 0 << u"13"_s << 13.0;
    // The upper limit is not applied key by key: seven digits go in without a beep and 3000000
    // becomes 2000000 on leaving.
    QTest::newRow("past 2000000 is clamped on leaving")
        << u"tr_TR"_s << keysFor(u"3000000"_s) << u"3000000"_s << 0 << u"2000000"_s << 2000000.0;
    // E and 5 are refused one after the other, hence two beeps, and "1." reads as 1.
    QTest::newRow("English: nothing after the point, an exponent neither")
        << u"en_US"_s << keysFor(u"1.E5"_s) << u"1."_s << 2 << u"1"_s << 1.0;
    QTest::newRow("Turkish: nothing after the comma, an exponent neither")
        << u"tr_TR"_s << keysFor(u"1,E5"_s) << u"1,"_s << 2 << u"1"_s << 1.0;
    QTest::newRow("letters beep") << u"en_US"_s << keysFor(u"1a2"_s) << u"12"_s << 1 << u"12"_s
                                  << 12.0;
    // The space is refused while 500000 is selected. Only because the selection survives does the
    // 7 then replace the whole number.
    QTest::newRow("a refused key keeps the selection")
        << u"en_US"_s << keysFor(u" 7"_s) << u"7"_s << 1 << u"7"_s << 7.0;

    QTestEventList emptied;
    // One Backspace is enough, as the whole text is selected.
    emptied.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("emptied: 0, shown as 0")
        << u"tr_TR"_s << emptied << QString() << 0 << u"0"_s << 0.0;

    QTestEventList deleted = keysFor(u"1E5"_s);
    deleted.addKeyClick(Qt::Key_Home);
    deleted.addKeyClick(Qt::Key_Delete);
    deleted.addKeyClick(Qt::Key_End);
    deleted.addKeyClick(Qt::Key_Backspace);
    // 1E5 loses its 1, then its 5, and "E" remains without a beep. The value -1 tells typing() to
    // stop there, since a text that is no number would not let the focus go.
    QTest::newRow("deleting is never refused")
        << u"en_US"_s << deleted << u"E"_s << 0 << QString() << -1.0;
}

void TestCalcEdit::typing()
{
    QFETCH(QString, locale);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, typed);
    QFETCH(int, refused);
    QFETCH(QString, shown);
    QFETCH(double, value);

    // Set before the fixture, so that the field is built and used under the row's locale.
    QLocale::setDefault(QLocale(locale));
    Fixture fixture;
    QVERIFY(fixture.show());
    QSignalSpy beeps(fixture.field, &CalcEdit::editRefused);
    // The tables rest on this: the first key has to replace 500000.
    QCOMPARE(fixture.field->selectedText(), u"500000"_s);

    keys.simulate(fixture.field);
    QCOMPARE(fixture.field->text(), typed);
    QCOMPARE(beeps.size(), refused);
    if (value < 0)
        return;

    fixture.leave();
    // Were the focus still in the field, the next lines would compare the text being edited, not
    // the one shown.
    QCOMPARE(QApplication::focusWidget(), fixture.other);
    QCOMPARE(fixture.field->text(), shown);
    QCOMPARE(fixture.field->value(), value);
}

void TestCalcEdit::paste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");
    QTest::newRow("a number is pasted") << u"1234"_s << u"1234"_s << 0;
    // Refused as one edit with one beep: the field does not keep the 12 that could have been
    // typed.
    QTest::newRow("a fraction is refused whole") << u"12,5"_s << u"500000"_s << 1;
    QTest::newRow("words are refused whole") << u"on iki"_s << u"500000"_s << 1;
    // As a key the minus alone would be accepted; a paste is judged by the text it would leave,
    // here a number below zero.
    QTest::newRow("a negative number is refused") << u"-40"_s << u"500000"_s << 1;
}

void TestCalcEdit::paste()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, refused);
    QLocale::setDefault(QLocale(u"tr_TR"_s));
    Fixture fixture;
    QVERIFY(fixture.show());
    QSignalSpy beeps(fixture.field, &CalcEdit::editRefused);
    QGuiApplication::clipboard()->setText(clipboard);
    // Calls the slot itself; the "paste" step of perform() goes by the keyboard shortcut.
    fixture.field->paste();
    QCOMPARE(fixture.field->text(), text);
    QCOMPARE(beeps.size(), refused);
    fixture.leave();
    QCOMPARE(fixture.field->text(), text);
}

void TestCalcEdit::edits_data()
{
    // The steps as perform() reads them.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("refused");

    // "1E-" is selected and a minus typed over it, which would leave "-5", a number below zero.
    QTest::newRow("typing its last character over a selection: minus")
        << u"en_US"_s << u"1E-5"_s << QStringList{u"select 0 3"_s, u"type -"_s} << u"1E-5"_s << 1;
    // Would leave "E5", the same text as deleting the 1, which a row further down allows. The two
    // texts alone cannot tell the cases apart: the field has to know that something was typed.
    QTest::newRow("typing its last character over a selection: E")
        << u"en_US"_s << u"1E5"_s << QStringList{u"select 0 2"_s, u"type E"_s} << u"1E5"_s << 1;
    // The E is selected, so the comma would turn 1E5 into the fraction 1,5.
    QTest::newRow("typing the separator over a selection, with digits after it")
        << u"tr_TR"_s << u"1E5"_s << QStringList{u"select 1 1"_s, u"type ,"_s} << u"1E5"_s << 1;
    QTest::newRow("typing the separator before an exponent")
        << u"en_US"_s << u"1E5"_s << QStringList{u"cursor 1"_s, u"type ."_s} << u"1E5"_s << 1;
    // This row and the next two would make the same text, "1,E5", by clipboard, drop and input
    // method: none of these ways around the keyboard may escape the rule that nothing follows the
    // separator.
    QTest::newRow("pasting the separator before an exponent")
        << u"tr_TR"_s << u"1E5"_s << QStringList{u"cursor 1"_s, u"paste ,"_s} << u"1E5"_s << 1;
    QTest::newRow("dropping the separator before an exponent")
        << u"tr_TR"_s << u"1E5"_s << QStringList{u"drop , 1"_s} << u"1E5"_s << 1;
    QTest::newRow("an input method commits the separator before an exponent")
        << u"tr_TR"_s << u"1E5"_s << QStringList{u"cursor 1"_s, u"commit ,"_s} << u"1E5"_s << 1;
    // "-0E5" is zero and may be typed, but without its E it is "-05", which reads as -5. This is
    // the limit to the rule that deletions are accepted.
    QTest::newRow("deleting the exponent letter cannot leave a number below zero")
        << u"tr_TR"_s << u"-0E5"_s << QStringList{u"cursor 3"_s, u"key Backspace"_s} << u"-0E5"_s
        << 1;
    // 1E7 is far above 2000000 and still goes in without a beep, since that limit waits until the
    // field is left.
    QTest::newRow("typing a digit over a selection")
        << u"en_US"_s << u"1E5"_s << QStringList{u"select 2 1"_s, u"type 7"_s} << u"1E7"_s << 0;
    // "E5" is no number, yet it is accepted: a user must be able to delete in any order on the way
    // to another number.
    QTest::newRow("deleting a selection is never refused")
        << u"en_US"_s << u"1E5"_s << QStringList{u"select 0 1"_s, u"key Delete"_s} << u"E5"_s << 0;
    QTest::newRow("dropping digits at the end")
        << u"tr_TR"_s << u"12"_s << QStringList{u"drop 34 2"_s} << u"1234"_s << 0;
    QTest::newRow("dropping a minus at the start")
        << u"tr_TR"_s << u"12"_s << QStringList{u"drop - 0"_s} << u"12"_s << 1;
    // The comma alone would be accepted after 12; with the 5 the dropped text is refused whole.
    QTest::newRow("dropping a fraction")
        << u"tr_TR"_s << u"12"_s << QStringList{u"drop ,5 2"_s} << u"12"_s << 1;
    QTest::newRow("undo brings deleted digits back")
        << u"tr_TR"_s << u"125"_s << QStringList{u"key Backspace"_s, u"undo"_s} << u"125"_s << 0;
    QTest::newRow("redo types again")
        << u"tr_TR"_s << u"12"_s << QStringList{u"type 3"_s, u"undo"_s, u"redo"_s} << u"123"_s << 0;
    // Undo only goes back to texts the field has held, each checked as it came in.
    QTest::newRow("undo back through a text that is no number")
        << u"en_US"_s << u"1E5"_s
        << QStringList{u"cursor 1"_s,      u"key Backspace"_s, u"key End"_s,
                       u"key Backspace"_s, u"undo"_s,          u"undo"_s}
        << u"1E5"_s << 0;
    QTest::newRow("an input method commits a digit")
        << u"tr_TR"_s << u"12"_s << QStringList{u"commit 3"_s} << u"123"_s << 0;
    QTest::newRow("an input method commits a minus at the start")
        << u"tr_TR"_s << u"12"_s << QStringList{u"cursor 0"_s, u"commit -"_s} << u"12"_s << 1;
    QTest::newRow("an input method commits its last character over a selection")
        << u"en_US"_s << u"1E-5"_s << QStringList{u"select 0 3"_s, u"commit -"_s} << u"1E-5"_s << 1;
}

void TestCalcEdit::edits()
{
    QFETCH(QString, locale);
    QFETCH(QString, typedBefore);
    QFETCH(QStringList, steps);
    QFETCH(QString, after);
    QFETCH(int, refused);

    QLocale::setDefault(QLocale(locale));
    Fixture fixture;
    QVERIFY(fixture.show());
    CalcEdit *field = fixture.field;
    // Typed over the selected 500000 key by key, so each beginning of the text must itself be
    // acceptable.
    QTest::keyClicks(field, typedBefore);
    QCOMPARE(field->text(), typedBefore);
    // Connected after the typing, so that only beeps from the steps count.
    QSignalSpy beeps(field, &CalcEdit::editRefused);

    for (const QString &step : steps) {
        perform(field, step);
        // A failure inside perform() ends only perform(); without this check the remaining steps
        // would run on a field in the wrong state.
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(field->text(), after);
    QCOMPARE(beeps.size(), refused);
}

void TestCalcEdit::refusedEditLeavesAllAsItWas_data()
{
    // Typed into the field's selected "500000", then set up and refused in
    // the words of perform(); undo then goes back to before the typing.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<QStringList>("setUp");
    QTest::addColumn<QString>("refusedStep");

    QTest::newRow("a typed letter") << u"en_US"_s << u"12"_s << QStringList() << u"type x"_s;
    // The 2 in the middle of 123 is selected, and has to be selected still after the refusal.
    QTest::newRow("a letter typed over a selection")
        << u"en_US"_s << u"123"_s << QStringList{u"select 1 1"_s} << u"type x"_s;
    QTest::newRow("a typed character after the separator")
        << u"tr_TR"_s << u"12,"_s << QStringList() << u"type 5"_s;
    QTest::newRow("a pasted fraction over a selection")
        << u"tr_TR"_s << u"123"_s << QStringList{u"select 0 2"_s} << u"paste 1,5"_s;
    // The "drop" step moves the cursor to the drop position itself. Putting it there beforehand
    // keeps that move from looking like a change made by the refused edit.
    QTest::newRow("a dropped minus")
        << u"tr_TR"_s << u"12"_s << QStringList{u"cursor 0"_s} << u"drop - 0"_s;
    QTest::newRow("a minus from an input method")
        << u"tr_TR"_s << u"12"_s << QStringList{u"cursor 0"_s} << u"commit -"_s;
    QTest::newRow("a deletion that leaves a number below zero")
        << u"tr_TR"_s << u"-0E5"_s << QStringList{u"cursor 3"_s} << u"key Backspace"_s;
    // The selection is the E alone; cutting it would leave "-05", that is -5.
    QTest::newRow("a selection cut to leave a number below zero")
        << u"tr_TR"_s << u"-0E5"_s << QStringList{u"select 2 1"_s} << u"key Delete"_s;
}

void TestCalcEdit::refusedEditLeavesAllAsItWas()
{
    QFETCH(QString, locale);
    QFETCH(QString, typedBefore);
    QFETCH(QStringList, setUp);
    QFETCH(QString, refusedStep);

    QLocale::setDefault(QLocale(locale));
    Fixture fixture;
    QVERIFY(fixture.show());
    CalcEdit *field = fixture.field;
    QTest::keyClicks(field, typedBefore);
    for (const QString &step : setUp) {
        perform(field, step);
        if (QTest::currentTestFailed())
            return;
    }
    // With nothing selected the start is -1 and the length 0, so the comparison after the refusal
    // also notices a selection that appeared.
    const QString text = field->text();
    const int selectionStart = field->selectionStart();
    const int selectionLength = field->selectionLength();
    const int cursor = field->cursorPosition();
    QSignalSpy beeps(field, &CalcEdit::editRefused);

    perform(field, refusedStep);
    QCOMPARE(beeps.size(), 1);
    QCOMPARE(field->text(), text);
    QCOMPARE(field->selectionStart(), selectionStart);
    QCOMPARE(field->selectionLength(), selectionLength);
    QCOMPARE(field->cursorPosition(), cursor);
    // The typing before it is still there to undo, and can be redone.
    QTest::keySequence(field, QKeySequence::Undo);
    // One undo has to take back the typing. If the refused edit had left an entry of its own in
    // the history, this undo would be spent on it and the typed text would still stand.
    QCOMPARE(field->text(), u"500000"_s);
    QTest::keySequence(field, QKeySequence::Redo);
    QCOMPARE(field->text(), typedBefore);
    // Still the one beep of the refused step: undo and redo are not refused and do not signal.
    QCOMPARE(beeps.size(), 1);
}

// A new edit in a line edit drops whatever could be redone. A refused key must therefore not reach
// the history at all, or the redo at the end would find nothing.
void TestCalcEdit::refusedKeyKeepsWhatCanBeRedone()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    CalcEdit *field = fixture.field;
    QTest::keyClicks(field, u"12"_s);
    QTest::keySequence(field, QKeySequence::Undo);
    QCOMPARE(field->text(), u"500000"_s);
    QSignalSpy beeps(field, &CalcEdit::editRefused);
    QTest::keyClicks(field, u"x"_s);
    QCOMPARE(beeps.size(), 1);
    QTest::keySequence(field, QKeySequence::Redo);
    QCOMPARE(field->text(), u"12"_s);
}

// The menu's undo goes back through a text that is no number, as the keys do.
void TestCalcEdit::undoFromTheMenu()
{
    QLocale::setDefault(QLocale(u"en_US"_s));
    Fixture fixture;
    QVERIFY(fixture.show());
    CalcEdit *field = fixture.field;
    QTest::keyClicks(field, u"1E5"_s);
    for (const QString &step :
         {u"cursor 1"_s, u"key Backspace"_s, u"key End"_s, u"key Backspace"_s})
        perform(field, step);
    // 1E5 lost its 1 and then its 5, so the history holds 1E5, E5 and E, and the last two are not
    // numbers.
    QCOMPARE(field->text(), u"E"_s);
    QSignalSpy beeps(field, &CalcEdit::editRefused);

    // The standard menu starts with Undo and Redo.
    const auto fromMenu = [field](int item) {
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QCoreApplication::sendEvent(field, &event);
        // The menu is still open when sendEvent() returns, so it can be picked up as the active
        // popup.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Triggering an action from code does not close its menu; close() does, so that the next
        // call finds its own menu and not this one.
        menu->actions().at(item)->trigger();
        menu->close();
    };
    const int undo = 0;
    const int redo = 1;
    fromMenu(undo);
    QCOMPARE(field->text(), u"E5"_s);
    fromMenu(undo);
    QCOMPARE(field->text(), u"1E5"_s);
    fromMenu(redo);
    QCOMPARE(field->text(), u"E5"_s);
    // "E5" came back twice, once by undo and once by redo, without being judged like typed text.
    QCOMPARE(beeps.size(), 0);
    // Refusing still works afterwards.
    QTest::keyClicks(field, u"x"_s);
    QCOMPARE(field->text(), u"E5"_s);
    QCOMPARE(beeps.size(), 1);
}

void TestCalcEdit::focusShowsAndEdits()
{
    Fixture fixture(0);
    QVERIFY(fixture.show());
    // 0 is empty while editing and "0" when only shown.
    QCOMPARE(fixture.field->text(), QString());
    fixture.leave();
    QCOMPARE(fixture.field->text(), u"0"_s);
    // The button is the last tab stop, so Tab wraps round to the field, which turns the shown "0"
    // back into an empty text.
    QTest::keyClick(fixture.other, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fixture.field);
    QCOMPARE(fixture.field->text(), QString());
    // The mask leaves out the vertical part of the alignment, which is not under test.
    QCOMPARE(fixture.field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Written values are clamped and whole.
    fixture.field->setValue(-3);
    QCOMPARE(fixture.field->value(), 0.0);
    fixture.field->setValue(12.5);
    // The half goes up; rounding halves to the even number would give 12.
    QCOMPARE(fixture.field->value(), 13.0);
    QCOMPARE(fixture.field->text(), u"13"_s);
    fixture.field->setValue(9e9);
    // The field has the focus here, so a written value appears at once and not only on leaving.
    QCOMPARE(fixture.field->text(), u"2000000"_s);
}

void TestCalcEdit::escapeRestores()
{
    Fixture fixture(4321);
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, u"77"_s);
    QCOMPARE(fixture.field->text(), u"77"_s);
    QTest::keyClick(fixture.field, Qt::Key_Escape);
    QCOMPARE(fixture.field->text(), u"4321"_s);
    // The restored text is selected again, so typing replaces it as it did when the field was
    // entered.
    QCOMPARE(fixture.field->selectedText(), u"4321"_s);
    // Escape closes a QDialog that receives it, so the field has to keep the key to itself.
    QVERIFY(fixture.window.isVisible());
}

void TestCalcEdit::enterDoesNothing()
{
    Fixture fixture;
    QVERIFY(fixture.show());
    // A dialog clicks its default button on Enter. With one set, a key that slips past the field
    // shows up as a click.
    fixture.other->setDefault(true);
    QSignalSpy clicks(fixture.other, &QPushButton::clicked);
    QTest::keyClicks(fixture.field, u"15"_s);
    // Return is the main keyboard's key and Enter the keypad's; Qt reports them as different keys.
    QTest::keyClick(fixture.field, Qt::Key_Return);
    QTest::keyClick(fixture.field, Qt::Key_Enter);
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(fixture.field->text(), u"15"_s);
    QCOMPARE(QApplication::focusWidget(), fixture.field);
}

void TestCalcEdit::notANumberKeepsFocus()
{
    QLocale::setDefault(QLocale(u"en_US"_s));
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, u"1E5"_s);
    QTest::keyClick(fixture.field, Qt::Key_Home);
    QTest::keyClick(fixture.field, Qt::Key_Delete);
    QCOMPARE(fixture.field->text(), u"E5"_s);

    // The message goes to whoever shows it; the field has not taken the focus
    // back while a receiver (a modal box) runs.
    QStringList messages;
    // Starts as true so that the check below fails if the signal never comes.
    bool focusBackMeanwhile = true;
    // Sender and receiver live in one thread, so the lambda runs within the signal itself, at the
    // moment when a modal box would be open.
    connect(fixture.field, &CalcEdit::notANumber, fixture.field, [&](const QString &message) {
        messages.append(message);
        focusBackMeanwhile = QApplication::focusWidget() == fixture.field;
    });
    fixture.leave();
    // Known as soon as Tab has been handled, while the message and the return of the focus may
    // need the event loop and are waited for.
    QVERIFY(fixture.field->focusRefused());
    QTRY_COMPARE(messages, QStringList{u"'E5' is not a valid floating point value"_s});
    QVERIFY(!focusBackMeanwhile);
    QTRY_COMPARE(fixture.window.focusWidget(), fixture.field);
    QCOMPARE(fixture.field->text(), u"E5"_s);
    QCOMPARE(fixture.field->selectedText(), u"E5"_s);
    // Until the text is read, it has no value of its own.
    QCOMPARE(fixture.field->value(), 500000.0);

    // Replaces the selected "E5", so the field reads 8 and lets the focus go.
    QTest::keyClicks(fixture.field, u"8"_s);
    fixture.leave();
    QVERIFY(!fixture.field->focusRefused());
    QCOMPARE(fixture.field->value(), 8.0);
    // Still only the message from the first attempt: leaving with a valid number sends none.
    QCOMPARE(messages.size(), 1);
}

void TestCalcEdit::calculator_data()
{
    // The field holds 100; typed replaces it before the calculator drops down.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Qt::Key>("closingKey");
    QTest::addColumn<QString>("text");
    // The first digit replaces the 100 on the display, so this computes 25/2 = 12.5, and the field
    // takes it as 13.
    QTest::newRow("25 / 2 = shows 13")
        << QString() << u"100"_s << u"25/2"_s << Qt::Key_Equal << u"13"_s;
    QTest::newRow("Enter closes with the result")
        << QString() << u"100"_s << u"*2"_s << Qt::Key_Return << u"200"_s;
    QTest::newRow("percent closes with the result")
        << QString() << u"100"_s << u"+50"_s << Qt::Key_Percent << u"150"_s;
    QTest::newRow("Escape closes without a change")
        << QString() << u"100"_s << u"*2"_s << Qt::Key_Escape << u"100"_s;
    // 100 * 99999999 is 9999999900, which the field cuts to its upper limit.
    QTest::newRow("a result past the range is clamped")
        << QString() << u"100"_s << u"*99999999"_s << Qt::Key_Return << u"2000000"_s;
    // -400 becomes 0, and the field, being edited again, shows 0 as an empty text.
    QTest::newRow("below zero is clamped")
        << QString() << u"100"_s << u"-500"_s << Qt::Key_Return << QString();
    QTest::newRow("division by zero changes nothing")
        << QString() << u"100"_s << u"/0"_s << Qt::Key_Return << u"100"_s;
    // 12.5 * 2 is 25; starting from the rounded 13 would give 26.
    QTest::newRow("from the typed number, not from its rounding")
        << u"125E-1"_s << u"12.5"_s << u"*2"_s << Qt::Key_Return << u"25"_s;
    // Closing without a result must not rewrite the text, not even as the 13 it would round to.
    QTest::newRow("a typed fraction left as it is")
        << u"125E-1"_s << u"12.5"_s << QString() << Qt::Key_Escape << u"125E-1"_s;
}

void TestCalcEdit::calculator()
{
    QFETCH(QString, typed);
    QFETCH(QString, display);
    QFETCH(QString, keys);
    QFETCH(Qt::Key, closingKey);
    QFETCH(QString, text);

    Fixture fixture(100);
    QVERIFY(fixture.show());
    // With an empty "typed" no key is sent and the field keeps its 100.
    QTest::keyClicks(fixture.field, typed);
    QTest::keyClick(fixture.field, Qt::Key_Down, Qt::AltModifier);
    CalcPopup *popup = fixture.field->findChild<CalcPopup *>();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->displayText(), display);
    // It drops down below the field.
    const QPoint below = fixture.field->mapToGlobal(QPoint(0, fixture.field->height()));
    // Compared in screen coordinates, as the popup is a window of its own, with 4 pixels of
    // tolerance.
    QVERIFY(popup->geometry().top() >= below.y());
    QVERIFY(popup->geometry().top() <= below.y() + 4);
    QVERIFY(qAbs(popup->geometry().left() - below.x()) <= 4);

    QTest::keyClicks(popup, keys);
    if (closingKey == Qt::Key_Equal || closingKey == Qt::Key_Percent)
        QTest::keyClicks(popup, closingKey == Qt::Key_Equal ? u"="_s : u"%"_s);
    else
        QTest::keyClick(popup, closingKey);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(fixture.field->text(), text);
}

void TestCalcEdit::calculatorButton()
{
    Fixture fixture(40);
    QVERIFY(fixture.show());
    // Direct children only, so that buttons nested deeper, as in a popup, do not count.
    QList<QToolButton *> buttons =
        fixture.field->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 1);
    QToolButton *drop = buttons.first();
    // At the field's right edge.
    QVERIFY(drop->geometry().right() >= fixture.field->width() - drop->width() - 4);
    // Named for screen readers, with no hint of its own.
    QCOMPARE(QAccessible::queryAccessibleInterface(drop)->text(QAccessible::Name),
             u"Hesap makinesi"_s);
    // The tooltip event is sent straight to the button, which spares the test the wait of a
    // hovering mouse.
    QHelpEvent hint(QEvent::ToolTip, drop->rect().center(),
                    drop->mapToGlobal(drop->rect().center()));
    QCoreApplication::sendEvent(drop, &hint);
    QVERIFY(!QToolTip::isVisible());
    QTest::mouseClick(drop, Qt::LeftButton);
    CalcPopup *popup = fixture.field->findChild<CalcPopup *>();
    QTRY_VERIFY(popup->isVisible());
    // An operator first, so the sum goes on from the field's value: 40 + 2 = 42.
    QTest::mouseClick(popup->button(u"+"_s), Qt::LeftButton);
    QTest::mouseClick(popup->button(u"2"_s), Qt::LeftButton);
    QTest::mouseClick(popup->button(u"="_s), Qt::LeftButton);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(fixture.field->text(), u"42"_s);
    // The value is already 42 though the field was not left: a result from the calculator is taken
    // over at once.
    QCOMPARE(fixture.field->value(), 42.0);
}

void TestCalcEdit::clickOutsideCalculator()
{
    Fixture fixture(40);
    QVERIFY(fixture.show());
    fixture.field->showCalculator();
    CalcPopup *popup = fixture.field->findChild<CalcPopup *>();
    QTRY_VERIFY(popup->isVisible());
    // Leaves a 9 on the display, so that taking it over by mistake would change the field's text.
    QTest::keyClicks(popup, u"9"_s);
    // The point lies outside the popup, up and to the left. An open popup receives clicks made
    // elsewhere too, so the event goes to its window with negative coordinates.
    QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(fixture.field->text(), u"40"_s);
}

namespace {
// Keeps what would have been said, in place of the desktop's announcer.
class RecordingAnnouncer final : public Announcer
{
public:
    // The second argument is dropped; the tests compare the first text alone.
    void say(const QString &text, const QString &) override { said << text; }

    QStringList said;
};
} // namespace

// What the display comes to show is told to a screen-reader user, but not
// what the screen reader's echo of the key has just said, nor the result,
// which the field says when it has the focus again.
void TestCalcEdit::calculatorDisplayIsTold_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("an operator that leaves the display") << u"*"_s << QStringList();
    QTest::newRow("a digit that starts a number: its echo says it") << u"*2"_s << QStringList();
    // The 2 is left to the key's echo. The 5 makes the display 25, which the echo "5" does not
    // tell, so the whole number is said.
    QTest::newRow("a digit that grows a number") << u"*25"_s << QStringList{u"25"_s};
    // The plus first works out 100 * 2, and this 200 is new on the display.
    QTest::newRow("an operator that shows a result") << u"*2+"_s << QStringList{u"200"_s};
    QTest::newRow("backspace") << u"*25\b"_s << QStringList{u"25"_s, u"2"_s};
    QTest::newRow("the result, closing: the field says it") << u"*2="_s << QStringList();
}

void TestCalcEdit::calculatorDisplayIsTold()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    // Declared before the fixture and so destroyed after it: the popup is given a pointer to the
    // announcer and must not outlive it.
    RecordingAnnouncer announcer;
    Fixture fixture(100);
    QVERIFY(fixture.show());
    QTest::keyClick(fixture.field, Qt::Key_Down, Qt::AltModifier);
    CalcPopup *popup = fixture.field->findChild<CalcPopup *>();
    QVERIFY(popup->isVisible());
    // Set once the popup is open, so the list holds only what the row's keys cause.
    popup->setAnnouncer(&announcer);
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(popup, Qt::Key_Backspace);
        else
            QTest::keyClicks(popup, QString(key));
    }
    QCOMPARE(announcer.said, said);
    // Only "=" closes the popup by itself; after the other rows it is closed here, before the
    // fixture goes.
    if (popup->isVisible())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// What the program itself writes into the field is taken as it is, whatever
// a caller could have typed: no beep, and nothing is put back.
void TestCalcEdit::textSetFromOutside_data()
{
    QTest::addColumn<QString>("text");

    // None of the three texts could be typed key by key: the letter, the digit after the point and
    // the 7 after the minus would each be refused.
    QTest::newRow("not a number") << u"12a"_s;
    QTest::newRow("two separators") << u"1.2.3"_s;
    QTest::newRow("a sign") << u"-7"_s;
}

void TestCalcEdit::textSetFromOutside()
{
    QFETCH(QString, text);

    QLocale::setDefault(QLocale(u"en_US"_s));
    Fixture fixture;
    QVERIFY(fixture.show());
    QTest::keyClicks(fixture.field, u"9"_s); // something to undo
    QSignalSpy beeps(fixture.field, &CalcEdit::editRefused);
    fixture.field->setText(text);
    QCOMPARE(fixture.field->text(), text);
    QCOMPARE(beeps.size(), 0);
}

// show() waits for an active window, so the tests need a display platform that activates windows.
QTEST_MAIN(TestCalcEdit)
#include "tst_calcedit.moc"

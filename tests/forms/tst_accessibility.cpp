#include "ubilgi.h"
#include "ucekishizi.h"
#include "utombala.h"

#include "addons/CalcEdit.h"
#include "addons/CalcPopup.h"
#include "addons/SolidProgress.h"
#include "application/Application.h"
#include "Board.h"
#include "BoxAnswerer.h"
#include "MakerInfo.h"
#include "ModalDialog.h"
#include "widgets/Panel.h"
#include "widgets/PushButton.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// Every named control below top, with no accessible name.
QStringList unnamed(const QWidget *top)
{
    QStringList missing;
    for (const QWidget *widget : top->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(u"qt_"))
            continue;
        if (QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget))
                ->text(QAccessible::Name)
                .isEmpty())
            missing << widget->objectName();
    }
    return missing;
}

bool focusedForScreenReaders(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object)->state().focused;
}

// What screen readers are told while it lives: each event, with what its
// object said of itself at that moment. Events go on to the handler before it.
class EventLog
{
public:
    struct Entry {
        QAccessible::Event type = QAccessible::InvalidEvent;
        QObject *object = nullptr;
        QString name;
        QString value;
        // Of a text event: where the change is, what went and what came.
        int position = -1;
        QString removed;
        QString inserted;
    };

    EventLog() : m_previous(QAccessible::installUpdateHandler(&EventLog::record))
    {
        s_current = this;
    }
    ~EventLog()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    QList<Entry> entries;

    QList<Entry> about(const QObject *object) const
    {
        QList<Entry> found;
        for (const Entry &entry : entries) {
            if (entry.object == object)
                found << entry;
        }
        return found;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        EventLog *log = s_current;
        if (!log)
            return;
        Entry entry;
        entry.type = event->type();
        entry.object = event->object();
        if (QAccessibleInterface *iface = event->accessibleInterface()) {
            entry.name = iface->text(QAccessible::Name);
            entry.value = iface->text(QAccessible::Value);
        }
        if (event->type() == QAccessible::TextInserted) {
            const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
            entry.position = inserted->changePosition();
            entry.inserted = inserted->textInserted();
        } else if (event->type() == QAccessible::TextRemoved) {
            const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
            entry.position = removed->changePosition();
            entry.removed = removed->textRemoved();
        } else if (event->type() == QAccessible::TextUpdated) {
            const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
            entry.position = updated->changePosition();
            entry.removed = updated->textRemoved();
            entry.inserted = updated->textInserted();
        }
        log->entries << entry;
        if (log->m_previous)
            log->m_previous(event);
    }

    static inline EventLog *s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// The objects that focus events were sent for, in order.
QList<QObject *> focusEvents(const EventLog &log)
{
    QList<QObject *> objects;
    for (const EventLog::Entry &entry : log.entries) {
        if (entry.type == QAccessible::Focus)
            objects << entry.object;
    }
    return objects;
}

bool isTextEvent(QAccessible::Event type)
{
    return type == QAccessible::TextInserted || type == QAccessible::TextRemoved ||
           type == QAccessible::TextUpdated;
}

// The speed dialog opened from the board's menu, with steps run in its modal
// loop once the field has the focus.
void withSpeedDialog(TForm1 &form, const std::function<void(Tfmcekishizi *)> &steps)
{
    QVERIFY(inActiveModalDialog<Tfmcekishizi>(fmcekishizi, form.ZelvanTombalaHakknda1,
                                              [&](Tfmcekishizi *dialog) {
                                                  QTRY_VERIFY(dialog->edcekhiz->hasFocus());
                                                  steps(dialog);
                                              }));
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Application::setUp();
        QAccessible::setActive(true);
    }
    // Every function starts with a fresh board with no wait, shown and active.
    void init()
    {
        m_board = std::make_unique<Board>();
        m_board->setDelay(0);
        QVERIFY(m_board->show());
    }
    void cleanup() { m_board.reset(); }
    void everyControlIsNamed();
    void cellsTellTheirState_data();
    void cellsTellTheirState();
    void numberAndCountAreNamed();
    void focusOnTheWindowReachesScreenReaders();
    void aboutDialogDescribesWhatItShows();
    void speedFieldIsToldOnceOnOpening();
    void calculatorIsInTheTree();
    void calculatorResultComesBackWithTheFocus();
    void fieldTextAsScreenReadersSeeIt();
    void fieldReadWhole_data();
    void fieldReadWhole();
    void fieldFocusToldBeforeItsChanges_data();
    void fieldFocusToldBeforeItsChanges();

private:
    std::unique_ptr<Board> m_board;
};

void TestAccessibility::everyControlIsNamed()
{
    QCOMPARE(unnamed(&m_board->form), QStringList());
    Tfmcekishizi speed;
    QCOMPARE(unnamed(&speed), QStringList());
    Tfmbilgi about;
    QCOMPARE(unnamed(&about), QStringList());
    QCOMPARE(about.Button1->accessibleName().isEmpty()
                 ? QAccessible::queryAccessibleInterface(about.Button1)->text(QAccessible::Name)
                 : about.Button1->accessibleName(),
             u"Tamam"_s);
}

void TestAccessibility::cellsTellTheirState_data()
{
    QTest::addColumn<int>("draws");
    QTest::addColumn<bool>("newGame");
    QTest::newRow("fresh board") << 0 << false;
    QTest::newRow("one draw: current only") << 1 << false;
    QTest::newRow("two draws: current and previous") << 2 << false;
    QTest::newRow("three draws: the first now earlier") << 3 << false;
    QTest::newRow("a whole game") << 90 << false;
    QTest::newRow("new game after some draws") << 4 << true;
}

// "Is 47 out?" has an answer in each cell's name: the four states, each by
// its own words, matching the draw state for every cell.
void TestAccessibility::cellsTellTheirState()
{
    QFETCH(int, draws);
    QFETCH(bool, newGame);
    Board &board = *m_board;
    for (int i = 0; i < draws; ++i)
        board.form.Button1Click();
    if (newGame) {
        BoxAnswerer yes(QMessageBox::Yes);
        board.form.OyunuYenidenBalat1->trigger();
        QTRY_COMPARE(yes.boxes().size(), 1);
    }

    const DrawState &state = board.form.drawState();
    QMap<QString, int> byWords;
    for (int n = 1; n <= 90; ++n) {
        const QString words = [&] {
            switch (state.cellStateOf(n)) {
            case CellState::Undrawn:
                return u"çekilmedi"_s;
            case CellState::Current:
                return u"son çekilen"_s;
            case CellState::Previous:
                return u"önceki çekilen"_s;
            case CellState::Earlier:
                return u"çekildi"_s;
            }
            return QString();
        }();
        QCOMPARE(board.form.cellOf(n)->accessibleName(), u"%1, %2"_s.arg(n).arg(words));
        ++byWords[words];
    }
    const int drawn = newGame ? 0 : draws;
    QCOMPARE(byWords.value(u"son çekilen"_s), std::min(drawn, 1));
    QCOMPARE(byWords.value(u"önceki çekilen"_s), std::min(std::max(drawn - 1, 0), 1));
    QCOMPARE(byWords.value(u"çekildi"_s), std::max(drawn - 2, 0));
    QCOMPARE(byWords.value(u"çekilmedi"_s), 90 - drawn);
}

void TestAccessibility::numberAndCountAreNamed()
{
    Board &board = *m_board;
    QCOMPARE(board.form.pncekilen->accessibleName(), u"Son çekilen sayı: yok"_s);
    QCOMPARE(board.form.Panel1->accessibleName(), u"Kalan çekiliş sayısı: 90"_s);
    board.form.Button1Click();
    board.form.Button1Click();
    QCOMPARE(board.form.pncekilen->accessibleName(),
             u"Son çekilen sayı: %1"_s.arg(board.form.drawState().lastDrawn));
    QCOMPARE(board.form.Panel1->accessibleName(), u"Kalan çekiliş sayısı: 88"_s);
}

// The draw takes the focus from the button to the window itself; a screen
// reader that is not told goes on believing the button has it, and says
// nothing when Tab really gives it back.
void TestAccessibility::focusOnTheWindowReachesScreenReaders()
{
    Board &board = *m_board;
    QTRY_VERIFY(board.form.Button1->hasFocus());
    QVERIFY(!focusedForScreenReaders(&board.form));

    EventLog log;
    QTest::keyClick(board.form.windowHandle(), Qt::Key_Return);
    QCOMPARE(board.form.drawState().remainingCount, 89);
    QVERIFY(!board.form.Button1->hasFocus());
    QTRY_VERIFY(focusEvents(log).contains(&board.form));
    QCOMPARE(focusEvents(log).constLast(), &board.form);
    QVERIFY(focusedForScreenReaders(&board.form));
    QVERIFY(!focusedForScreenReaders(board.form.Button1));

    // The next draw leaves the focus where it is: nothing new to tell.
    log.entries.clear();
    QTest::keyClick(board.form.windowHandle(), Qt::Key_Return);
    QCOMPARE(board.form.drawState().remainingCount, 88);
    QCoreApplication::processEvents();
    QCOMPARE(focusEvents(log), QList<QObject *>());

    QTest::keyClick(board.form.windowHandle(), Qt::Key_Tab);
    QTRY_VERIFY(board.form.Button1->hasFocus());
    QVERIFY(!focusEvents(log).isEmpty());
    QCOMPARE(focusEvents(log).constLast(), board.form.Button1);
    QVERIFY(!focusedForScreenReaders(&board.form));
    QVERIFY(focusedForScreenReaders(board.form.Button1));
}

void TestAccessibility::aboutDialogDescribesWhatItShows()
{
    Tfmbilgi about;
    const QString description =
        QAccessible::queryAccessibleInterface(&about)->text(QAccessible::Description);
    QStringList shown = MakerInfoText.split(u"\r\n"_s, Qt::SkipEmptyParts);
    shown << u"ZELVAN TOMBALA  Vers. 1.0"_s << MakerWebCaption;
    qsizetype from = 0;
    for (const QString &line : shown) {
        const qsizetype at = description.indexOf(line, from);
        QVERIFY2(at >= 0, qPrintable(u"\"%1\" not in order in \"%2\""_s.arg(line, description)));
        from = at + line.size();
    }
}

// The field's name and number come with its focus, and no change of its
// text follows that a screen reader could take for news.
void TestAccessibility::speedFieldIsToldOnceOnOpening()
{
    Board &board = *m_board;
    // No wait for the draws, and the dialog shows the start speed.
    board.form.progressbar1->setMaximum(500000);
    EventLog log;
    withSpeedDialog(board.form, [&](Tfmcekishizi *dialog) {
        QList<EventLog::Entry> field = log.about(dialog->edcekhiz);
        qsizetype shown = -1;
        for (qsizetype i = 0; i < log.entries.size(); ++i) {
            if (log.entries[i].object == dialog && log.entries[i].type == QAccessible::ObjectShow)
                shown = i;
        }
        QVERIFY(shown >= 0);
        qsizetype focused = -1;
        for (qsizetype i = shown; i < log.entries.size(); ++i) {
            const EventLog::Entry &entry = log.entries[i];
            if (entry.object != dialog->edcekhiz)
                continue;
            QVERIFY2(!isTextEvent(entry.type),
                     qPrintable(u"text event after showing: '%1' -> '%2'"_s.arg(entry.removed,
                                                                                entry.inserted)));
            if (entry.type == QAccessible::Focus)
                focused = i;
        }
        QVERIFY(focused >= 0);
        QCOMPARE(log.entries[focused].name, u"Bekleme adım sayısı"_s);
        QCOMPARE(log.entries[focused].value, u"500000"_s);
    });
}

// The calculator hangs in the tree below the dialog it drops from: its
// display, which holds the focus and is named by the number it shows, and
// its keys, each named in words.
void TestAccessibility::calculatorIsInTheTree()
{
    Board &board = *m_board;
    // No wait for the draws, and the dialog shows the start speed.
    board.form.progressbar1->setMaximum(500000);
    withSpeedDialog(board.form, [&](Tfmcekishizi *dialog) {
        EventLog log;
        QTest::keyClick(dialog->edcekhiz, Qt::Key_Down, Qt::AltModifier);
        auto *popup = dialog->edcekhiz->findChild<CalcPopup *>();
        QTRY_VERIFY(popup->isVisible());

        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dialog);
        QAccessibleInterface *calculator = QAccessible::queryAccessibleInterface(popup);
        QCOMPARE(calculator->parent(), window);
        const int index = window->indexOfChild(calculator);
        QVERIFY(index >= 0);
        QCOMPARE(window->child(index), calculator);
        QCOMPARE(calculator->text(QAccessible::Name), u"Hesap makinesi"_s);

        QAccessibleInterface *display = nullptr;
        QStringList keyNames;
        for (int i = 0; i < calculator->childCount(); ++i) {
            QAccessibleInterface *child = calculator->child(i);
            QCOMPARE(child->parent(), calculator);
            if (child->role() == QAccessible::StaticText)
                display = child;
            else if (child->role() == QAccessible::Button)
                keyNames << child->text(QAccessible::Name);
        }
        QVERIFY(display);
        QCOMPARE(display->text(QAccessible::Name), u"500000"_s);
        QTRY_VERIFY(display->state().focused);
        QVERIFY(focusEvents(log).contains(display->object()));

        QCOMPARE(keyNames.size(), 20);
        QCOMPARE(QSet<QString>(keyNames.begin(), keyNames.end()).size(), 20);
        for (const QString &name :
             {u"Bölü"_s, u"Çarpı"_s, u"Eksi"_s, u"Artı"_s, u"Eşittir"_s, u"Yüzde"_s, u"Temizle"_s,
              u"Geri sil"_s, u"İşaret değiştir"_s, u"Ondalık ayırıcı"_s, u"7"_s})
            QVERIFY2(keyNames.contains(name), qPrintable(keyNames.join(u", ")));

        // Each key's effect is heard as a new name of the display.
        log.entries.clear();
        QTest::keyClicks(popup, u"*2"_s);
        QCOMPARE(display->text(QAccessible::Name), u"2"_s);
        bool renamed = false;
        for (const EventLog::Entry &entry : log.about(display->object()))
            renamed = renamed || (entry.type == QAccessible::NameChanged && entry.name == u"2");
        QVERIFY(renamed);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(window->indexOfChild(calculator) < 0);
    });
}

// The field takes the focus back holding the result already: a screen
// reader never hears the number it had before.
void TestAccessibility::calculatorResultComesBackWithTheFocus()
{
    Board &board = *m_board;
    // No wait for the draws, and the dialog shows the start speed.
    board.form.progressbar1->setMaximum(500000);
    withSpeedDialog(board.form, [&](Tfmcekishizi *dialog) {
        QTest::keyClick(dialog->edcekhiz, Qt::Key_Down, Qt::AltModifier);
        auto *popup = dialog->edcekhiz->findChild<CalcPopup *>();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClicks(popup, u"*2"_s);
        EventLog log;
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_VERIFY(dialog->edcekhiz->hasFocus());
        QCoreApplication::processEvents();

        const QList<EventLog::Entry> field = log.about(dialog->edcekhiz);
        qsizetype focused = -1;
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field[i].type == QAccessible::Focus)
                focused = i;
        }
        QVERIFY(focused >= 0);
        QCOMPARE(field[focused].value, u"1000000"_s);
        for (qsizetype i = focused + 1; i < field.size(); ++i)
            QVERIFY2(!isTextEvent(field[i].type), qPrintable(u"after the focus: '%1' -> '%2'"_s.arg(
                                                      field[i].removed, field[i].inserted)));
    });
}

// A screen reader that applies every text event it is told of to its own
// copy of the field's text ends with the field's text, refused edits included.
void TestAccessibility::fieldTextAsScreenReadersSeeIt()
{
    QDialog window;
    auto *field = new CalcEdit(&window);
    field->setRange(0, 2000000);
    field->setValue(500000);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());

    EventLog log;
    QString copy = field->text();
    qsizetype applied = 0;
    const auto follow = [&] {
        QCoreApplication::processEvents();
        const QList<EventLog::Entry> told = log.about(field);
        for (; applied < told.size(); ++applied) {
            const EventLog::Entry &entry = told[applied];
            if (!isTextEvent(entry.type))
                continue;
            QCOMPARE(copy.mid(entry.position, entry.removed.size()), entry.removed);
            copy.replace(entry.position, entry.removed.size(), entry.inserted);
        }
        QCOMPARE(copy, field->text());
    };
    const auto drop = [field](const QString &text, int at) {
        field->setCursorPosition(at);
        const QPoint point = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &move);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(field, &dropped);
    };

    const std::function<void()> edits[] = {
        [&] { QTest::keyClicks(field, u"12"_s); },
        [&] { QTest::keyClicks(field, u"x"_s); },
        [&] {
            QGuiApplication::clipboard()->setText(u"3,5"_s);
            QTest::keySequence(field, QKeySequence::Paste);
        },
        [&] { drop(u"-"_s, 0); },
        [&] {
            QTest::keyClicks(field, u"E"_s);
            field->setCursorPosition(0);
            QTest::keyClicks(field, u"-"_s);
        },
        [&] { QTest::keySequence(field, QKeySequence::Undo); },
        [&] { QTest::keySequence(field, QKeySequence::Redo); },
    };
    for (const auto &edit : edits) {
        edit();
        follow();
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(log.about(field).size() > 3);
}

// A screen reader that reads the field run by run of its text attributes, as
// Orca does to find each run's language, reads every character of it; the
// line at the caret and the selection are the whole text too.
void TestAccessibility::fieldReadWhole_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("the speed at start") << 500000.0 << u"500000"_s;
    QTest::newRow("one digit") << 7.0 << u"7"_s;
    QTest::newRow("the largest") << 2000000.0 << u"2000000"_s;
}

void TestAccessibility::fieldReadWhole()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QDialog window;
    auto *field = new CalcEdit(&window);
    field->setRange(0, 2000000);
    field->setValue(value);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(field);
    QAccessibleTextInterface *reading = accessible->textInterface();
    QVERIFY(reading);
    const int count = reading->characterCount();
    QCOMPARE(count, int(text.size()));
    QString read;
    for (int offset = 0; offset < count;) {
        int start = -1;
        int end = -1;
        reading->attributes(offset, &start, &end);
        QVERIFY2(start <= offset && offset < end,
                 qPrintable(u"the run at %1 is %2..%3"_s.arg(offset).arg(start).arg(end)));
        read += reading->text(offset, end);
        offset = end;
    }
    QCOMPARE(read, text);

    int start = -1;
    int end = -1;
    QCOMPARE(reading->textAtOffset(count, QAccessible::LineBoundary, &start, &end), text);
    QCOMPARE(reading->selectionCount(), 1);
    reading->selection(0, &start, &end);
    QCOMPARE(reading->text(start, end), text);
    QCOMPARE(reading->cursorPosition(), count);
    QCOMPARE(accessible->text(QAccessible::Value), text);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->state().focused);
}

// The field changes as the focus comes (its text selected, 0 emptied). Screen
// readers hear of the focus first: one told of a change first takes the
// focus as already come, says the change on its own and, for a field just
// emptied, never says the field's name.
void TestAccessibility::fieldFocusToldBeforeItsChanges_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("backFromKaydet");
    QTest::addColumn<QString>("selected");
    QTest::newRow("opening, the number selected") << 500000 << false << u"500000"_s;
    QTest::newRow("opening at 0, emptied") << 0 << false << QString();
    QTest::newRow("Shift+Tab back, the number selected") << 500000 << true << u"500000"_s;
    QTest::newRow("Shift+Tab back at 0, emptied") << 0 << true << QString();
}

void TestAccessibility::fieldFocusToldBeforeItsChanges()
{
    QFETCH(int, speed);
    QFETCH(bool, backFromKaydet);
    QFETCH(QString, selected);
    Board &board = *m_board;
    board.form.progressbar1->setMaximum(speed);
    auto log = std::make_unique<EventLog>();
    withSpeedDialog(board.form, [&](Tfmcekishizi *dialog) {
        CalcEdit *field = dialog->edcekhiz;
        if (backFromKaydet) {
            QTest::keyClick(field, Qt::Key_Tab);
            QTRY_VERIFY(dialog->Button1->hasFocus());
            QCOMPARE(field->text(), QString::number(speed));
            log.reset();
            log = std::make_unique<EventLog>();
            QTest::keyClick(dialog->Button1, Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY(field->hasFocus());
        }
        QTRY_COMPARE(field->text(), selected);
        QTRY_COMPARE(field->selectedText(), selected);
        QCoreApplication::processEvents();

        // From the dialog's showing on: what the field did while it was
        // being made reached nobody.
        QList<EventLog::Entry> told;
        for (const EventLog::Entry &entry : std::as_const(log->entries)) {
            if (entry.object == dialog && entry.type == QAccessible::ObjectShow)
                told.clear();
            else if (entry.object == field)
                told << entry;
        }
        qsizetype focused = -1;
        for (qsizetype i = 0; i < told.size() && focused < 0; ++i) {
            const QAccessible::Event type = told[i].type;
            if (type == QAccessible::Focus) {
                focused = i;
                continue;
            }
            QVERIFY2(!isTextEvent(type) && type != QAccessible::TextCaretMoved &&
                         type != QAccessible::TextSelectionChanged,
                     qPrintable(u"event 0x%1 before the focus"_s.arg(int(type), 0, 16)));
        }
        QVERIFY(focused >= 0);
        QCOMPARE(told[focused].name, u"Bekleme adım sayısı"_s);
    });
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

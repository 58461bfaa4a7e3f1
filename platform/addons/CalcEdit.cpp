#include "addons/CalcEdit.h"

#include "addons/CalcEditAccessible.h"
#include "addons/CalcPopup.h"
#include "core/AccessibleFactory.h"
#include "core/NumericText.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// What went and what came between two texts: the run between their common
// beginning and their common end.
struct TextChange {
    int at = 0;
    QString removed;
    QString inserted;
};

TextChange changeBetween(const QString &before, const QString &after)
{
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {int(prefix), before.mid(prefix, before.size() - prefix - suffix),
            after.mid(prefix, after.size() - prefix - suffix)};
}

// Whether after is before with characters only taken out. With a selection a
// deletion takes out exactly the selection; typing over it puts a character
// in its place, even one equal to the selection's last. Without one, any
// single run may go (Backspace, Delete, a word at a time, an undone insertion).
bool onlyDeletes(const QString &before, int selectionStart, int selectionLength,
                 const QString &after)
{
    if (selectionStart >= 0 && selectionLength > 0)
        return after == QString(before).remove(selectionStart, selectionLength);
    return after.size() < before.size() && changeBetween(before, after).inserted.isEmpty();
}

// A small pocket calculator, drawn for the field's button.
QIcon calculatorIcon(const QPalette &palette)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor ink = palette.color(QPalette::ButtonText);
    painter.setPen(ink);
    painter.setBrush(palette.color(QPalette::Button));
    painter.drawRect(2, 0, 11, 15);
    painter.fillRect(4, 2, 8, 3, palette.color(QPalette::Base));
    painter.drawRect(4, 2, 7, 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            painter.fillRect(4 + 3 * column, 7 + 3 * row, 2, 2, ink);
    }
    painter.end();
    return QIcon(pixmap);
}

bool movesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// Qt runs every edit of the text past the field's validator, and puts a
// refused one back together with its entries in the undo history.
class CalcEdit::EditCheck : public QValidator
{
public:
    explicit EditCheck(CalcEdit *field) : QValidator(field), m_field(field) {}

    State validate(QString &text, int &) const override
    {
        // A text set from outside empties the undo history before it is
        // checked, and Qt keeps it whatever the verdict: it is taken as it is.
        // Checked as if typed, it beeps and tells of a refusal that never
        // happened (Qt 6.4.2 and 6.8.2; tst_calcedit textSetFromOutside).
        return m_field->check(text, !m_field->isUndoAvailable());
    }

private:
    CalcEdit *m_field;
};

CalcEdit::CalcEdit(QWidget *parent) : QLineEdit(parent)
{
    installAccessibleFactory(calcEditAccessible);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new EditCheck(this));
    m_popup = new CalcPopup(this);

    QAction *drop = addAction(calculatorIcon(palette()), QLineEdit::TrailingPosition);
    drop->setObjectName(u"calculator"_s);
    // The button shows no hint; screen readers learn what it is and its key.
    for (QObject *shown : drop->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(shown)) {
            button->setAccessibleName(u"Hesap makinesi"_s);
            button->setAccessibleDescription(u"Alt+Aşağı"_s);
        }
    }

    connect(drop, &QAction::triggered, this, &CalcEdit::showCalculator);
    connect(this, &QLineEdit::inputRejected, this, &CalcEdit::editWasPutBack);
    connect(this, &QLineEdit::textChanged, this, &CalcEdit::textWasChanged);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (!m_writing)
            m_lastCursor = now;
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (m_writing)
            return;
        m_lastSelectionStart = selectionStart();
        m_lastSelectionLength = selectionLength();
    });
    connect(m_popup, &CalcPopup::resultChosen, this, [this](double result) {
        setValue(result);
        selectAll();
    });
    writeText();
}

QChar CalcEdit::decimalSeparator() const
{
    return NumericText::decimalSeparator(locale());
}

void CalcEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

double CalcEdit::value() const
{
    const std::optional<double> typed = NumericText::parse(text(), decimalSeparator());
    return NumericText::clamp(typed ? *typed : m_value, m_minimum, m_maximum);
}

void CalcEdit::setValue(double value)
{
    // Rounded here, as the text is written: what was typed or calculated
    // keeps its fraction until then.
    m_value = std::round(NumericText::clamp(value, m_minimum, m_maximum));
    m_focusRefused = false;
    writeText();
}

bool CalcEdit::editing() const
{
    return hasFocus() || m_popup->isVisible();
}

void CalcEdit::writeText()
{
    // Empty for 0 while editing, "0" when only shown. The same text is not
    // written again: screen readers hear of every writing as an edit.
    const QString shown = NumericText::format(m_value, editing());
    if (shown != text()) {
        m_writing = true;
        setText(shown);
        m_writing = false;
    }
    remember();
}

void CalcEdit::remember()
{
    m_lastText = text();
    m_lastCursor = cursorPosition();
    m_lastSelectionStart = selectionStart();
    m_lastSelectionLength = selectionLength();
}

void CalcEdit::textWasChanged()
{
    if (!m_writing)
        remember();
}

QValidator::State CalcEdit::check(const QString &text, bool setFromOutside) const
{
    const QChar separator = decimalSeparator();
    const QValidator::State held =
        NumericText::parse(text, separator) ? QValidator::Acceptable : QValidator::Intermediate;
    // What the field writes itself, what it held before, and what undo and
    // redo bring back, which was checked as it first came in.
    if (setFromOutside || m_writing || m_replaying || text == m_lastText)
        return held;
    const bool allowed = onlyDeletes(m_lastText, m_lastSelectionStart, m_lastSelectionLength, text)
                             ? NumericText::acceptsDeleted(text, separator)
                             : NumericText::acceptsTyped(text, separator);
    if (allowed)
        return held;
    m_refusedText = text;
    return QValidator::Invalid;
}

void CalcEdit::refuse()
{
    QApplication::beep();
    Q_EMIT editRefused();
}

void CalcEdit::editWasPutBack()
{
    refuse();
    // Qt has told screen readers of the edit before checking it, and tells
    // them nothing as it puts it back: they hear of that once the edit is over.
    // So on Qt 6.4.2 and 6.8.2 alike; untold, tst_accessibility
    // fieldTextAsScreenReadersSeeIt finds their copy of the text wrong.
    m_untoldPutBacks.append({m_refusedText, m_lastText});
    if (m_untoldPutBacks.size() == 1)
        QMetaObject::invokeMethod(this, &CalcEdit::tellScreenReadersPutBack, Qt::QueuedConnection);
}

void CalcEdit::tellScreenReadersPutBack()
{
    for (const auto &[refused, putBack] : std::as_const(m_untoldPutBacks))
        tellScreenReaders(refused, putBack);
    m_untoldPutBacks.clear();
}

void CalcEdit::tellScreenReaders(const QString &before, const QString &after)
{
    const auto [at, removed, inserted] = changeBetween(before, after);
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, at, inserted);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, inserted);
        QAccessible::updateAccessibility(&event);
    }
}

void CalcEdit::replay(const std::function<void()> &step)
{
    const QString before = text();
    m_replaying = true;
    step();
    m_replaying = false;
    // The line edit tells screen readers nothing of what undo and redo change.
    tellScreenReaders(before, text());
}

void CalcEdit::showCalculator()
{
    m_popup->popup(mapToGlobal(QPoint(0, height())), value());
}

bool CalcEdit::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    // Whatever the event put back is told before the next event can edit.
    if (!m_untoldPutBacks.isEmpty())
        tellScreenReadersPutBack();
    return handled;
}

void CalcEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the field and does nothing: no default button fires.
        event->accept();
        return;
    case Qt::Key_Escape:
        writeText();
        selectAll();
        event->accept();
        return;
    case Qt::Key_Down:
        if (event->modifiers() & Qt::AltModifier) {
            showCalculator();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        replay([this, event] { QLineEdit::keyPressEvent(event); });
        return;
    }
    // A typed character is judged before it reaches the text, as the line
    // edit would put it there: refused, it leaves no trace at all.
    const QString typed = event->text();
    const bool typing =
        !typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing) {
        QString result = text();
        if (hasSelectedText())
            result.replace(selectionStart(), selectionLength(), typed);
        else
            result.insert(cursorPosition(), typed);
        if (check(result) == QValidator::Invalid) {
            refuse();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // The line edit's menu opens with Undo and Redo; in their place come the
    // same items replaying the history as the keys do.
    const QList<QAction *> items = menu->actions();
    const std::pair<qsizetype, void (QLineEdit::*)()> replays[] = {{0, &QLineEdit::undo},
                                                                   {1, &QLineEdit::redo}};
    for (const auto &[index, step] : replays) {
        QAction *standard = items.value(index);
        if (!standard)
            break;
        auto *own = new QAction(standard->icon(), standard->text(), menu);
        own->setEnabled(standard->isEnabled());
        connect(own, &QAction::triggered, this,
                [this, step = step] { replay([this, step] { (this->*step)(); }); });
        menu->insertAction(standard, own);
        menu->removeAction(standard);
    }
    // A paste or a deletion from the menu may be put back, too.
    for (QAction *action : menu->actions()) {
        connect(action, &QAction::triggered, this, [this] {
            if (!m_untoldPutBacks.isEmpty())
                tellScreenReadersPutBack();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CalcEdit::focusInEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    if (!QAccessible::isActive()) {
        QLineEdit::focusInEvent(event);
        settleFocus(reason, text());
        return;
    }
    // Screen readers hear of each change of the text, caret or selection at
    // once, but of the focus only once this handler is over. Told of a change
    // first, Orca took the focus as come: it said the selected number on its
    // own before the field, or, for a field that had just emptied, never said
    // the field at all. So the line edit does not select the text itself as a
    // Tab brings the focus, and the field's own changes wait for the focus to
    // have been told. Keys held back for the screen reader come after them.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    } else {
        QLineEdit::focusInEvent(event);
    }
    QMetaObject::invokeMethod(
        this, [this, reason, came = text()] { settleFocus(reason, came); }, Qt::QueuedConnection);
}

void CalcEdit::settleFocus(Qt::FocusReason reason, const QString &came)
{
    // Gone again, or typed into already: what was typed stays as it is.
    if (!hasFocus() || text() != came)
        return;
    // Text the field wrote itself changes to its editing form (0 empties).
    if (!m_focusRefused && text() == m_lastText && text() == NumericText::format(m_value, false))
        writeText();
    if (reason != Qt::MouseFocusReason)
        selectAll();
}

void CalcEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!movesWithinWindow(event->reason()))
        return;

    const QString typed = text();
    if (const std::optional<double> number = NumericText::parse(typed, decimalSeparator())) {
        setValue(*number);
        return;
    }

    // The focus change is refused: whatever was moving the focus (a click on a
    // button included) must not act on this text. The box and the return of
    // the focus wait until that input has been handled.
    m_focusRefused = true;
    QTimer::singleShot(0, this, [this, typed] {
        Q_EMIT notANumber(u"'%1' is not a valid floating point value"_s.arg(typed));
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

} // namespace platform

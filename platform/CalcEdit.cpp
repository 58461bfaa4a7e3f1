#include "CalcEdit.h"

#include "Application.h"
#include "CalcPopup.h"
#include "NumericText.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Whether after is before with characters only taken out. With a selection a
// deletion takes out exactly the selection; typing over it puts a character
// in its place, even one equal to the selection's last. Without one, any
// single run may go (Backspace, Delete, a word at a time, an undone insertion).
bool onlyDeletes(const QString &before, int selectionStart, int selectionLength,
                 const QString &after)
{
    if (selectionStart >= 0 && selectionLength > 0)
        return after == QString(before).remove(selectionStart, selectionLength);
    if (after.size() >= before.size())
        return false;
    qsizetype prefix = 0;
    while (prefix < after.size() && after[prefix] == before[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < after.size() - prefix &&
           after[after.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == after.size();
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

CalcEdit::CalcEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_popup = new CalcPopup(this);

    QAction *drop = addAction(calculatorIcon(palette()), QLineEdit::TrailingPosition);
    drop->setObjectName(u"calculator"_s);
    drop->setToolTip(u"Hesap makinesi (Alt+Aşağı)"_s);

    connect(drop, &QAction::triggered, this, &CalcEdit::showCalculator);
    connect(this, &QLineEdit::textEdited, this, &CalcEdit::checkEdit);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (!m_restoring)
            m_lastCursor = now;
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (m_restoring)
            return;
        m_lastSelectionStart = selectionStart();
        m_lastSelectionLength = int(selectedText().size());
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
    const double clamped = NumericText::clamp(typed ? *typed : m_value, m_minimum, m_maximum);
    // The field holds whole numbers only: what it reads is what it would show.
    return std::round(clamped);
}

void CalcEdit::setValue(double value)
{
    m_value = std::round(NumericText::clamp(value, m_minimum, m_maximum));
    m_rejected = false;
    writeText();
}

void CalcEdit::writeText()
{
    m_restoring = true;
    // Empty for 0 while editing, "0" when only shown.
    setText(NumericText::format(m_value, hasFocus()));
    m_restoring = false;
    remember();
}

void CalcEdit::remember()
{
    m_lastText = text();
    m_lastCursor = cursorPosition();
    m_lastSelectionStart = selectionStart();
    m_lastSelectionLength = int(selectedText().size());
}

void CalcEdit::checkEdit(const QString &edited)
{
    if (m_restoring)
        return;
    // Every route into the text ends here: typing, replacing a selection,
    // pasting, dropping, middle-click pasting, undo and redo, and input methods.
    if (onlyDeletes(m_lastText, m_lastSelectionStart, m_lastSelectionLength, edited) ||
        NumericText::acceptsTyped(edited, decimalSeparator())) {
        remember();
        return;
    }
    m_restoring = true;
    setText(m_lastText);
    if (m_lastSelectionStart >= 0)
        setSelection(m_lastSelectionStart, m_lastSelectionLength);
    else
        setCursorPosition(m_lastCursor);
    m_restoring = false;
    QApplication::beep();
    Q_EMIT editRefused();
}

void CalcEdit::showCalculator()
{
    m_popup->popup(mapToGlobal(QPoint(0, height())), value());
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
    QLineEdit::keyPressEvent(event);
}

void CalcEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Text the field wrote itself changes to its editing form (0 empties).
    if (!m_rejected && text() == m_lastText && text() == NumericText::format(m_value, false))
        writeText();
    if (event->reason() != Qt::MouseFocusReason)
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
    m_rejected = true;
    QTimer::singleShot(0, this, [this, typed] {
        Application::showErrorBox(u"'%1' is not a valid floating point value"_s.arg(typed));
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

#include "addons/CalcPopup.h"

#include "addons/CalcEdit.h"
#include "addons/CalculatorKeypad.h"
#include "core/AccessibleFactory.h"
#include "core/NumericText.h"
#include "os/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// A popup window is no child of its window for screen readers, nor of the
// application: on its own it is never found, and its focus belongs to no
// window they know. The calculator hangs below the window it drops from,
// which lists it (a Dialog does).
class CalculatorAccessible final : public QAccessibleWidget
{
public:
    explicit CalculatorAccessible(CalcPopup *popup)
        : QAccessibleWidget(popup, QAccessible::Grouping)
    {}

    QAccessibleInterface *parent() const override
    {
        const QWidget *field = widget()->parentWidget();
        return field ? QAccessible::queryAccessibleInterface(field->window())
                     : QAccessibleWidget::parent();
    }
};

QAccessibleInterface *calculatorAccessible(const QString &, QObject *object)
{
    auto *popup = qobject_cast<CalcPopup *>(object);
    return popup ? new CalculatorAccessible(popup) : nullptr;
}

} // namespace

QChar CalcPopup::decimalSeparator() const
{
    // The field's own: a popup window does not inherit its parent's locale.
    return NumericText::decimalSeparator(parentWidget() ? parentWidget()->locale() : QLocale());
}

CalcPopup::CalcPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    installAccessibleFactory(calculatorAccessible);
    setObjectName(u"calculator"_s);
    setAccessibleName(u"Hesap makinesi"_s);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    auto *grid = new QGridLayout(this);
    const int gap = fontMetrics().height() / 4;
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);

    // The display holds the focus while the keys take none: screen readers
    // say the number it shows as its name, again at each change.
    m_display = new QLabel(this);
    m_display->setObjectName(u"display"_s);
    m_display->setAccessibleDescription(u"Gösterge"_s);
    m_display->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_display);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setMinimumHeight(fontMetrics().height() * 3 / 2);
    m_display->setMargin(gap);
    grid->addWidget(m_display, 0, 0, 1, CalculatorKeypad::columns);

    const int side = fontMetrics().height() * 2;
    for (qsizetype i = 0; i < qsizetype(CalculatorKeypad::keys.size()); ++i) {
        const CalculatorKey &entry = CalculatorKeypad::keys[i];
        auto *key = new QToolButton(this);
        key->setText(entry.caption.isEmpty() ? QString(decimalSeparator())
                                             : entry.caption.toString());
        key->setAccessibleName(entry.spokenName.toString());
        key->setFocusPolicy(Qt::NoFocus);
        key->setFixedSize(side, side * 3 / 4 + gap);
        key->setAutoRaise(false);
        connect(key, &QToolButton::clicked, this, [this, &entry] { press(entry); });
        grid->addWidget(key, int(i / CalculatorKeypad::columns) + 1,
                        int(i % CalculatorKeypad::columns));
        m_buttons.append(key);
    }
    refresh();
}

void CalcPopup::popup(const QPoint &topLeft, double value)
{
    m_calculator = Calculator(value);
    refresh();
    adjustSize();
    move(topLeft);
    show();
    setFocus(Qt::PopupFocusReason);
}

QString CalcPopup::displayText() const
{
    return m_display->text();
}

QToolButton *CalcPopup::button(const QString &text) const
{
    for (QToolButton *key : m_buttons) {
        if (key->text() == text)
            return key;
    }
    return nullptr;
}

void CalcPopup::refresh()
{
    m_display->setText(m_calculator.display(decimalSeparator()));
}

void CalcPopup::finish()
{
    // The field holds the result before the focus goes back to it, so that
    // the focus brings screen readers the new number, not the old one.
    if (!m_calculator.hasError())
        Q_EMIT resultChosen(m_calculator.value());
    close();
}

void CalcPopup::press(const CalculatorKey &key)
{
    const QString before = displayText();
    m_calculator.press(key.key);
    if (Calculator::finishes(key.key)) {
        // The field takes the result, and the screen reader reads it there.
        finish();
        return;
    }
    refresh();
    tellDisplay(before, key);
}

// Orca says each key as it is typed but passes over a label's new name, so
// what the display shows is told here, unless the key's echo said it already
// (a digit that starts a number).
void CalcPopup::tellDisplay(const QString &before, const CalculatorKey &key)
{
    const QString shown = displayText();
    if (shown == before || shown == key.typed || shown == key.caption)
        return;
    (m_announcer ? *m_announcer : Announcer::desktop()).say(shown, QString());
}

void CalcPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (const CalculatorKey *key = CalculatorKeypad::find(Qt::Key(event->key()), event->text())) {
        press(*key);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace platform

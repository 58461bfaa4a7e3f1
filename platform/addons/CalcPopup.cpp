#include "addons/CalcPopup.h"

#include "addons/CalcEdit.h"
#include "addons/CalculatorKeypad.h"
#include "core/NumericText.h"
#include "os/Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QList<CalcPopup *> shownCalculators(const QWidget *window)
{
    QList<CalcPopup *> shown;
    for (CalcPopup *popup : window->findChildren<CalcPopup *>()) {
        if (popup->isVisible())
            shown << popup;
    }
    return shown;
}

// A popup window is no child of its window for screen readers, nor of the
// application: on its own it is never found, and its focus belongs to no
// window they know. The calculator hangs below the window it drops from.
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

// A dialog, with the calculators shown below its fields after its own children.
class DialogAccessible final : public QAccessibleWidget
{
public:
    explicit DialogAccessible(QDialog *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + int(shownCalculators(widget()).size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<CalcPopup *> calculators = shownCalculators(widget());
        return index - own < calculators.size()
                   ? QAccessible::queryAccessibleInterface(calculators.at(index - own))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleWidget::indexOfChild(child);
        if (own >= 0 || !child)
            return own;
        const auto *calculator = qobject_cast<CalcPopup *>(child->object());
        const qsizetype at = shownCalculators(widget()).indexOf(calculator);
        return at < 0 ? -1 : QAccessibleWidget::childCount() + int(at);
    }
};

QAccessibleInterface *calculatorFactory(const QString &, QObject *object)
{
    if (auto *popup = qobject_cast<CalcPopup *>(object))
        return new CalculatorAccessible(popup);
    auto *dialog = qobject_cast<QDialog *>(object);
    if (dialog && dialog->isWindow() && !qobject_cast<QMessageBox *>(dialog))
        return new DialogAccessible(dialog);
    return nullptr;
}

} // namespace

namespace {
// The first of two to go would take the other's factories with it.
int calculatorAccessibilityAlive = 0;
} // namespace

CalculatorAccessibility::CalculatorAccessibility()
{
    Q_ASSERT_X(calculatorAccessibilityAlive == 0, "CalculatorAccessibility", "one at a time");
    ++calculatorAccessibilityAlive;
    QAccessible::installFactory(numericFieldAccessible);
    QAccessible::installFactory(calculatorFactory);
}

CalculatorAccessibility::~CalculatorAccessibility()
{
    QAccessible::removeFactory(calculatorFactory);
    QAccessible::removeFactory(numericFieldAccessible);
    --calculatorAccessibilityAlive;
}

QChar CalcPopup::decimalSeparator() const
{
    // The field's own: a popup window does not inherit its parent's locale.
    return NumericText::decimalSeparator(parentWidget() ? parentWidget()->locale() : QLocale());
}

CalcPopup::CalcPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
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
    Announcer::current().say(shown, QString());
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

/*
 * Keeps a caption and its look in plain fields; the setters for the look return early on an equal
 * value and otherwise refit, repaint or both. What changes the caption's extent goes through
 * adjustBounds, which measures the text much as paintEvent draws it. The mouse handlers emit the
 * signals and drive two pieces of state: a remembered left press that may become a click on
 * release, and a one-shot timer that starts again as the pointer moves and finally shows the hint.
 */
#include "widgets/Label.h"

#include "core/DeviceText.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace platform {

namespace {

// The text as it reads on screen: "&&" is one "&", a lone "&" marks the next
// character and is not shown.
QString withoutAccelerators(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                shown.append(u'&');
            // Steps past the "&" to the character it marks. In "A&&B" that is the second "&",
            // already appended above, so the test below leaves it out and the result is "A&B"; an
            // "&" at the very end simply vanishes.
            ++i;
            if (i < text.size() && text[i] != u'&')
                shown.append(text[i]);
            continue;
        }
        shown.append(text[i]);
    }
    return shown;
}

} // namespace

Label::Label(QWidget *parent) : QWidget(parent)
{
    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(hintPause);
    connect(&m_hintTimer, &QTimer::timeout, this, &Label::showHintNow);
    // Hints show whether or not the window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void Label::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(m_showAccelChar ? withoutAccelerators(displayCaption()) : displayCaption());
    adjustBounds();
    update();
}

void Label::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_parentColor = false;
    update();
}

void Label::setParentColor(bool on)
{
    if (on == m_parentColor)
        return;
    m_parentColor = on;
    update();
}

void Label::setTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void Label::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    adjustBounds();
}

void Label::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    adjustBounds();
    update();
}

void Label::setShowAccelChar(bool on)
{
    if (on == m_showAccelChar)
        return;
    m_showAccelChar = on;
    adjustBounds();
    update();
}

void Label::setAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    // Alignment moves the text within the label but does not change its extent, so no refit is
    // needed.
    m_alignment = alignment;
    update();
}

void Label::setTextLayout(TTextLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    update();
}

void Label::setHint(const QString &hint)
{
    m_hint = hint;
}

void Label::setShowHint(bool on)
{
    m_showHint = on;
    // Hints need moves without a button held. Turning hints off leaves tracking as it is, since
    // something else may rely on it.
    setMouseTracking(on || hasMouseTracking());
    if (!on)
        cancelHint();
}

QColor Label::backgroundColor() const
{
    if (!m_parentColor)
        return toQColor(m_color);
    // Widgets inherit their parent's palette, so a parent that carries its face colour there, as
    // Panel does, is followed.
    return palette().color(QPalette::Window);
}

QString Label::displayCaption() const
{
    QString text = m_caption;
    // The pairs go first; otherwise "\r\n" would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

int Label::alignmentFlags() const
{
    // Keeps left at the left in right-to-left layouts too.
    int flags = Qt::AlignAbsolute;
    switch (m_alignment) {
    case taLeftJustify:
        flags |= Qt::AlignLeft;
        break;
    case taRightJustify:
        flags |= Qt::AlignRight;
        break;
    case taCenter:
        flags |= Qt::AlignHCenter;
        break;
    }
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

void Label::adjustBounds()
{
    if (!m_autoSize)
        return;
    int flags = alignmentFlags() | Qt::TextExpandTabs;
    QRect bounds(0, 0, 1 << 20, 1 << 20);
    if (m_wordWrap) {
        flags |= Qt::TextWordWrap;
        // Wrapping breaks at the present width, so the result depends on the width the label has
        // when this runs.
        bounds.setWidth(width());
    }
    // Only the size is used, not the position. An empty caption still gets the height of one line.
    const QRect needed = fontMetrics().boundingRect(bounds, flags, displayCaption());
    // The left and top edges stay where they are.
    resize(std::max(needed.width(), 0), std::max(needed.height(), fontMetrics().height()));
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), backgroundColor());
    int flags = alignmentFlags() | Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    switch (m_layout) {
    case tlTop:
        flags |= Qt::AlignTop;
        break;
    case tlCenter:
        flags |= Qt::AlignVCenter;
        break;
    case tlBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : toQColor(clGrayText));
    const DeviceText text(painter, rect());
    painter.drawText(text.rect(), flags, displayCaption());
}

void Label::mousePressEvent(QMouseEvent *event)
{
    cancelHint();
    if (event->button() == Qt::LeftButton)
        m_clickPressed = true;
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    QWidget::mousePressEvent(event);
}

// The second press of a double click: it starts no click of its own.
void Label::mouseDoubleClickEvent(QMouseEvent *event)
{
    cancelHint();
    Q_EMIT mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_clickPressed = false;
        Q_EMIT doubleClicked();
    }
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseUp(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The mouse is let go before clicked is emitted, so that a handler does not run while the
    // label still holds it.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    const bool click = m_clickPressed;
    // Cleared wherever the release lands, so a press that is released outside leaves nothing
    // behind for a later release.
    m_clickPressed = false;
    if (click && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->modifiers(), event->position().toPoint());
    // Moves also arrive from outside while a button is held or the mouse is grabbed; those must
    // not start the wait.
    if (rect().contains(event->position().toPoint()))
        restartHint();
    QWidget::mouseMoveEvent(event);
}

void Label::enterEvent(QEnterEvent *event)
{
    Q_EMIT mouseEntered();
    QWidget::enterEvent(event);
}

void Label::leaveEvent(QEvent *event)
{
    cancelHint();
    Q_EMIT mouseLeft();
    QWidget::leaveEvent(event);
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    QWidget::changeEvent(event);
}

void Label::restartHint()
{
    // Starting a running timer begins its interval again, so the pause counts from the last move.
    if (m_showHint && !m_hint.isEmpty() && !m_hintShown)
        m_hintTimer.start();
}

void Label::cancelHint()
{
    m_hintTimer.stop();
    m_hintShown = false;
}

void Label::showHintNow()
{
    // The label may have been hidden while the timer ran.
    if (!isVisible())
        return;
    m_hintShown = true;
    QToolTip::showText(QCursor::pos(), m_hint, this, rect(), hintHidePause);
}

} // namespace platform

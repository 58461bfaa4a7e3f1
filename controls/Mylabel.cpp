/*
 * Paints a caption with up to two shifted shade copies beneath it, and reports when the pointer
 * leaves. The setters store a value and request a repaint, which reaches DrawShadedText through
 * paintEvent. The light shade and its saved copy are tied together by the lock, so setAShadeLTSet
 * swaps them as a pair. Leaving is detected from mouse moves alone: the first move grabs the
 * mouse, and a later one outside the bounds releases it and emits OnMouseOut.
 */
#include "Mylabel.h"

#include <QMouseEvent>
#include <QPainter>

using namespace platform;

TmyLabel3d::TmyLabel3d(QWidget *parent) : Label(parent)
{
    setTransparent(true);
    setParentColor(false);
    // Moves are watched even with no button down, to see the pointer leave.
    setMouseTracking(true);
}

QStringList TmyLabel3d::storedProperties() const
{
    QStringList stored;
    if (m_style3D != defaultStyle3D)
        stored << QStringLiteral("AStyle3D");
    if (m_shadeRightBottom != defaultShadeRightBottom)
        stored << QStringLiteral("AShadeRightBottom");
    if (m_shadeLeftTop != defaultShadeLeftTop)
        stored << QStringLiteral("AShadeLeftTop");
    if (m_hShadeOffSet != defaultHShadeOffSet)
        stored << QStringLiteral("AHShadeOffSet");
    if (m_vShadeOffSet != defaultVShadeOffSet)
        stored << QStringLiteral("AVShadeOffSet");
    // An untouched label lists this name alone, since its lock is off and the declared default is
    // on.
    if (m_shadeLTSet != defaultShadeLTSet)
        stored << QStringLiteral("AShadeLTSet");
    return stored;
}

void TmyLabel3d::setAStyle3D(T3DEffect style)
{
    if (style == m_style3D)
        return;
    m_style3D = style;
    update();
}

void TmyLabel3d::setAShadeRightBottom(TColor color)
{
    if (color == m_shadeRightBottom)
        return;
    m_shadeRightBottom = color;
    update();
}

void TmyLabel3d::setAShadeLeftTop(TColor color)
{
    if (color == m_shadeLeftTop || m_shadeLTSet)
        return;
    m_shadeLeftTop = color;
    update();
}

void TmyLabel3d::setAHShadeOffSet(int offset)
{
    if (offset == m_hShadeOffSet)
        return;
    m_hShadeOffSet = offset;
    update();
}

void TmyLabel3d::setAVShadeOffSet(int offset)
{
    if (offset == m_vShadeOffSet)
        return;
    m_vShadeOffSet = offset;
    update();
}

void TmyLabel3d::setAShadeLTSet(bool on)
{
    // Only a real change may swap the colours: turning the lock on twice would save white over the
    // colour put aside, and turning it off could not bring that back.
    if (on != m_shadeLTSet) {
        m_shadeLTSet = on;
        if (on) {
            m_savedShadeLeftTop = m_shadeLeftTop;
            m_shadeLeftTop = clWhite;
        } else {
            m_shadeLeftTop = m_savedShadeLeftTop;
        }
    }
    // Repainted whether or not the lock changed.
    update();
}

void TmyLabel3d::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!transparent())
        painter.fillRect(rect(), backgroundColor());
    // Always from the top, broken at the width, left to right: the base's
    // layout, word wrap and direction play no part.
    const int flags = alignmentFlags() | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextWordWrap;
    DrawShadedText(painter, rect(), flags);
}

void TmyLabel3d::DrawShadedText(QPainter &painter, const QRect &textRect, int flags)
{
    const QString text = displayCaption();
    painter.setFont(font());
    painter.setClipRect(rect());
    painter.setLayoutDirection(Qt::LeftToRight);

    struct Copy {
        QPoint offset;
        TColor color;
    };
    // Two slots are enough: Resit3d and Raised3d fill both, Shadowed3d one and Normal3d none.
    Copy copies[2];
    int count = 0;
    switch (m_style3D) {
    case Normal3d:
        break;
    case Resit3d:
        copies[count++] = {QPoint(1, 1), m_shadeLeftTop};
        copies[count++] = {QPoint(-1, -1), m_shadeRightBottom};
        break;
    case Raised3d:
        copies[count++] = {QPoint(1, 1), m_shadeRightBottom};
        copies[count++] = {QPoint(-1, -1), m_shadeLeftTop};
        break;
    case Shadowed3d:
        // With the default offsets 5 and -5 the shadow falls to the right and above the text.
        copies[count++] = {QPoint(m_hShadeOffSet, m_vShadeOffSet), m_shadeRightBottom};
        break;
    }
    for (int i = 0; i < count; ++i) {
        painter.setPen(toQColor(copies[i].color));
        painter.drawText(textRect.translated(copies[i].offset), flags, text);
    }
    // The shades keep their colours when disabled; only the text greys.
    painter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : toQColor(clGrayText));
    painter.drawText(textRect, flags, text);
}

void TmyLabel3d::DoMouseOut()
{
    Q_EMIT OnMouseOut(this);
}

void TmyLabel3d::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->modifiers(), event->position().toPoint());
    // The grab keeps moves coming once the pointer is outside; without it no position beyond the
    // edge would arrive here.
    if (QWidget::mouseGrabber() != this)
        grabMouse();
    // A grab can fail, for instance on a hidden widget, and then leaving cannot be tracked.
    if (QWidget::mouseGrabber() != this)
        return;

    const QPoint at = event->position().toPoint();
    // The column just right of the control and the row just below it count as inside.
    const bool outside = at.x() < 0 || at.y() < 0 || at.x() > width() || at.y() > height();
    if (outside) {
        // Released before the signal, so slots run with the mouse free. The next move inside grabs
        // again, which gives one signal per visit.
        releaseMouse();
        cancelHint();
        DoMouseOut();
        return;
    }
    restartHint();
}

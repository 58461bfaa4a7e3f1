/*
 * Holds a caption and two colours and paints them as a bevelled box. Each setter returns early on
 * an equal value, so only a real change schedules a repaint.
 */
#include "Panel.h"

#include <QPainter>
#include <qdrawutil.h>

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    // Qt then no longer clears the background first, so paintEvent must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void Panel::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Panel::setFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(rect(), toQColor(m_color, pal));
    qDrawShadePanel(&painter, rect(), pal, false, 1);
    if (m_caption.isEmpty())
        return;
    painter.setPen(toQColor(m_fontColor, pal));
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine,
                     m_caption);
}

/*
 * Turns a layout rectangle into whole device pixels once, in the constructor, and works on that
 * rectangle from then on. Each line drawn takes its width off the rectangle, so lines are called
 * from the outermost inwards and the fill comes last. Painting goes through one helper that
 * cancels the painter's transformation.
 */
#include "widgets/DeviceFrame.h"

#include <QPainter>

#include <algorithm>

namespace platform {

DeviceFrame::DeviceFrame(QPainter &painter, const QRect &rect)
    : m_painter(painter), m_toDevice(painter.deviceTransform())
{
    // Rounded as the raster engine rounds the edges of a filled rectangle, and
    // so as the widget's own area on the screen is.
    const QPointF topLeft = m_toDevice.map(QPointF(rect.topLeft()));
    const QPointF end =
        m_toDevice.map(QPointF(rect.left() + rect.width(), rect.top() + rect.height()));
    // QRect's corners are inclusive, hence the 1 taken off: a width of 10 at scale 1.25 ends at
    // 12.5, rounded to 13, so the last column is 12.
    m_inside = QRect(QPoint(qRound(topLeft.x()), qRound(topLeft.y())),
                     QPoint(qRound(end.x()) - 1, qRound(end.y()) - 1));
    m_lineWidth = std::max(1, int(m_toDevice.m11()));
}

void DeviceFrame::fillDevice(const QRect &area, const QColor &color)
{
    if (area.isEmpty())
        return;
    m_painter.save();
    // Device pixels, whatever the painter's transformation.
    m_painter.setWorldTransform(m_painter.deviceTransform().inverted() *
                                m_painter.worldTransform());
    m_painter.fillRect(area, color);
    m_painter.restore();
}

void DeviceFrame::line(const QColor &topLeft, const QColor &bottomRight)
{
    const QRect r = m_inside;
    const int w = std::min({m_lineWidth, r.width(), r.height()});
    if (w <= 0)
        return;
    fillDevice(QRect(r.left(), r.top(), r.width(), w), topLeft);
    fillDevice(QRect(r.left(), r.top(), w, r.height()), topLeft);
    fillDevice(QRect(r.left(), r.bottom() - w + 1, r.width(), w), bottomRight);
    fillDevice(QRect(r.right() - w + 1, r.top(), w, r.height()), bottomRight);
    // Once opposite sides have met, this rectangle is empty, and later lines and fills draw
    // nothing.
    m_inside = r.adjusted(w, w, -w, -w);
}

void DeviceFrame::fill(const QColor &color)
{
    fillDevice(m_inside, color);
}

QRectF DeviceFrame::inside() const
{
    return m_toDevice.inverted().mapRect(QRectF(m_inside));
}

} // namespace platform

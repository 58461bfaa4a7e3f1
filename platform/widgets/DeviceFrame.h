#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace platform {

// The layouts' frame lines, one layout pixel each, drawn whole at every scale.
// A line becomes the same whole number of device pixels on every side (the
// scale rounded down, at least one), laid on the outermost device pixels that
// the rectangle covers, where a line drawn in layout pixels would be split,
// blurred or cut off at a scale such as 1.25.
class DeviceFrame
{
public:
    // Frames rect, given in the painter's layout coordinates.
    DeviceFrame(QPainter &painter, const QRect &rect);

    // Draws the next line inwards: its top and left sides in topLeft, its
    // bottom and right sides, which take the two corners they share with the
    // others, in bottomRight.
    void line(const QColor &topLeft, const QColor &bottomRight);
    // Fills what the lines leave inside.
    void fill(const QColor &color);
    // What the lines leave inside, in layout coordinates.
    QRectF inside() const;

private:
    void fillDevice(const QRect &area, const QColor &color);

    QPainter &m_painter;
    QTransform m_toDevice;
    QRect m_inside; // device pixels
    int m_lineWidth = 1;
};

} // namespace platform

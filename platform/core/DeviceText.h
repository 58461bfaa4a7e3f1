#pragma once

#include <QRectF>

class QPainter;

namespace platform {

// Text in a bitmap font, drawn in the device's own pixels where the layout is
// scaled, as at 120 or 144 dpi. A bitmap face has no outlines: Qt would draw
// the face of the layout's size and scale its glyphs as shapes, blurred and
// a quarter or a half larger than the face the screen's resolution has for
// that size. While one of these lives, its painter works in device pixels
// with the font's pixel size scaled alike, so that the face of that size is
// picked and drawn pixel for pixel; elsewhere (no scale, or a scalable font)
// it changes nothing.
class DeviceText
{
public:
    // rect is in the painter's layout coordinates.
    DeviceText(QPainter &painter, const QRectF &rect);
    ~DeviceText();
    DeviceText(const DeviceText &) = delete;
    DeviceText &operator=(const DeviceText &) = delete;

    // Where to draw the text, in the coordinates the painter now has.
    QRectF rect() const { return m_rect; }

private:
    QPainter &m_painter;
    QRectF m_rect;
    bool m_inDevicePixels = false;
};

} // namespace platform

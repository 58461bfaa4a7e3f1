/*
 * Decides once, in the constructor, whether the painter has to switch to device pixels. If it
 * does, the painter's state is saved there and restored by the destructor, so saves made in
 * between must be balanced by then.
 */
#include "core/DeviceText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace platform {

DeviceText::DeviceText(QPainter &painter, const QRectF &rect) : m_painter(painter), m_rect(rect)
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() != QTransform::TxScale || !qFuzzyCompare(toDevice.m11(), toDevice.m22()))
        return;
    const QFont font = painter.font();
    if (font.pixelSize() <= 0)
        return;
    const QFontInfo face(font);
    if (QFontDatabase::isSmoothlyScalable(face.family()))
        return;
    QFont deviceFont(font);
    // A 13 pixel font at scale 1.25 gives 16.25, rounded to 16; the lower bound of 1 is there
    // because setPixelSize needs a size above zero.
    deviceFont.setPixelSize(std::max(1, qRound(font.pixelSize() * toDevice.m11())));
    painter.save();
    m_inDevicePixels = true;
    // Device pixels, whatever the painter's transformation.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setFont(deviceFont);
    m_rect = toDevice.mapRect(rect);
}

DeviceText::~DeviceText()
{
    if (m_inDevicePixels)
        m_painter.restore();
}

} // namespace platform

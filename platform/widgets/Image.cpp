/*
 * Keeps one picture and paints it, smoothly scaled, over the widget's rectangle; a new picture
 * schedules a repaint, a null one paints nothing.
 */
#include "widgets/Image.h"

#include <QPainter>

namespace platform {

Image::Image(QWidget *parent) : QWidget(parent)
{}

void Image::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

} // namespace platform

/*
 * Paints a one-colour background for a widget whose design size is its minimum.
 */
#include "widgets/ClientArea.h"

#include <QPainter>

namespace platform {

ClientArea::ClientArea(int width, int height, TColor color, QWidget *parent)
    : QWidget(parent), m_designSize(width, height), m_color(color)
{
    setMinimumSize(m_designSize);
}

void ClientArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // rect() is the current size, so an enlarged widget is covered too.
    painter.fillRect(rect(), toQColor(m_color));
}

} // namespace platform

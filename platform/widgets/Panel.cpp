/*
 * Draws a face with optional edges and a centred caption, using DeviceFrame to lay the edges from
 * the outside in. The setters return early on an equal value and otherwise schedule a repaint. The
 * face colour is also copied into the panel's palette, at construction and on each change, so that
 * children inherit it.
 */
#include "widgets/Panel.h"

#include "core/DeviceText.h"
#include "widgets/DeviceFrame.h"

#include <QGuiApplication>
#include <QPainter>

namespace platform {

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background first, so paintEvent must cover the whole rectangle: the
    // lines and the fill together do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    carryFaceInPalette();
}

// Controls on the panel that take their parent's colour find it here.
void Panel::carryFaceInPalette()
{
    QPalette own = palette();
    own.setColor(QPalette::Window, toQColor(m_color));
    setPalette(own);
}

void Panel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

void Panel::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    carryFaceInPalette();
    update();
}

void Panel::setFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void Panel::setBevelOuter(Bevel bevel)
{
    if (bevel == m_bevelOuter)
        return;
    m_bevelOuter = bevel;
    update();
}

void Panel::setSunkenBorder(bool on)
{
    if (on == m_sunkenBorder)
        return;
    m_sunkenBorder = on;
    update();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Bevels in the desktop's light and dark, whatever the panel's face.
    const QPalette desktop = QGuiApplication::palette();
    const QColor light = desktop.color(QPalette::Light);
    const QColor dark = desktop.color(QPalette::Dark);
    DeviceFrame frame(painter, rect());
    // Each line moves the frame inwards, so the border must come before the bevel. With both, the
    // face begins three lines in.
    if (m_sunkenBorder) {
        frame.line(dark, light);
        frame.line(desktop.color(QPalette::Shadow), desktop.color(QPalette::Midlight));
    }
    if (m_bevelOuter == Bevel::Raised)
        frame.line(light, dark);
    else if (m_bevelOuter == Bevel::Lowered)
        frame.line(dark, light);
    frame.fill(toQColor(m_color));
    if (m_caption.isEmpty())
        return;
    painter.setPen(toQColor(m_fontColor));
    // Centred in what the edges leave, not in the whole panel.
    const DeviceText text(painter, frame.inside());
    painter.drawText(text.rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

} // namespace platform

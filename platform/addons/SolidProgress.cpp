#include "addons/SolidProgress.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace platform {

namespace {

// On Wayland each repaint hands the compositor a buffer of the whole window,
// and the next one waits until the compositor gives one back, which it does
// at its own pace: painting every pixel of the fill made a draw's wait many
// times longer there than on X11. Once a frame is as often as the compositor
// shows it anyway. Seen with Qt 6.4.2's Wayland platform (five buffers, the
// sixth repaint waits); tst_solidprogress's pacedRepaints holds the pacing.
int defaultPaintInterval()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return 0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() >= 1 ? screen->refreshRate() : 60;
    return int(std::lround(1000 / rate));
}

} // namespace

SolidProgress::SolidProgress(QWidget *parent)
    : QWidget(parent), m_paintInterval(defaultPaintInterval())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    computeFill();
}

void SolidProgress::setMaximum(int maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = std::max(maximum, m_minimum);
    m_position = std::min(m_position, m_maximum);
    computeFill();
    update();
}

void SolidProgress::setColors(TColor fill, TColor background)
{
    if (fill == m_fillColor && background == m_background)
        return;
    m_fillColor = fill;
    m_background = background;
    update();
}

void SolidProgress::fillChanged()
{
    if (!computeFill())
        return;
    const bool atAnEnd = m_filled == 0 || m_filled >= width() - 2;
    if (m_paintInterval > 0 && !atAnEnd && m_sincePaint.isValid() &&
        !m_sincePaint.hasExpired(m_paintInterval)) {
        // The event loop paints it, should no later fill come first.
        update();
        return;
    }
    repaint();
    m_sincePaint.start();
}

void SolidProgress::setSameFill(std::int64_t from, std::int64_t to)
{
    // Kept inside the range, so that a position in it needs no clamping.
    from = std::max<std::int64_t>(from, m_minimum);
    to = std::min<std::int64_t>(to, std::int64_t(m_maximum) + 1);
    m_sameFillFrom = from;
    m_sameFillSpan = to > from ? std::uint64_t(to - from) : 0;
}

bool SolidProgress::computeFill()
{
    const std::int64_t range = std::int64_t(m_maximum) - m_minimum;
    const std::int64_t inner = width() - 2;
    if (range == 0 || inner < 0) {
        // Nothing to scale by: the fill stays as it was for every position.
        setSameFill(m_minimum, std::int64_t(m_maximum) + 1);
        return false;
    }
    const std::int64_t done = std::int64_t(m_position) - m_minimum;
    // Rounded to the nearest pixel, halves up.
    const std::int64_t filled = (2 * done * inner + range) / (2 * range);

    // The first position whose rounded fill reaches f pixels.
    const auto firstPositionOf = [&](std::int64_t f) -> std::int64_t {
        if (f <= 0)
            return m_minimum;
        const std::int64_t numerator = range * (2 * f - 1);
        const std::int64_t denominator = 2 * inner;
        return m_minimum + (numerator + denominator - 1) / denominator;
    };
    setSameFill(firstPositionOf(filled),
                filled >= inner ? std::int64_t(m_maximum) + 1 : firstPositionOf(filled + 1));

    const bool changed = int(filled) != m_filled;
    m_filled = int(filled);
    return changed;
}

void SolidProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor background = toQColor(m_background);
    painter.fillRect(rect(), background);
    if (m_filled > 0)
        painter.fillRect(1, 1, m_filled, height() - 2, toQColor(m_fillColor));
}

void SolidProgress::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    computeFill();
}

} // namespace platform

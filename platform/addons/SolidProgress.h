#pragma once

#include "core/TColor.h"

#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace platform {

// A solid progress bar without text or border that repaints itself at once,
// without the event loop, whenever its fill grows or shrinks by a pixel.
class SolidProgress : public QWidget
{
    Q_OBJECT

public:
    explicit SolidProgress(QWidget *parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    // Width of the fill in pixels, between 0 and the width less the frame.
    int filledWidth() const { return m_filled; }

    // Equal values do nothing; otherwise the value is raised to the minimum,
    // a position above it is lowered to it, and the bar is repainted later.
    void setMaximum(int maximum);

    // Equal values do nothing; others are clamped into the range. Only a
    // change of the filled width paints, and then at once.
    void setPosition(int position)
    {
        // The m_sameFillSpan positions from m_sameFillFrom lie inside the range and
        // give the present fill: one comparison decides, nothing to clamp.
        if (std::uint64_t(std::int64_t(position) - m_sameFillFrom) < m_sameFillSpan) {
            m_position = position;
            return;
        }
        if (position == m_position)
            return;
        m_position = std::clamp(position, m_minimum, m_maximum);
        fillChanged();
    }

    void setColors(TColor fill, TColor background);

    // At most one repaint in each interval of this many milliseconds while
    // the fill is between its ends; the empty and the full bar are painted at
    // once. 0 paints every pixel of fill, as on most window systems; where a
    // compositor takes each repaint, one a frame.
    void setPaintInterval(int milliseconds) { m_paintInterval = milliseconds; }
    int paintInterval() const { return m_paintInterval; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillChanged();
    void setSameFill(std::int64_t from, std::int64_t to);
    // Recomputes the fill and the positions that keep it; returns whether it changed.
    bool computeFill();

    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
    int m_filled = 0;
    std::int64_t m_sameFillFrom = 0;
    std::uint64_t m_sameFillSpan = 0;
    int m_paintInterval = 0;
    QElapsedTimer m_sincePaint;
    TColor m_fillColor = clMaroon;
    TColor m_background = clSilver;
};

} // namespace platform

#pragma once

#include "core/TColor.h"

#include <QWidget>

namespace platform {

// A window's client area: a face in one colour on which the controls sit at
// fixed positions, so that a larger window only shows more of the face. Its
// colour is not handed on to the controls.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    ClientArea(int width, int height, TColor color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return m_designSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_designSize;
    TColor m_color;
};

} // namespace platform

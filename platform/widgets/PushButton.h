#pragma once

#include "core/TColor.h"

#include <QPushButton>

namespace platform {

// A push button that Enter presses while it has the focus, like Space, and
// that never becomes a dialog's default: Enter elsewhere leaves it alone.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget *parent = nullptr);

    // The caption's colour while the button is enabled; disabled, it is
    // greyed as the desktop greys any disabled button.
    void setFontColor(TColor color);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform

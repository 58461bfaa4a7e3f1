#pragma once

#include <QPushButton>

// A push button that Enter presses while it has the focus, like Space, and
// that never becomes a dialog's default: Enter elsewhere leaves it alone.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit PushButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

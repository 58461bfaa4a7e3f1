#pragma once

#include <QMessageBox>

namespace platform {

// A message box centred like every window of the program, not placed over
// its parent by Qt. A message box sets its own size as it is shown: it is
// centred after that. Placed by Qt 6.4.2 or 6.8.2, the close question's frame
// is 22 px above the screen's centre under openbox, and e2e_windowmanagers
// (its placement) fails under every window manager.
class CenteredBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit CenteredBox(QWidget *parent);
    CenteredBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace platform

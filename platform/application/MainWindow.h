#pragma once

#include <QMainWindow>

namespace platform {

// The program's main window, with the focus rules that the desktop's own
// main windows follow:
//
// Activated while none of its controls has the focus, it gives the focus to
// its first enabled tab stop, or else keeps it itself: so after a dialog
// closes, or the window is restored, the draw button has the focus again
// once it is enabled.
//
// Holding the focus itself, as after its focused control was disabled, it
// tells screen readers so. Qt tells them only that the control lost the
// focus: they would go on believing the control has it, and say nothing
// when it really gets it back.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    // The activation rule applied now to window (a main window or a dialog)
    // whose reactivation is decided at once, as a box over it closes: a
    // control that is enabled afterwards must not take the focus when the
    // window system gets round to the reactivation.
    static void focusAsReactivated(QWidget *window);

private:
    class ActivationRule;

    ActivationRule *m_activationRule = nullptr;
};

// The program's main window while it is shown, or none.
MainWindow *shownMainWindow();

} // namespace platform

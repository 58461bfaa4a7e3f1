#pragma once

#include <QMenuBar>
#include <QPointer>

namespace platform {

// A main window's menu bar as the desktop's menu bars behave at the keyboard:
// F10 enters and leaves keyboard mode as a lone Alt does, the item selected
// there is drawn highlighted, and choosing an item ends keyboard mode before
// its command runs, so that the focus is back where it was (the control that
// had it, or the window itself) just as after a click with the mouse. A lone
// Alt does the same beside a screen reader, which sees every key first.
class MainMenu : public QMenuBar
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget *window);

protected:
    bool event(QEvent *event) override;
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;

private:
    void toggleKeyboardMode();
    // Gives the focus back to where it was before keyboard mode began.
    void leaveKeyboardMode();

    // What had the focus when keyboard mode began; null for the window itself.
    QPointer<QWidget> m_focusBefore;
    bool m_hadFocus = false;
};

} // namespace platform

#pragma once

#include <QMetaObject>

#include <memory>

class QObject;
class QWidget;

namespace platform {

// A main window holds the focus itself when none of its controls does, as
// after its focused control was disabled. Screen readers hear of it: Qt tells
// them only that the control lost the focus, so they would go on believing
// the control has it and say nothing when it really gets it back.
// With the accessible form of a box that
// carries the property titleIsItsRole: its title, being the word screen
// readers say for its role, is left out of its name.
inline constexpr char titleIsItsRole[] = "titleIsItsRole";

// A main window that becomes active while none of its controls has the focus
// gives it to its first enabled tab stop, or else keeps it itself: so after a
// dialog closes, or the window is restored, the draw button has the focus
// again once it is enabled.
//
// Both rules hold for the application's windows while a FocusRules lives,
// which the program makes at its start; one at a time.
class FocusRules
{
public:
    FocusRules();
    ~FocusRules();
    FocusRules(const FocusRules &) = delete;
    FocusRules &operator=(const FocusRules &) = delete;

private:
    std::unique_ptr<QObject> m_activationRule;
    QMetaObject::Connection m_focusReports;
};

// The same rule, applied now, for a window whose reactivation is decided at
// once (as a message box closes): a control that is enabled afterwards must
// not take the focus when the window system gets round to the reactivation.
void focusAsReactivated(QWidget *window);

} // namespace platform

#include "os/AccessibilityBus.h"

namespace platform {

// UI Automation has no bus to join: screen readers ask the window itself.
void beforeAccessibilityStarts(bool)
{}

void keepOnAccessibilityBus(QObject *)
{}

} // namespace platform

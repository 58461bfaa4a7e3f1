#pragma once

class QObject;

namespace platform {

// Qt's accessibility bridge joins the accessibility bus once, as the program
// starts: a bus it could not reach then (the session bus, where the bus's
// launcher is asked for its address, was frozen) or one that was started
// again later would never hear of the program, and a screen reader started
// afterwards would find nothing to read.

// Before the application object exists. Where the session bus did not answer
// in time, the bridge starts off the bus, so that it does not hold up the
// window asking the bus for the way there; it joins once the bus answers.
void beforeAccessibilityStarts(bool sessionBusAnswered);

// With the application object, before any window: starts the bridge, and from
// then on puts it on every accessibility bus the launcher starts.
void keepOnAccessibilityBus(QObject *application);

} // namespace platform

#pragma once

#include <functional>

class QObject;

namespace platform {

// Where the desktop has no session bus, makes the program do without one:
// left to itself, the first connection to the bus (Qt's accessibility bridge
// makes one at start) would launch a bus for the X display, which outlives the
// program. A bus the desktop runs is used as ever. Call before the
// application object exists.
void doWithoutAbsentSessionBus();

// Whether the session bus answers a greeting within a moment. Qt's first
// connection to the bus is made on the main thread and waits for as long as
// the bus does: a bus that is frozen would keep the window from showing at
// all. False when it did not answer in time; it is then asked on, in the
// background. True where there is no bus to ask, or one that refuses at once.
// Call once, before the application object exists.
bool sessionBusAnswersSoon();

// Runs then on the main thread once the session bus has answered: at once if
// it has (or there is none to wait for), otherwise as soon as it does, unless
// context is gone by then.
void whenSessionBusAnswers(QObject *context, std::function<void()> then);

} // namespace platform

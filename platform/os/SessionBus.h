#pragma once

#include <functional>

class QObject;
class QString;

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

// The same for the bus at a D-Bus address (the accessibility bus): whether it
// answers a greeting within a moment; where it does not, whenLate runs on the
// main thread once it does, unless context is gone by then. True where there
// is no bus to ask there, or one that refuses at once.
bool busAnswersSoon(const QString &address, QObject *context, std::function<void()> whenLate);

// Runs then on the main thread once the bus at address has answered: at once
// if there is no bus to wait for there, otherwise as soon as it answers,
// unless context is gone by then; never waits.
void whenBusAnswers(const QString &address, QObject *context, std::function<void()> then);

// Where the session bus did not answer in time: the parts of Qt that would
// ask it on the main thread while the application object is made are told to
// do without it. Call before the application object exists.
void startQtOffSessionBus(bool sessionBusAnswered);

// Once the application object exists: what startQtOffSessionBus put in the
// environment is taken out again, so that the programs started from here on
// (the browser the About box opens) do not inherit it.
void qtStartedOffSessionBus();

} // namespace platform

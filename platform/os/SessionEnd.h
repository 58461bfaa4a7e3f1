#pragma once

#include <functional>

class QObject;

namespace platform {

// The session manager never restarts the program: every run starts a fresh
// game. Called once, with the application object.
void neverRestartWithSession();

// Each request of the session manager to end the session is put to mayEnd,
// with whether the user may be asked; its false refuses the end. Neither
// Qt's X11 nor its Windows session code tells a checkpoint from the end (on
// Windows every request is an end), so each request is taken for the end.
// Holds while context lives.
void onSessionEnd(QObject *context, std::function<bool(bool interactionAllowed)> mayEnd);

} // namespace platform

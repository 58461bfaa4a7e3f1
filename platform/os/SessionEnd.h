#pragma once

#include <functional>

class QObject;

namespace platform {

// The session manager never restarts the program: every run starts a fresh
// game. Qt 6.4.2 and 6.8.2 register RestartIfRunning unless told otherwise
// (e2e_session registersNeverToBeRestarted). Called once, with the
// application object.
void neverRestartWithSession();

// Each request of the session manager to end the session is put to mayEnd,
// with whether the user may be asked; its false refuses the end. Neither
// Qt's X11 nor its Windows session code tells a checkpoint from the end (on
// Windows every request is an end), so each request is taken for the end.
// Holds while context lives.
void onSessionEnd(QObject *context, std::function<bool(bool interactionAllowed)> mayEnd);

// One request of the session manager to end the session, as its answer sees it.
class SessionEndRequest
{
public:
    virtual ~SessionEndRequest() = default;
    virtual bool allowsInteraction() const = 0;
    // Refuses the end.
    virtual void cancel() = 0;
    // Tells the manager that the interaction with the user is over.
    virtual void release() = 0;
};

// What onSessionEnd answers each request: mayEnd's false cancels it; true,
// after an interaction, releases it. Not released too on a refusal: Qt's X11
// code would tell the manager that the interaction was over and the end
// could go on, then ask to interact once more only to cancel. Seen on Qt
// 6.4.2 and 6.8.2; released, e2e_session endOfSession (its refusals) fails.
void answerSessionEnd(SessionEndRequest &request,
                      const std::function<bool(bool interactionAllowed)> &mayEnd);

} // namespace platform

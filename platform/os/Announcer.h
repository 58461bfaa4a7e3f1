#pragma once

#include <QString>

namespace platform {

// Tells a screen-reader user something that happened away from the focus,
// such as a number just drawn. It speaks only while a screen reader is
// running; for everybody else the program stays silent and starts no speech
// service. Saying never waits for the speech service: a service that is slow,
// frozen or gone costs the sentence at most, never the board.
class Announcer
{
public:
    virtual ~Announcer() = default;

    // One short sentence, spoken after whatever the screen reader is saying,
    // in the order said and at most once. state is what holds once it has
    // happened ("Son çekilen 36. Kalan 89"): where speech was held up and
    // sentences came too late to be said, the caller hears the newest state
    // instead, once, when speech is back.
    virtual void say(const QString &text, const QString &state) = 0;

    // The desktop's own, made on first use; needs the application object.
    static Announcer &desktop();
};

} // namespace platform

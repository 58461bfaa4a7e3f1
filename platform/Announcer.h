#pragma once

#include <QString>

// Tells a screen-reader user something that happened away from the focus,
// such as a number just drawn. It speaks only while a screen reader is
// running; for everybody else the program stays silent and starts no speech
// service.
class Announcer
{
public:
    virtual ~Announcer() = default;

    // One short sentence, spoken after whatever the screen reader is saying.
    virtual void say(const QString &text) = 0;

    // The desktop's announcer, unless a test has put its own in place.
    static Announcer &current();
    // Puts announcer in place of the desktop's, nullptr brings that back; the
    // caller keeps it alive while it is in place.
    static void replace(Announcer *announcer);
};

/*
 * Callers get the replacement while one is set, otherwise the desktop's own; passing null to
 * replace brings that back.
 */
#include "os/Announcer.h"

namespace platform {

namespace {

Announcer *replacement = nullptr;

} // namespace

Announcer &Announcer::current()
{
    if (replacement)
        return *replacement;
    return desktop();
}

void Announcer::replace(Announcer *announcer)
{
    replacement = announcer;
}

} // namespace platform

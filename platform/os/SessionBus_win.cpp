/*
 * With no bus to wait for, both checks return true at once, and the two deferring calls run their
 * callback before returning, ignoring context.
 */
#include "os/SessionBus.h"

namespace platform {

// Windows has no session bus to launch.
void doWithoutAbsentSessionBus()
{}

bool sessionBusAnswersSoon()
{
    return true;
}

void whenSessionBusAnswers(QObject *, std::function<void()> then)
{
    then();
}

bool busAnswersSoon(const QString &, QObject *, std::function<void()>)
{
    return true;
}

void whenBusAnswers(const QString &, QObject *, std::function<void()> then)
{
    then();
}

void startQtOffSessionBus(bool)
{}

void qtStartedOffSessionBus()
{}

} // namespace platform

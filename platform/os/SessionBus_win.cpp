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

} // namespace platform

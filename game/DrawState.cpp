/*
 * Records which numbers are out, picks the next at random and works out a cell's state. The table,
 * the counter and the last two numbers change together in drawNumber and start over together in
 * resetGame.
 */
#include "DrawState.h"

#include <algorithm>
#include <chrono>
#include <utility>

DrawState::DrawState() : DrawState(&DrawState::clockSeed)
{}

DrawState::DrawState(SeedSource seeds) : m_seeds(std::move(seeds))
{
    seed();
}

std::uint64_t DrawState::clockSeed()
{
    using Clock = std::conditional_t<std::chrono::high_resolution_clock::is_steady,
                                     std::chrono::high_resolution_clock, std::chrono::steady_clock>;
    // With last at 100 and a clock still reading 100, max(100, 101) gives 101.
    static std::uint64_t last = 0;
    const auto now = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    // Two quick new games within one tick of a coarse clock would play the
    // same order.
    last = std::max(now, last + 1);
    return last;
}

void DrawState::seed()
{
    m_random.seed(m_seeds());
}

void DrawState::resetGame()
{
    drawnTable.fill(0);
    seed();
    remainingCount = highestNumber;
    lastDrawn = 0;
    previousDrawn = 0;
}

bool DrawState::hasUndrawn() const
{
    for (std::int32_t n = 1; n <= highestNumber; ++n) {
        if (drawnTable[n] == 0)
            return true;
    }
    return false;
}

std::int32_t DrawState::drawNumber()
{
    // By rejection over 0..90: 0 and numbers already out are thrown back.
    std::int32_t n;
    // The fewer numbers are left, the longer this runs: the last one takes 91 tries on average.
    do {
        n = m_random.below(highestNumber + 1);
    } while (n == 0 || drawnTable[n] != 0);

    drawnTable[n] = n;
    // Copied before lastDrawn is overwritten, or both would hold n.
    previousDrawn = lastDrawn;
    lastDrawn = n;
    --remainingCount;
    return n;
}

// The two newest numbers are in the table too, so they must be tested before it.
CellState DrawState::cellStateOf(std::int32_t n) const
{
    if (n == lastDrawn)
        return CellState::Current;
    if (n == previousDrawn)
        return CellState::Previous;
    if (drawnTable[n] != 0)
        return CellState::Earlier;
    return CellState::Undrawn;
}

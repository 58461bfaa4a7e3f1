#pragma once

#include "RandomSource.h"
#include <array>
#include <cstdint>

#include <functional>

// The state of one board cell.
enum class CellState { Undrawn, Current, Previous, Earlier };

// One game of Tombala as the caller's board keeps it, and the draw speed,
// which outlives the games.
class DrawState
{
public:
    // Yields a fresh seed each time it is called: once at creation and once
    // at every resetGame.
    using SeedSource = std::function<std::uint64_t()>;

    static constexpr std::int32_t highestNumber = 90;
    static constexpr std::int32_t initialDelaySteps = 500000;

    // Seeds from the monotonic high-resolution clock.
    DrawState();
    explicit DrawState(SeedSource seeds);

    // Entry n holds n once number n is out in this game, else 0; entry 0 is always 0.
    std::array<std::int32_t, highestNumber + 1> drawnTable{};
    // The current number; 0 before the first draw of a game.
    std::int32_t lastDrawn = 0;
    // The number before lastDrawn; 0 while fewer than two are out.
    std::int32_t previousDrawn = 0;
    std::int32_t remainingCount = highestNumber;
    // Length of the draw wait in progress steps; never negative, kept across games.
    std::int32_t delaySteps = initialDelaySteps;

    // Starts a new game and seeds the generator anew; delaySteps stays.
    void resetGame();
    // Looks at the table, not at remainingCount.
    bool hasUndrawn() const;
    // Only while hasUndrawn() is true: with nothing left it would never return.
    // Returns 1 <= n <= 90. Allocates nothing.
    std::int32_t drawNumber();
    // 1 <= n <= 90
    CellState cellStateOf(std::int32_t n) const;

    // The source a default-constructed state seeds from: the clock, and never
    // the same seed twice in a process, however quickly asked again. Called
    // from one thread.
    static std::uint64_t clockSeed();

private:
    void seed();

    SeedSource m_seeds;
    RandomSource m_random;
};

#pragma once

#include <cstdint>
#include <random>

// The draws' pseudo-random generator: seeded, then asked for values below a
// bound, every value equally likely.
class RandomSource
{
public:
    void seed(std::uint64_t seed);

    // 1 <= bound; returns 0 <= value < bound.
    std::int32_t below(std::int32_t bound)
    {
        using Range = std::uniform_int_distribution<std::int32_t>::param_type;
        return m_distribution(m_engine, Range(0, bound - 1));
    }

private:
    std::mt19937 m_engine;
    std::uniform_int_distribution<std::int32_t> m_distribution;
};

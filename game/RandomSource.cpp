#include "RandomSource.h"

void RandomSource::seed(std::uint64_t seed)
{
    // Both halves count: two clock readings often differ only in their low bits.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                           static_cast<std::uint32_t>(seed >> 32)};
    m_engine.seed(sequence);
    m_distribution.reset();
}

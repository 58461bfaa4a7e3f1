/*
 * Routes the global new and delete through malloc and free and keeps two tallies: the live blocks,
 * counted at all times, and the allocations, counted only while an AllocationCount exists.
 */
#include "HeapBlocks.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> liveBlocks{0};
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void *allocate(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void release(void *p) noexcept
{
    // Deleting null is allowed and frees no block, so the count stays.
    if (p)
        liveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

long liveHeapBlocks()
{
    return liveBlocks.load();
}

AllocationCount::AllocationCount()
{
    // Reset before counting starts, so that no counted allocation is wiped.
    allocations = 0;
    counting = true;
}

AllocationCount::~AllocationCount()
{
    counting = false;
}

long AllocationCount::operator()() const
{
    return allocations.load();
}

void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void *p) noexcept
{
    release(p);
}
void operator delete[](void *p) noexcept
{
    release(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    release(p);
}

#pragma once

// The tests' one replacement of the global allocation functions. A test
// program gets it by linking tombala_heap_blocks; every operator new and
// delete in that program then goes through it and is counted.

// The blocks that operator new has handed out and that are not yet deleted.
long liveHeapBlocks();

// Counts the blocks that operator new hands out while it lives; one at a time.
class AllocationCount
{
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount &) = delete;
    AllocationCount &operator=(const AllocationCount &) = delete;

    // The allocations made since it was created.
    long operator()() const;
};

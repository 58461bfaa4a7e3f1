#pragma once

// The blocks that operator new has handed out and that are not yet deleted.
// Only for a test program that compiles HeapBlocks.cpp in, which replaces the
// global allocation functions to count them.
long liveHeapBlocks();

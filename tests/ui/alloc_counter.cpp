/*
 * Replaces the program's global operator new and delete with versions built on malloc and free,
 * which count allocations while an AllocationCounter lives; constructing one zeroes the shared
 * total.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> gCounting{0};
std::atomic<long> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed) > 0) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace portolan::testing {

AllocationCounter::AllocationCounter() {
    gAllocations = 0;
    ++gCounting;
}
AllocationCounter::~AllocationCounter() { --gCounting; }
long AllocationCounter::Count() const { return gAllocations.load(); }

} // namespace portolan::testing

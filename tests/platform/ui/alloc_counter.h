#pragma once

namespace portolan::testing {

/// Counts the heap allocations (operator new) made while it lives. The replacement operator new
/// lives in its own file so the compiler never sees it paired with the library's delete.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    long Count() const;
};

} // namespace portolan::testing

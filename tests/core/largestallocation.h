#pragma once
// Records the largest single heap request made while a LargestAllocation object lives. Include in
// one test program only: it puts its own malloc and realloc in front of the C library's.

#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* ptr, std::size_t size);

namespace largest_allocation_detail {
inline std::atomic<bool> recording {false};
inline std::atomic<std::size_t> largest {0};

inline void note(std::size_t size)
{
    if (!recording.load(std::memory_order_relaxed))
        return;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}
} // namespace largest_allocation_detail

extern "C" void* malloc(std::size_t size) noexcept
{
    largest_allocation_detail::note(size);
    return __libc_malloc(size);
}

extern "C" void* realloc(void* ptr, std::size_t size) noexcept
{
    largest_allocation_detail::note(size);
    return __libc_realloc(ptr, size);
}

class LargestAllocation {
public:
    LargestAllocation()
    {
        largest_allocation_detail::largest = 0;
        largest_allocation_detail::recording = true;
    }
    ~LargestAllocation() { largest_allocation_detail::recording = false; }
    std::size_t bytes() const { return largest_allocation_detail::largest.load(); }
};

#include "support/allocation_failure.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <pthread.h>

namespace {

std::atomic_bool armed = false;
pthread_t sparedThread;

// Nothing here may allocate: it runs inside every allocation of the program.
void failIfArmed()
{
    if (armed.load(std::memory_order_acquire) && !pthread_equal(pthread_self(), sparedThread) &&
        armed.exchange(false))
        throw std::bad_alloc();
}

void* allocate(std::size_t size)
{
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocate(std::size_t size, std::align_val_t alignment)
{
    const std::size_t step = std::max(std::size_t(alignment), sizeof(void*));
    void* memory = nullptr;
    if (posix_memalign(&memory, step, size == 0 ? 1 : size) == 0)
        return memory;
    throw std::bad_alloc();
}

template <typename... Alignment> void* allocateOrNull(std::size_t size, Alignment... alignment)
{
    try {
        return allocate(size, alignment...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void failNextAllocationOffThisThread()
{
    sparedThread = pthread_self();
    armed.store(true, std::memory_order_release);
}

void* operator new(std::size_t size)
{
    failIfArmed();
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    failIfArmed();
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    failIfArmed();
    return allocate(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    failIfArmed();
    return allocate(size, alignment);
}
// The forms that answer null are left alone: code that uses them expects no exception.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignment);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

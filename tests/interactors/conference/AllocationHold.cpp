#include "AllocationHold.h"

#include <chrono>
#include <cstdlib>
#include <new>

namespace {

thread_local AllocationHold *armedHold = nullptr;

} // namespace

void AllocationHold::armThisThread()
{
    armedHold = this;
}

bool AllocationHold::waitUntilHeld()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::minutes(2), [this] { return m_held; });
}

void AllocationHold::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void AllocationHold::atAllocation()
{
    if (AllocationHold *hold = armedHold) {
        armedHold = nullptr;
        hold->hold();
    }
}

void AllocationHold::hold()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_released; });
}

// The replaced allocation takes its memory from malloc, so the matching releases give it back with free: a
// build under AddressSanitizer then sees malloc paired with free.
void *operator new(std::size_t size)
{
    AllocationHold::atAllocation();
    for (;;) {
        if (void *block = std::malloc(size ? size : 1))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

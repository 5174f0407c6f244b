#include "AllocationHold.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <dlfcn.h>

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

namespace {

using Allocation = void *(*)(std::size_t);

/** The operator new this binary's one stands in front of: the C++ library's, or a sanitizer's. */
Allocation nextAllocation()
{
    static const Allocation next = reinterpret_cast<Allocation>(dlsym(RTLD_NEXT, "_Znwm"));
    if (!next) {
        std::fputs("AllocationHold: no operator new after this binary's\n", stderr);
        std::abort();
    }
    return next;
}

} // namespace

// Only the allocation looks for a hold; the memory comes from the next operator new, so its releases stay as
// they are (a build under AddressSanitizer pairs them as ever).
void *operator new(std::size_t size)
{
    AllocationHold::atAllocation();
    return nextAllocation()(size);
}

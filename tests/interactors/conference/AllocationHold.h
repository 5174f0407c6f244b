#pragma once

#include <condition_variable>
#include <mutex>

/**
 * Stops one thread at its next allocation until the test lets it go. A conference library's callback
 * allocates the call it posts once it has chosen the object to post it to, so a library thread held there
 * stands between that choice and the post, the moment another thread may end the object.
 *
 * This test binary puts an operator new of its own in front of the usual one to look for a hold; a thread
 * without one allocates as usual.
 */
class AllocationHold
{
public:
    AllocationHold() = default;
    AllocationHold(const AllocationHold &) = delete;
    AllocationHold &operator=(const AllocationHold &) = delete;

    /** Called on the thread to hold: its next allocation stops until release(). */
    void armThisThread();
    /** False when the armed thread did not come to an allocation. */
    bool waitUntilHeld();
    void release();

    /** Called by operator new on every allocation. */
    static void atAllocation();

private:
    void hold();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

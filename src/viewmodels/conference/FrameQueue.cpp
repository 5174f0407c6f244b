/*
 * Hands frames between threads through a fixed ring of cells, without locks. Two counters number
 * the writes and reads, and the low bits of a position pick its cell. push() claims a position,
 * fills the cell and publishes it through readReady; pop() empties it and reopens it through
 * writeReady.
 */
#include "viewmodels/conference/FrameQueue.h"

#include <utility>

namespace {

int roundUpToPowerOfTwo(int value)
{
    // Masking with capacity - 1 needs a power of two: 5 becomes 8, and position 9 lands in cell 9
    // & 7 = 1.
    int result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

} // namespace

FrameQueue::FrameQueue(int capacity)
    : m_capacity(roundUpToPowerOfTwo(capacity < 1 ? 1 : capacity))
    , m_mask(m_capacity - 1)
    , m_cells(new Cell[m_capacity])
{
    for (int i = 0; i < m_capacity; ++i)
        m_cells[i].writeReady.store(i, std::memory_order_relaxed);
}

FrameQueue::~FrameQueue() = default;

bool FrameQueue::push(const QImage &frame)
{
    qint64 position = m_enqueuePosition.load(std::memory_order_relaxed);
    for (;;) {
        Cell &cell = m_cells[position & m_mask];
        const qint64 ready = cell.writeReady.load(std::memory_order_acquire);
        if (ready == position) {
            if (m_enqueuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                cell.frame = frame;
                // Released after the frame is written, so a consumer that acquires this value sees
                // the whole image.
                cell.readReady.store(position, std::memory_order_release);
                return true;
            }
        } else if (ready < position) {
            // Full: with 8 cells, position 8 needs cell 0, whose writeReady stays 0 until position
            // 0 is popped.
            return false;
        } else {
            // Another producer took this position meanwhile.
            position = m_enqueuePosition.load(std::memory_order_relaxed);
        }
    }
}

bool FrameQueue::pop(QImage &frame)
{
    qint64 position = m_dequeuePosition.load(std::memory_order_relaxed);
    for (;;) {
        Cell &cell = m_cells[position & m_mask];
        const qint64 ready = cell.readReady.load(std::memory_order_acquire);
        if (ready == position) {
            if (m_dequeuePosition.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
                frame = std::move(cell.frame);
                cell.frame = QImage();
                // Reopens the cell for the position one lap later.
                cell.writeReady.store(position + m_capacity, std::memory_order_release);
                return true;
            }
        } else if (ready < position) {
            return false;
        } else {
            position = m_dequeuePosition.load(std::memory_order_relaxed);
        }
    }
}

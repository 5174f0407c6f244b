#pragma once

#include <QImage>

#include <atomic>
#include <memory>

/**
 * A bounded lock-free ring of remote video frames for several producers and consumers: the
 * library's frame thread never waits, and a frame that finds the ring full is dropped.
 */
class FrameQueue
{
public:
    /** The capacity is rounded up to a power of two. */
    explicit FrameQueue(int capacity);
    ~FrameQueue();

    FrameQueue(const FrameQueue &) = delete;
    FrameQueue &operator=(const FrameQueue &) = delete;

    int capacity() const { return m_capacity; }
    /** False, with the frame dropped, when the ring is full. */
    bool push(const QImage &frame);
    /** False when the ring is empty. */
    bool pop(QImage &frame);

private:
    struct Cell
    {
        std::atomic<qint64> writeReady{0};
        std::atomic<qint64> readReady{-1};
        QImage frame;
    };

    int m_capacity;
    qint64 m_mask;
    std::unique_ptr<Cell[]> m_cells;
    // Producers and consumers each spin on their own line.
    alignas(64) std::atomic<qint64> m_enqueuePosition{0};
    alignas(64) std::atomic<qint64> m_dequeuePosition{0};
};

#pragma once

#include <QVector>

#include <tuple>

/**
 * The answered chain instances a writer is inside, outermost first. Chain managers nest the chains they
 * produced, and the server may make a produced chain hold its own manager: every walk over them goes
 * through this so that it stays bounded.
 */
class ChainWalk
{
public:
    static constexpr int MaxDepth = 64;

    /** Enters one instance for the lifetime of the step, when it may be entered. */
    class Step
    {
    public:
        Step(ChainWalk &walk, int executionId, int chainId, int answeredPosition);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

        /** False, after a warning, for an instance already on the walk or one nested too deep. */
        bool entered() const { return m_entered; }

    private:
        ChainWalk &m_walk;
        bool m_entered = false;
    };

    int depth() const { return m_path.size(); }

private:
    QVector<std::tuple<int, int, int>> m_path;
};

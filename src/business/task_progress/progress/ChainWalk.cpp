/*
 * Puts a chain instance on the path when a step is built and takes it off when the step ends, so
 * steps must end in the reverse order of their creation.
 */
#include "business/task_progress/progress/ChainWalk.h"

#include <QDebug>

ChainWalk::Step::Step(ChainWalk &walk, int executionId, int chainId, int answeredPosition)
    : m_walk(walk)
{
    const auto instance = std::make_tuple(executionId, chainId, answeredPosition);
    if (walk.m_path.contains(instance)) {
        qWarning() << "Chain" << chainId << "at answered position" << answeredPosition << "of execution"
                   << executionId << "is already being written; its nested copy is skipped";
        return;
    }
    // With 64 instances on the path, the 65th is refused.
    if (walk.m_path.size() >= MaxDepth) {
        qWarning() << "Chains nested deeper than" << MaxDepth << "levels in execution" << executionId << "; chain"
                   << chainId << "at answered position" << answeredPosition << "is not written";
        return;
    }
    walk.m_path.append(instance);
    m_entered = true;
}

ChainWalk::Step::~Step()
{
    // A refused step added nothing; removing here regardless would drop an enclosing step's
    // instance.
    if (m_entered)
        m_walk.m_path.removeLast();
}

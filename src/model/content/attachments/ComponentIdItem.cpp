/*
 * Builds, compares, orders, hashes and prints the six-part answer key, so that it can be used in
 * sorted and hashed containers alike. Equality, ordering and hash must cover the same six fields:
 * a field left out of the ordering would make a sorted map take two different keys for one, and a
 * field hashed but not compared would let equal keys hash apart.
 */
#include "ComponentIdItem.h"

#include <QDebug>
#include <QHash>

#include <tuple>

ComponentIdItem::ComponentIdItem(int componentId, int chainId, int answeredPosition, int questionId,
                                 int executionId, const QString &sExecutionId)
    : componentId(componentId)
    , chainId(chainId)
    , answeredPosition(answeredPosition)
    , questionId(questionId)
    , executionId(executionId)
    , sExecutionId(sExecutionId)
{
}

bool ComponentIdItem::operator==(const ComponentIdItem &other) const
{
    return componentId == other.componentId && chainId == other.chainId
        && answeredPosition == other.answeredPosition && questionId == other.questionId
        && executionId == other.executionId && sExecutionId == other.sExecutionId;
}

bool ComponentIdItem::operator<(const ComponentIdItem &other) const
{
    // The first differing field decides: execution 1 with component 9 sorts before execution 2
    // with component 1.
    return std::tie(executionId, componentId, chainId, answeredPosition, questionId, sExecutionId)
         < std::tie(other.executionId, other.componentId, other.chainId, other.answeredPosition,
                    other.questionId, other.sExecutionId);
}

uint qHash(const ComponentIdItem &key, uint seed)
{
    // Each result seeds the next step, so the same numbers in swapped fields do not simply cancel
    // out or add up alike.
    QtPrivate::QHashCombine hash;
    seed = hash(seed, key.componentId);
    seed = hash(seed, key.chainId);
    seed = hash(seed, key.answeredPosition);
    seed = hash(seed, key.questionId);
    seed = hash(seed, key.executionId);
    return hash(seed, key.sExecutionId);
}

QDebug operator<<(QDebug debug, const ComponentIdItem &key)
{
    // Puts the caller's stream settings back on return; without it nospace() would also affect
    // what the caller prints next.
    QDebugStateSaver saver(debug);
    debug.nospace() << "ComponentIdItem(" << key.componentId << ", " << key.chainId << ", "
                    << key.answeredPosition << ", " << key.questionId << ", " << key.executionId << ", "
                    << key.sExecutionId << ")";
    return debug;
}

/*
 * Extracts from a condition node which component a leaf refers to, and finds that component's
 * answer later. The reference is checked once, while parsing; the lookup is repeated for each
 * evaluation, because the state's cursor and answers may have changed.
 */
#include "AnswerReference.h"

#include "common/constants/ConditionKeys.h"
#include "engine/evaluator/ConditionNode.h"
#include "engine/state/TaskProgressState.h"

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// A missing key, a value that is no map and an empty map all fail with the same message.
ConditionNode requiredMap(const ConditionNode &parent, const QString &key)
{
    const ConditionNode map = parent.value(key);
    if (!map.hasMembers())
        fail(key + QStringLiteral(" should be map"));
    return map;
}

void requireKey(const ConditionNode &map, const QString &key)
{
    if (!map.contains(key))
        fail(QStringLiteral("\"%1\" key not found").arg(key));
}

} // namespace

// The node's value map holds the lookup map, which names the component. The path sits beside the
// lookup map, not inside it. Without withPath a path in the node is ignored and the reference's
// path stays empty.
AnswerReference AnswerReference::fromNode(const ConditionNode &node, bool withPath)
{
    const ConditionNode value = requiredMap(node, ConditionKeys::valueKey);
    requireKey(value, ConditionKeys::lookupKey);
    const ConditionNode lookup = requiredMap(value, ConditionKeys::lookupKey);
    requireKey(lookup, ConditionKeys::componentKey);
    const QVariant componentId = lookup.value(ConditionKeys::componentKey).toVariant();
    // Tested against double because JSON has a single number type; the id is then stored as an
    // int.
    if (!componentId.canConvert(QMetaType::Double))
        fail(ConditionKeys::componentKey + QStringLiteral(" should be double"));

    AnswerReference reference;
    if (withPath) {
        requireKey(value, ConditionKeys::pathKey);
        const QVariant path = value.value(ConditionKeys::pathKey).toVariant();
        // An empty list is accepted and leaves nothing to walk.
        if (!path.canConvert(QMetaType::QVariantList))
            fail(ConditionKeys::pathKey + QStringLiteral(" should be list"));
        reference.path = path.toList();
    }
    reference.componentId = componentId.toInt();
    return reference;
}

const AnsweredComponentData *AnswerReference::answerIn(const TaskProgressState *state) const
{
    return state ? state->conditionAnswer(componentId) : nullptr;
}

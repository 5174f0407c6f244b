/*
 * Reads from a condition node which component's answer a leaf wants, and finds that answer.
 * fromNode goes down the nested maps level by level and throws at the first part that does not
 * fit, so a reference it returns is complete. findAnswer then asks the context's progress state
 * for the answer.
 */
#include "AnswerReference.h"

#include "app/constants/ConditionKeys.h"
#include "business/task_progress/evaluator/ExpressionContext.h"
#include "business/task_progress/state/TaskProgressState.h"

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// A missing key, a value that is no map and an empty map all come out of toMap empty, so all three
// fail alike.
QVariantMap requiredMap(const QVariantMap &parent, const QString &key)
{
    const QVariantMap map = parent.value(key).toMap();
    if (map.isEmpty())
        fail(key + QStringLiteral(" should be map"));
    return map;
}

void requireKey(const QVariantMap &map, const QString &key)
{
    if (!map.contains(key))
        fail(QStringLiteral("\"%1\" key not found").arg(key));
}

} // namespace

AnswerReference AnswerReference::fromNode(const QVariantMap &node, bool withPath)
{
    const QVariantMap value = requiredMap(node, ConditionKeys::valueKey);
    requireKey(value, ConditionKeys::lookupKey);
    const QVariantMap lookup = requiredMap(value, ConditionKeys::lookupKey);
    requireKey(lookup, ConditionKeys::componentKey);
    const QVariant componentId = lookup.value(ConditionKeys::componentKey);
    if (!componentId.canConvert(QMetaType::Double))
        fail(ConditionKeys::componentKey + QStringLiteral(" should be double"));

    AnswerReference reference;
    // Without withPath the path stays empty and a missing one is no error.
    if (withPath) {
        requireKey(value, ConditionKeys::pathKey);
        const QVariant path = value.value(ConditionKeys::pathKey);
        if (!path.canConvert(QMetaType::QVariantList))
            fail(ConditionKeys::pathKey + QStringLiteral(" should be list"));
        reference.path = path.toList();
    }
    reference.componentId = componentId.toInt();
    return reference;
}

boost::optional<AnsweredComponentData> AnswerReference::findAnswer(const ExpressionContext &context) const
{
    const TaskProgressState *state = context.progressState();
    // A context without progress state means no answer, not a failure.
    if (!state)
        return boost::none;
    return state->findConditionAnswer(componentId);
}

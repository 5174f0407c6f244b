/*
 * Reads one part of an answer by walking the path given in the condition. Each evaluation looks
 * the answer up again, resolves the path against it and records whether the component is visible.
 * That flag belongs to the latest evaluation, so evaluate() has to run before isHiddenAnswer()
 * says anything about the current answer.
 */
#include "ExpressionAnswerPath.h"

#include "engine/evaluator/ExpressionContext.h"

#include <QDebug>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

} // namespace

ExpressionAnswerPath::ExpressionAnswerPath(const ConditionNode &node, const ExpressionContext &context)
    : m_state(context.progressState())
    , m_reference(AnswerReference::fromNode(node, true))
{
}

QVariant ExpressionAnswerPath::evaluate() const
{
    // Both results are reset first. With no state, no answer or a failed path the leaf ends up
    // null and hidden, not with what an earlier evaluation left behind.
    m_value = QVariant();
    m_isVisible = false;
    m_reference.readIn(m_state, [this](const AnsweredComponentData &component) { parseComponent(component); });
    return m_value;
}

void ExpressionAnswerPath::parseComponent(const AnsweredComponentData &component) const
{
    switch (component.componentType.value()) {
    case ComponentType::ListSingleChoice:
        // Extra entries are ignored, whereas ExpressionAnswer throws for them.
        m_value = component.listAnswer.isEmpty() ? QVariant() : component.listAnswer.first();
        break;
    case ComponentType::ExternalList:
    case ComponentType::ExternalCheckBox:
        m_value = resolvePath(QVariantList(component.listAnswer.cbegin(), component.listAnswer.cend()), m_reference.path);
        break;
    default:
        qWarning().noquote()
            << "Can not parse component. Component type not supported with answer path expression. Unknow type:"
            << component.componentType.toString();
        break;
    }
    // Set last, so an exception from resolvePath leaves the answer hidden. An unsupported type
    // still takes the component's visibility, with a null value.
    m_isVisible = component.isVisible;
}

// For two entries whose "name" is "A" and "B", the path [1, "name"] first picks the second entry
// and then gives "B". The path is taken by value because the loop consumes it, while the leaf
// needs its own copy intact for the next evaluation. An empty path returns the value unchanged.
QVariant ExpressionAnswerPath::resolvePath(const QVariant &value, QVariantList path)
{
    QVariant current = value;
    bool first = true;
    // A null reached on the way ends the walk and is the result; the remaining elements are not
    // checked.
    while (!path.isEmpty() && !current.isNull() && current.isValid()) {
        const QVariant element = path.first();
        // Only the leading element can be an index. A later number is used as a key, 5 as "5".
        if (first && element.canConvert(QMetaType::Int)) {
            first = false;
            path.removeFirst();
            if (!current.canConvert(QMetaType::QVariantList))
                continue;
            const QVariantList entries = current.toList();
            // No entries means unanswered, so this gives null for any index instead of an error.
            if (entries.isEmpty())
                return QVariant();
            const int index = element.toInt();
            // The index comes from server data: below zero is as wrong as past the end.
            if (index < 0 || index >= entries.size()) {
                fail(QStringLiteral("Invalid path idx: %1 when answerList size is %2")
                         .arg(QString::number(index), QString::number(entries.size())));
            }
            current = entries.at(index);
            continue;
        }
        first = false;
        if (!element.canConvert(QMetaType::QString))
            fail(QStringLiteral("Invalid path value: %1").arg(element.toString()));
        path.removeFirst();
        const QString key = element.toString();
        // A key applied to something that is no map is dropped and the value kept, so surplus keys
        // after a plain value have no effect.
        if (!current.canConvert(QMetaType::QVariantMap))
            continue;
        const QVariantMap map = current.toMap();
        // Checked separately because QVariantMap::value would return an invalid QVariant, and a
        // wrong key would pass for an unanswered component.
        if (!map.contains(key))
            fail(QStringLiteral("Invalid path key: %1").arg(key));
        current = map.value(key);
    }
    return current;
}
